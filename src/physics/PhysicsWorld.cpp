/*
 * Keeps one Box2D body per game object and carries poses both ways between the objects' transforms
 * and the world. In a frame, advance() drops stray bodies, takes over transforms that game code
 * moved, runs the fixed steps that are due, hands out contacts and writes interpolated poses back.
 * Bodies sit densely in `bodies`, with body_of_slot leading from slot to index, and both must
 * change together. Collider ids index `colliders` and serve as the fixtures' user data; an id
 * freed by a removal waits until the contact queue is empty before it is given again.
 */
#include "physics/PhysicsWorld.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "common/UsefulException.h"
#include "common/pelko_format.h"
#include "game/GameObjectPool.h"

namespace pelko::physics {

namespace {

constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

// Turns on screen (counter-clockwise, with y down) are clockwise in Box2D's
// frame, which shares the screen's axes.
float toRadians(double degrees) { return static_cast<float>(-degrees / degrees_per_radian); }
// Undoes toRadians: 90 degrees become about -1.571 radians, and those become 90 again. Angular
// velocities use the same pair.
double toDegrees(float radians) { return -static_cast<double>(radians) * degrees_per_radian; }

// Any value other than kinematic or static_body gives a dynamic body.
b2BodyType toBox2d(BodyType type) {
    switch (type) {
        case BodyType::kinematic: return b2_kinematicBody;
        case BodyType::static_body: return b2_staticBody;
        case BodyType::dynamic: break;
    }
    return b2_dynamicBody;
}

}  // namespace

// The world starts without gravity. The slot table is sized once, from the pool's capacity. The
// recorder is declared before the world, so it exists by the time it is registered here.
PhysicsWorld::PhysicsWorld(game::GameObjectPool& pool)
    : pool(pool), world(std::make_unique<b2World>(b2Vec2{0.0f, 0.0f})), body_of_slot(pool.getCapacity(), no_body) {
    world->SetContactListener(&recorder);
    world->SetContinuousPhysics(true);
    found.reserve(256);
}

// The world destroys its bodies itself, and reports no contacts as it does.
PhysicsWorld::~PhysicsWorld() { world->SetContactListener(nullptr); }

PhysicsWorld::Body* PhysicsWorld::find(uint32_t slot) {
    return const_cast<Body*>(std::as_const(*this).find(slot));
}

// A body counts only if the slot still holds the object it was made for. After a slot is reused
// the ids differ, and the answer is null although the table still has an entry.
const PhysicsWorld::Body* PhysicsWorld::find(uint32_t slot) const {
    if (slot >= body_of_slot.size() || body_of_slot[slot] == no_body) return nullptr;
    const Body& found_body = bodies[body_of_slot[slot]];
    return found_body.object_id == pool.get(slot).id ? &found_body : nullptr;
}

PhysicsWorld::Body& PhysicsWorld::require(uint32_t slot) {
    Body* found_body = find(slot);
    if (found_body == nullptr)
        PELKO_THROW(UsefulException_, _pelko_format("the game object in slot %u has no body", 1, slot));
    return *found_body;
}

// Returns the slot's body or makes a static one at the object's present transform. The reference
// points into `bodies`, so it is good only until a body is added or removed.
PhysicsWorld::Body& PhysicsWorld::bodyFor(uint32_t slot) {
    if (Body* existing = find(slot)) return *existing;
    // find() refused this entry, so it belongs to an earlier object in the slot and must go before
    // the table entry is overwritten.
    if (body_of_slot[slot] != no_body) removeAt(body_of_slot[slot]);
    const game::Transform& transform = pool.get(slot).transform;
    b2BodyDef definition;
    definition.type = b2_staticBody;
    definition.position = {transform.position.x / pixels_per_meter, transform.position.y / pixels_per_meter};
    definition.angle = toRadians(transform.rotation_degrees);
    definition.userData.pointer = slot;
    b2Body* created = world->CreateBody(&definition);
    // Taken before the push, the size is the new body's index: with three bodies present it is 3.
    body_of_slot[slot] = static_cast<uint32_t>(bodies.size());
    // Previous and current pose start equal, and the written pose equals the transform, so the new
    // body neither glides in nor looks moved by game code.
    bodies.push_back({created, slot, pool.get(slot).id, false, created->GetPosition(), created->GetAngle(), transform.position,
                      transform.rotation_degrees});
    return bodies.back();
}

// Reuses the static body an earlier collider may have made. The flag, not the body's type, tells
// whether there is a rigidbody, since setBodyType can make that static too.
void PhysicsWorld::addRigidbody(uint32_t slot) {
    Body& added = bodyFor(slot);
    if (added.has_rigidbody) PELKO_THROW(UsefulException_, "the game object has a Rigidbody2D already");
    added.has_rigidbody = true;
    added.body->SetType(b2_dynamicBody);
}

bool PhysicsWorld::hasRigidbody(uint32_t slot) const {
    const Body* found_body = find(slot);
    return found_body != nullptr && found_body->has_rigidbody;
}

bool PhysicsWorld::hasBody(uint32_t slot) const { return find(slot) != nullptr; }

b2Body& PhysicsWorld::body(uint32_t slot) { return *require(slot).body; }

void PhysicsWorld::removeObject(uint32_t slot) {
    if (find(slot) != nullptr) removeAt(body_of_slot[slot]);
}

// Fills the gap with the last body, so indices and Body references held across this call may no
// longer fit. Removing index 1 of 4 moves the body at index 3 to index 1.
void PhysicsWorld::removeAt(uint32_t index) {
    Body* removed = &bodies[index];
    const uint32_t slot = removed->slot;
    for (b2Fixture* fixture = removed->body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
        const auto id = static_cast<uint32_t>(fixture->GetUserData().pointer);
        // A null fixture marks the id as dead for isCollider. Slot and settings stay, so
        // colliderSlot still answers for exits that name this collider.
        colliders[id].fixture = nullptr;
        released_colliders.push_back(id);
    }
    // Its touching contacts end here, and the recorder hears of them.
    world->DestroyBody(removed->body);
    body_of_slot[slot] = no_body;
    if (index + 1 != bodies.size()) {
        bodies[index] = bodies.back();
        body_of_slot[bodies[index].slot] = index;
    }
    bodies.pop_back();
    // With no event waiting, nothing in the queue can name these ids and they are free at once.
    // Otherwise contactsDispatched() frees them.
    if (recorder.empty()) releaseColliderIds();
}

void PhysicsWorld::forgetGame() {
    while (!bodies.empty()) removeAt(static_cast<uint32_t>(bodies.size() - 1));
    // The removals above may have queued exits; these are dropped unheard, and only then can the
    // ids be freed.
    recorder.clear();
    releaseColliderIds();
    wants_fixed_update = false;
    accumulated_seconds = 0.0;
}

void PhysicsWorld::resetSettings() {
    setGravity({0.0f, 0.0f});
    // The scale stays while bodies exist, since their poses in meters were worked out with it.
    if (bodies.empty()) pixels_per_meter = 100.0f;
    fixed_delta_seconds = 1.0 / 60.0;
    queries_hit_triggers = false;
}

BodyType PhysicsWorld::bodyType(uint32_t slot) {
    switch (body(slot).GetType()) {
        case b2_kinematicBody: return BodyType::kinematic;
        case b2_staticBody: return BodyType::static_body;
        case b2_dynamicBody: break;
    }
    return BodyType::dynamic;
}

void PhysicsWorld::setBodyType(uint32_t slot, BodyType type) { body(slot).SetType(toBox2d(type)); }

game::Vector2 PhysicsWorld::velocity(uint32_t slot) {
    const b2Vec2 velocity = pixels_per_meter * body(slot).GetLinearVelocity();
    return {velocity.x, velocity.y};
}

void PhysicsWorld::setVelocity(uint32_t slot, game::Vector2 velocity) {
    body(slot).SetLinearVelocity({velocity.x / pixels_per_meter, velocity.y / pixels_per_meter});
}

float PhysicsWorld::angularVelocityDegrees(uint32_t slot) {
    return static_cast<float>(toDegrees(body(slot).GetAngularVelocity()));
}

void PhysicsWorld::setAngularVelocityDegrees(uint32_t slot, float degrees_per_second) {
    body(slot).SetAngularVelocity(toRadians(degrees_per_second));
}

// Forces in pixels speak of mass times pixels per second squared, torques of
// mass times pixels squared per second squared.
void PhysicsWorld::addForce(uint32_t slot, game::Vector2 force) {
    // At 100 pixels per meter a force of 500 becomes 5 newtons. Box2D clears forces after each
    // step by default, so one call acts on one step even if the frame takes several. The `true`
    // wakes a sleeping body.
    body(slot).ApplyForceToCenter({force.x / pixels_per_meter, force.y / pixels_per_meter}, true);
}

void PhysicsWorld::addImpulse(uint32_t slot, game::Vector2 impulse) {
    body(slot).ApplyLinearImpulseToCenter({impulse.x / pixels_per_meter, impulse.y / pixels_per_meter}, true);
}

void PhysicsWorld::addTorque(uint32_t slot, float torque) {
    // Torque holds length squared, so the scale divides twice: 20000 at 100 pixels per meter
    // becomes -2. The sign flips as it does for angles.
    body(slot).ApplyTorque(-torque / (pixels_per_meter * pixels_per_meter), true);
}

// Takes the most recently freed id, or grows `colliders` by one. The serial is never reused, so it
// keeps the order of creation when ids don't.
uint32_t PhysicsWorld::addCollider(uint32_t slot, const ColliderSettings& settings) {
    Body& owner = bodyFor(slot);
    uint32_t id;
    if (!free_colliders.empty()) {
        id = free_colliders.back();
        free_colliders.pop_back();
    } else {
        id = static_cast<uint32_t>(colliders.size());
        colliders.emplace_back();
    }
    colliders[id] = {createFixture(*owner.body, id, settings), slot, next_collider_serial++, settings};
    return id;
}

b2Fixture* PhysicsWorld::createFixture(b2Body& owner, uint32_t id, const ColliderSettings& settings) {
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef definition;
    // Only the shape that matches the kind is filled. CreateFixture copies it, so both may live on
    // the stack.
    definition.shape = shapeOf(settings, circle, box);
    definition.userData.pointer = id;
    definition.density = settings.density;
    definition.friction = settings.friction;
    definition.restitution = settings.bounciness;
    definition.isSensor = settings.trigger;
    return owner.CreateFixture(&definition);
}

// Box2D keeps a contact as soon as two fixtures' bounds overlap, so this can be true before the
// shapes touch. The list covers the whole body, hence the check for this fixture.
bool PhysicsWorld::hasContacts(const b2Fixture& fixture) {
    for (const b2ContactEdge* edge = fixture.GetBody()->GetContactList(); edge != nullptr; edge = edge->next)
        if (edge->contact->GetFixtureA() == &fixture || edge->contact->GetFixtureB() == &fixture) return true;
    return false;
}

// Refuses ids that are out of range, removed, or reused for another slot.
bool PhysicsWorld::isCollider(uint32_t collider, uint32_t slot) const {
    return collider < colliders.size() && colliders[collider].fixture != nullptr && colliders[collider].slot == slot;
}

// Picks the cheapest way to apply a change: material alone, a new fixture, or a change in place.
// The id and serial stay the same in all three. The collider must be live, as its fixture is used
// unchecked.
void PhysicsWorld::setCollider(uint32_t collider, const ColliderSettings& settings) {
    Collider& changed = colliders[collider];
    // A copy, because the next line overwrites the settings it is compared with.
    const ColliderSettings old = changed.settings;
    changed.settings = settings;
    if (settings.size == old.size && settings.radius == old.radius && settings.offset == old.offset) {
        applyMaterial(*changed.fixture, settings);
    } else if (!hasContacts(*changed.fixture)) {
        // Made anew, its bounds in the broad phase are those of its new
        // shape: a collider sized right after it is attached, before any
        // step, costs no more than one made at that size.
        b2Body& owner = *changed.fixture->GetBody();
        owner.DestroyFixture(changed.fixture);
        changed.fixture = createFixture(owner, collider, settings);
        // Making a fixture doesn't wake its body, and a sleeping one wouldn't react to the new
        // shape.
        owner.SetAwake(true);
    } else {
        applyShape(*changed.fixture, settings);
        applyMaterial(*changed.fixture, settings);
    }
}

const b2Shape* PhysicsWorld::shapeOf(const ColliderSettings& settings, b2CircleShape& circle,
                                     b2PolygonShape& box) const {
    const b2Vec2 offset{settings.offset.x / pixels_per_meter, settings.offset.y / pixels_per_meter};
    if (settings.kind == ShapeKind::circle) {
        circle.m_radius = settings.radius / pixels_per_meter;
        circle.m_p = offset;
        return &circle;
    }
    // Box2D takes no box of (almost) no area: a sliver counts as a few
    // millimeters across.
    const float half_width = std::max(0.5f * settings.size.x / pixels_per_meter, b2_linearSlop);
    // A height of 32 pixels at 100 per meter gives 0.16 m; a height of 0 gives b2_linearSlop.
    const float half_height = std::max(0.5f * settings.size.y / pixels_per_meter, b2_linearSlop);
    box.SetAsBox(half_width, half_height, offset, 0.0f);
    return &box;
}

// A shape with contacts is changed in place rather than made anew, so that
// they go on instead of ending and beginning again.
void PhysicsWorld::applyShape(b2Fixture& fixture, const ColliderSettings& settings) {
    // shapeOf writes straight into the fixture's own shape. The casts rely on the settings having
    // the kind the fixture was made with.
    if (settings.kind == ShapeKind::circle) {
        b2PolygonShape unused;
        shapeOf(settings, *static_cast<b2CircleShape*>(fixture.GetShape()), unused);
    } else {
        b2CircleShape unused;
        shapeOf(settings, unused, *static_cast<b2PolygonShape*>(fixture.GetShape()));
    }
    b2Body* owner = fixture.GetBody();
    // Mass, center and inertia follow from the shape, and Box2D doesn't notice a shape edited
    // behind its back.
    owner->ResetMassData();
    // Moves the shape's bounds in the broad phase, and wakes the body.
    owner->SetTransform(owner->GetPosition(), owner->GetAngle());
    owner->SetAwake(true);
}

void PhysicsWorld::applyMaterial(b2Fixture& fixture, const ColliderSettings& settings) {
    fixture.SetFriction(settings.friction);
    fixture.SetRestitution(settings.bounciness);
    fixture.SetSensor(settings.trigger);
    if (fixture.GetDensity() != settings.density) {
        // SetDensity leaves the body's mass as it was until ResetMassData.
        fixture.SetDensity(settings.density);
        fixture.GetBody()->ResetMassData();
    }
}

game::Vector2 PhysicsWorld::gravity() const {
    const b2Vec2 gravity = pixels_per_meter * world->GetGravity();
    return {gravity.x, gravity.y};
}

void PhysicsWorld::setGravity(game::Vector2 gravity) {
    world->SetGravity({gravity.x / pixels_per_meter, gravity.y / pixels_per_meter});
    // Resting bodies would sleep through the change.
    for (Body& each : bodies) each.body->SetAwake(true);
}

void PhysicsWorld::setPixelsPerMeter(float pixels) {
    if (!bodies.empty())
        PELKO_THROW(UsefulException_, "PixelsPerMeter can only change while no game object has a body");
    // Gravity stays what it was in pixels.
    const game::Vector2 kept = gravity();
    // Gravity was read at the old scale and is set at the new one: 980 pixels are 9.8 m at 100 per
    // meter and 19.6 m at 50.
    pixels_per_meter = pixels;
    setGravity(kept);
}

void PhysicsWorld::contactsDispatched() {
    recorder.clear();
    releaseColliderIds();
}

void PhysicsWorld::releaseColliderIds() {
    free_colliders.insert(free_colliders.end(), released_colliders.begin(), released_colliders.end());
    released_colliders.clear();
}

void PhysicsWorld::dropStrayBodies() {
    // The index stays put after a removal, because removeAt has moved the last body there and it
    // needs checking too.
    for (uint32_t index = 0; index < bodies.size();) {
        if (bodies[index].object_id == pool.get(bodies[index].slot).id) ++index;
        else removeAt(index);
    }
}

// Compares each transform with the one last written or picked up, so the interpolated poses from
// writeTransforms don't count as moves. The whole pose is taken: moving x alone also puts the body
// at the y and angle it was drawn with. Velocities stay.
void PhysicsWorld::pickUpMovedTransforms() {
    for (Body& each : bodies) {
        const game::Transform& transform = pool.get(each.slot).transform;
        if (transform.position == each.written_position && transform.rotation_degrees == each.written_rotation)
            continue;
        if (!std::isfinite(transform.position.x) || !std::isfinite(transform.position.y) ||
            !std::isfinite(transform.rotation_degrees))
            PELKO_THROW(UsefulException_,
                        _pelko_format("the body of the game object %llu can't move to position (%f, %f), rotation %f",
                                      4, static_cast<unsigned long long>(pool.get(each.slot).id),
                                      static_cast<double>(transform.position.x),
                                      static_cast<double>(transform.position.y), transform.rotation_degrees));
        each.body->SetTransform({transform.position.x / pixels_per_meter, transform.position.y / pixels_per_meter},
                                toRadians(transform.rotation_degrees));
        each.body->SetAwake(true);
        // Without this the next writeTransforms would draw the body sliding over from its old
        // place.
        each.previous_position = each.body->GetPosition();
        each.previous_angle = each.body->GetAngle();
        each.written_position = transform.position;
        each.written_rotation = transform.rotation_degrees;
    }
}

void PhysicsWorld::writeTransforms(float alpha) {
    for (Body& each : bodies) {
        // Bodies without a rigidbody, and static ones, leave their transforms to game code.
        if (!each.has_rigidbody || each.body->GetType() == b2_staticBody) continue;
        const b2Vec2 position =
            pixels_per_meter * (each.previous_position + alpha * (each.body->GetPosition() - each.previous_position));
        // Blends linearly, as for the position: from 1.0 m to 1.2 m, alpha 0.25 gives 1.05 m, or
        // 105 pixels at 100 per meter.
        const float angle = each.previous_angle + alpha * (each.body->GetAngle() - each.previous_angle);
        game::Transform& transform = pool.get(each.slot).transform;
        transform.position = {position.x, position.y};
        transform.rotation_degrees = toDegrees(angle);
        // Recorded from the transform itself, so the exact comparison in pickUpMovedTransforms
        // finds them equal.
        each.written_position = transform.position;
        each.written_rotation = transform.rotation_degrees;
    }
}

void PhysicsWorld::step(StepListener& listener) {
    if (wants_fixed_update) {
        // FixedUpdate sees where the bodies are, not where they are drawn.
        writeTransforms(1.0f);
        listener.fixedUpdate();
        // What FixedUpdate moved must reach Box2D before this step rather than the next.
        pickUpMovedTransforms();
    }
    // Saved after FixedUpdate, so that bodies it made or moved are included.
    for (Body& each : bodies) {
        each.previous_position = each.body->GetPosition();
        each.previous_angle = each.body->GetAngle();
    }
    // Eight velocity and three position iterations.
    world->Step(static_cast<float>(fixed_delta_seconds), 8, 3);
    // The world is unlocked again here, so callbacks may change it. The queue empties only through
    // contactsDispatched(); events left in it would be handed out again.
    if (!recorder.empty()) listener.dispatchContacts();
}

void PhysicsWorld::advance(double delta_seconds, StepListener& listener) {
    // A game without physics pays for this test alone.
    // Time doesn't pile up while there is nothing to step.
    if (bodies.empty() && !wants_fixed_update && recorder.empty()) {
        accumulated_seconds = 0.0;
        return;
    }
    // Strays go first: their slots may hold other objects by now, whose transforms would otherwise
    // move the wrong bodies.
    dropStrayBodies();
    pickUpMovedTransforms();
    accumulated_seconds += delta_seconds;
    // Frame times that add up to a step make one, rounding aside.
    const double step_due = fixed_delta_seconds * (1.0 - 1e-9);
    int steps = 0;
    // With steps of 1/60 s, 0.04 s makes two steps and leaves about 0.0067 s, which draws the
    // bodies at alpha 0.4.
    while (accumulated_seconds >= step_due && steps < max_steps_per_frame) {
        step(listener);
        accumulated_seconds -= fixed_delta_seconds;
        ++steps;
    }
    // Still a step due means the limit was reached. A frame of 0.2 s holds twelve such steps:
    // eight run, and the rest is dropped.
    if (accumulated_seconds >= step_due) accumulated_seconds = 0.0;
    // A step taken a hair early leaves a tiny negative remainder, which would make alpha negative.
    if (accumulated_seconds < 0.0) accumulated_seconds = 0.0;
    // Catches contacts that ended outside a step, such as those of strays or of objects removed
    // since the last frame.
    if (!recorder.empty()) listener.dispatchContacts();
    writeTransforms(static_cast<float>(accumulated_seconds / fixed_delta_seconds));
}

}  // namespace pelko::physics
