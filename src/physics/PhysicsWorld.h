#pragma once

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/Transform.h"
#include "physics/ContactEvents.h"

namespace pelko::game {
class GameObjectPool;
}

namespace pelko::physics {

enum class BodyType : int32_t { dynamic = 0, kinematic = 1, static_body = 2 };

enum class ShapeKind : int32_t { box = 0, circle = 1 };

// A collider's shape and material, in window pixels. A box's `size` is its
// full width and height; a circle uses `radius`.
struct ColliderSettings {
    ShapeKind kind = ShapeKind::box;
    game::Vector2 size{32.0f, 32.0f};
    float radius = 16.0f;
    game::Vector2 offset{};
    bool trigger = false;
    float density = 1.0f;
    float friction = 0.4f;
    float bounciness = 0.0f;
};

// What the physics frame calls back into: the game's FixedUpdate before
// each step, and its contact callbacks after it.
class StepListener {
public:
    virtual void fixedUpdate() = 0;
    virtual void dispatchContacts() = 0;

protected:
    ~StepListener() = default;
};

// The 2-D physics of the game: one Box2D world, with a body for each game
// object that has a rigidbody or a collider, found by the object's slot.
// Game code speaks window pixels (y down) and degrees counter-clockwise on
// screen; Box2D works in meters and radians, and the conversion happens
// here. Box2D's world is touched only outside its step: contacts are
// recorded during the step and handed on after it.
class PhysicsWorld {
public:
    static constexpr uint32_t no_collider = ~uint32_t{0};
    // The most steps one frame takes: a slow frame drops the time beyond
    // them rather than making the next frame slower still.
    static constexpr int max_steps_per_frame = 8;

    explicit PhysicsWorld(game::GameObjectPool& pool);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bodies. A game object gets a static body with its first collider; a
    // rigidbody makes it dynamic. Throws for a second rigidbody.
    void addRigidbody(uint32_t slot);
    bool hasRigidbody(uint32_t slot) const;
    bool hasBody(uint32_t slot) const;
    // Takes the game object's body and colliders out of the world; the
    // contacts it ends are reported as exits.
    void removeObject(uint32_t slot);
    // Every body gone, nothing waiting: the game's code is about to go.
    void forgetGame();
    // Gravity, scale, step and queries as a new engine has them.
    void resetSettings();

    b2Body& body(uint32_t slot);
    BodyType bodyType(uint32_t slot);
    void setBodyType(uint32_t slot, BodyType type);
    game::Vector2 velocity(uint32_t slot);
    void setVelocity(uint32_t slot, game::Vector2 velocity);
    float angularVelocityDegrees(uint32_t slot);
    void setAngularVelocityDegrees(uint32_t slot, float degrees_per_second);
    void addForce(uint32_t slot, game::Vector2 force);
    void addImpulse(uint32_t slot, game::Vector2 impulse);
    void addTorque(uint32_t slot, float torque);

    // Colliders, by the id that addCollider gives.
    uint32_t addCollider(uint32_t slot, const ColliderSettings& settings);
    bool isCollider(uint32_t collider, uint32_t slot) const;
    const ColliderSettings& collider(uint32_t collider) const { return colliders[collider].settings; }
    void setCollider(uint32_t collider, const ColliderSettings& settings);
    uint32_t colliderSlot(uint32_t collider) const { return colliders[collider].slot; }

    // The world's settings.
    game::Vector2 gravity() const;
    void setGravity(game::Vector2 gravity);
    float pixelsPerMeter() const { return pixels_per_meter; }
    // Only while there are no bodies, whose places are in meters.
    void setPixelsPerMeter(float pixels);
    double fixedDeltaSeconds() const { return fixed_delta_seconds; }
    void setFixedDeltaSeconds(double seconds) { fixed_delta_seconds = seconds; }
    bool queries_hit_triggers = false;
    // Whether game code has FixedUpdate methods to call.
    bool wants_fixed_update = false;

    // One frame of physics: as many fixed steps as `delta_seconds` and the
    // time left from earlier frames make (at most max_steps_per_frame),
    // each after the game's FixedUpdate and before its contact callbacks;
    // then the transforms of moving bodies, interpolated between their
    // last two steps.
    void advance(double delta_seconds, StepListener& listener);

    // Queries, in pixels. Each fills `found` and returns what it found.
    struct RayHit {
        uint32_t collider = no_collider;
        game::Vector2 point{};
        game::Vector2 normal{};
        float distance = 0.0f;
    };
    RayHit raycast(game::Vector2 origin, game::Vector2 direction, float distance);
    const std::vector<uint32_t>& overlapPoint(game::Vector2 point);
    const std::vector<uint32_t>& overlapCircle(game::Vector2 center, float radius);
    const std::vector<uint32_t>& overlapBox(game::Vector2 center, game::Vector2 size);

    // The contacts that began or ended and wait for the game to hear of
    // them; read in place by managed code.
    const ContactQueue& contactQueue() const { return recorder.queue(); }
    // The queue has been dispatched: it empties, and the ids of the colliders
    // removed meanwhile may be given again.
    void contactsDispatched();

    size_t bodyCount() const { return bodies.size(); }
    // For the inspector's outlines: each collider's shape where it is now.
    template <typename Visit>
    void forEachCollider(Visit&& visit) const;

private:
    struct Body {
        b2Body* body;
        uint32_t slot;
        // The game object it belongs to: a slot erased without its
        // object's destruction leaves a body that is no longer its own.
        uint64_t object_id;
        bool has_rigidbody;
        // The pose before the last step, for interpolation.
        b2Vec2 previous_position;
        float previous_angle;
        // What the last write left in the game object's transform: a
        // transform that differs has been moved by game code.
        game::Vector2 written_position;
        double written_rotation;
    };
    struct Collider {
        b2Fixture* fixture = nullptr;
        uint32_t slot = 0;
        // Colliders made later have higher ones; ids are given again.
        uint64_t serial = 0;
        ColliderSettings settings;
    };

    Body* find(uint32_t slot);
    const Body* find(uint32_t slot) const;
    Body& require(uint32_t slot);
    Body& bodyFor(uint32_t slot);
    void removeAt(uint32_t index);
    // Bodies of slots that were emptied without their objects' destruction.
    void dropStrayBodies();
    // The Box2D shape of `settings`, in `circle` or `box`.
    const b2Shape* shapeOf(const ColliderSettings& settings, b2CircleShape& circle, b2PolygonShape& box) const;
    b2Fixture* createFixture(b2Body& owner, uint32_t id, const ColliderSettings& settings);
    static bool hasContacts(const b2Fixture& fixture);
    void applyShape(b2Fixture& fixture, const ColliderSettings& settings);
    void applyMaterial(b2Fixture& fixture, const ColliderSettings& settings);
    // Bodies whose transforms game code changed move there.
    void pickUpMovedTransforms();
    void writeTransforms(float alpha);
    void step(StepListener& listener);
    void releaseColliderIds();
    template <typename Overlaps>
    const std::vector<uint32_t>& overlap(const b2AABB& bounds, Overlaps&& overlaps);
    bool skipsInQueries(const b2Fixture& fixture) const { return fixture.IsSensor() && !queries_hit_triggers; }

    game::GameObjectPool& pool;
    float pixels_per_meter = 100.0f;
    double fixed_delta_seconds = 1.0 / 60.0;
    double accumulated_seconds = 0.0;
    ContactRecorder recorder{pixels_per_meter};
    std::unique_ptr<b2World> world;
    std::vector<Body> bodies;
    // The index in `bodies` of each slot's body, or no_body.
    static constexpr uint32_t no_body = ~uint32_t{0};
    std::vector<uint32_t> body_of_slot;
    std::vector<Collider> colliders;
    std::vector<uint32_t> free_colliders;
    // Removed while the contact queue may still name them.
    std::vector<uint32_t> released_colliders;
    std::vector<uint32_t> found;
    uint64_t next_collider_serial = 0;
};

template <typename Visit>
void PhysicsWorld::forEachCollider(Visit&& visit) const {
    for (const Collider& collider : colliders) {
        if (collider.fixture == nullptr) continue;
        const b2Body* owner = collider.fixture->GetBody();
        const b2Vec2 position = pixels_per_meter * owner->GetPosition();
        visit(collider.settings, game::Vector2{position.x, position.y}, owner->GetAngle());
    }
}

}  // namespace pelko::physics
