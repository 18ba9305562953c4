// Pelko.Native's physics: rigidbodies, colliders, the world's settings, the
// queries, and the contacts waiting for the game's callbacks. What game code
// passes is checked on the managed side, where the exceptions name the
// value; these functions check it again, since Box2D stops the process on a
// value it can't take.
#include <cmath>

#include "api/NativeFunctions.h"
#include "common/describeFailure.h"
#include "physics/PhysicsWorld.h"

namespace pelko::api {

namespace {

using physics::PhysicsWorld;

// False for NaN and both infinities. Range checks alone don't catch NaN, since a comparison such
// as `value <= 0.0f` is false for it.
bool finite(float value) { return std::isfinite(value); }

// The physics when slot `index` holds the live object `id` with a body, else
// null.
PhysicsWorld* bodyOf(uint32_t index, uint64_t id) {
    // The order matters: liveObject is null without an engine, so only when it succeeds may
    // target() be dereferenced for hasBody. A null result therefore covers a missing engine, a
    // stale id and an object without a body, which the callers all answer with false.
    if (liveObject(index, id) == nullptr || !target()->physics.hasBody(index)) return nullptr;
    return &target()->physics;
}

// A dead object gives false and leaves `failure` untouched; only a throw from the physics fills in
// a reason.
MonoBoolean addRigidbody(uint32_t index, uint64_t id, MonoString** failure) {
    if (liveObject(index, id) == nullptr) return false;
    try {
        target()->physics.addRigidbody(index);
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

// These numbers arrive from managed code as plain integers. Renumbering one on this side alone
// would read or set a different property without any error.
enum class BodyValue : int32_t {
    angular_velocity = 0,
    mass = 1,
    gravity_scale = 2,
    linear_damping = 3,
    fixed_rotation = 4,
    continuous = 5,
    body_type = 6,
};

// Every property crosses as a float, so one function serves them all: flags become 1 or 0, and the
// body type its number. `value` is written only when the result is true.
MonoBoolean getBodyValue(uint32_t index, uint64_t id, int32_t which, float* value) {
    PhysicsWorld* physics = bodyOf(index, id);
    if (physics == nullptr) return false;
    b2Body& body = physics->body(index);
    switch (static_cast<BodyValue>(which)) {
        case BodyValue::angular_velocity: *value = physics->angularVelocityDegrees(index); return true;
        case BodyValue::mass: *value = body.GetMass(); return true;
        case BodyValue::gravity_scale: *value = body.GetGravityScale(); return true;
        case BodyValue::linear_damping: *value = body.GetLinearDamping(); return true;
        case BodyValue::fixed_rotation: *value = body.IsFixedRotation() ? 1.0f : 0.0f; return true;
        case BodyValue::continuous: *value = body.IsBullet() ? 1.0f : 0.0f; return true;
        case BodyValue::body_type: *value = static_cast<float>(physics->bodyType(index)); return true;
    }
    // Reached when `which` is none of the known numbers, as the switch has no default.
    return false;
}

// Refused values return from inside the switch, before the body is changed or woken; the cases
// that break out have set something.
MonoBoolean setBodyValue(uint32_t index, uint64_t id, int32_t which, float value) {
    PhysicsWorld* physics = bodyOf(index, id);
    if (physics == nullptr || !finite(value)) return false;
    b2Body& body = physics->body(index);
    switch (static_cast<BodyValue>(which)) {
        // Goes through PhysicsWorld and not the body, because Box2D counts in radians and game
        // code in degrees.
        case BodyValue::angular_velocity: physics->setAngularVelocityDegrees(index, value); break;
        case BodyValue::gravity_scale: body.SetGravityScale(value); break;
        case BodyValue::linear_damping:
            // Negative damping would add speed instead of taking it away. Zero is allowed and
            // means none.
            if (value < 0.0f) return false;
            body.SetLinearDamping(value);
            break;
        case BodyValue::fixed_rotation: body.SetFixedRotation(value != 0.0f); break;
        // Box2D sweeps a bullet along its path against other dynamic bodies as well, so that fast
        // ones don't pass through each other.
        case BodyValue::continuous: body.SetBullet(value != 0.0f); break;
        case BodyValue::body_type:
            // Keeps the number within 0 to 2 before the casts, which cut off the fraction: 1.9
            // becomes type 1, while 2.5 is refused.
            if (value < 0.0f || value > 2.0f) return false;
            physics->setBodyType(index, static_cast<physics::BodyType>(static_cast<int32_t>(value)));
            break;
        // The mass can be read but not set; Box2D works it out from the shapes and their
        // densities.
        case BodyValue::mass: return false;
        default: return false;
    }
    // Box2D skips sleeping bodies, so without this a resting body given a new gravity scale would
    // hang where it is until something else woke it.
    body.SetAwake(true);
    return true;
}

MonoBoolean getBodyVelocity(uint32_t index, uint64_t id, game::Vector2* velocity) {
    PhysicsWorld* physics = bodyOf(index, id);
    if (physics == nullptr) return false;
    *velocity = physics->velocity(index);
    return true;
}

MonoBoolean setBodyVelocity(uint32_t index, uint64_t id, float x, float y) {
    PhysicsWorld* physics = bodyOf(index, id);
    if (physics == nullptr || !finite(x) || !finite(y)) return false;
    physics->setVelocity(index, {x, y});
    return true;
}

enum class Push : int32_t { force = 0, impulse = 1, torque = 2 };

MonoBoolean pushBody(uint32_t index, uint64_t id, int32_t kind, float x, float y) {
    PhysicsWorld* physics = bodyOf(index, id);
    if (physics == nullptr || !finite(x) || !finite(y)) return false;
    switch (static_cast<Push>(kind)) {
        case Push::force: physics->addForce(index, {x, y}); return true;
        case Push::impulse: physics->addImpulse(index, {x, y}); return true;
        // A turn in the plane is a single number, which travels in `x`. `y` is ignored, yet it
        // still has to be finite to get past the check above.
        case Push::torque: physics->addTorque(index, x); return true;
    }
    return false;
}

// A collider's settings as managed code lays them out.
struct ColliderWire {
    // The fields' order and sizes are a contract with managed code: ten fields of four bytes, 40
    // in all, with no padding. Adding or moving one has to happen on both sides at once.
    int32_t kind;
    float width;
    float height;
    float radius;
    float offset_x;
    float offset_y;
    // A whole int, which keeps the fields after it at four-byte steps; anything but 0 means true.
    int32_t trigger;
    float density;
    float friction;
    float bounciness;
};

// Fills `settings` from `wire`, or returns false at the first value that breaks a rule.
// `settings.kind` is set before the later checks, so after a false result the settings are
// incomplete and must not be used; both callers drop them.
bool fromWire(const ColliderWire& wire, physics::ColliderSettings& settings) {
    const float values[] = {wire.width, wire.height, wire.radius, wire.offset_x, wire.offset_y,
                            wire.density, wire.friction, wire.bounciness};
    for (const float value : values)
        if (!finite(value)) return false;
    // Tested before the cast, so that `settings.kind` never holds a number outside the two kinds.
    if (wire.kind != 0 && wire.kind != 1) return false;
    settings.kind = static_cast<physics::ShapeKind>(wire.kind);
    // Everything after the colon belongs to the box, so only the measures that the kind uses must
    // be positive. A circle of radius 5 with width 0 passes, while a box of 10 by 0 is refused.
    if (settings.kind == physics::ShapeKind::circle ? wire.radius <= 0.0f : wire.width <= 0.0f || wire.height <= 0.0f)
        return false;
    // Zero is allowed for all three.
    if (wire.density < 0.0f || wire.friction < 0.0f || wire.bounciness < 0.0f) return false;
    // Box2D's mass sums overflow beyond this, and it stops the process.
    constexpr float largest = 1000000.0f;
    // An offset may point either way, so its magnitude is compared: -500 passes and -2000000
    // doesn't.
    if (wire.width > largest || wire.height > largest || wire.radius > largest || std::fabs(wire.offset_x) > largest ||
        std::fabs(wire.offset_y) > largest)
        return false;
    settings.size = {wire.width, wire.height};
    settings.radius = wire.radius;
    settings.offset = {wire.offset_x, wire.offset_y};
    settings.trigger = wire.trigger != 0;
    settings.density = wire.density;
    settings.friction = wire.friction;
    settings.bounciness = wire.bounciness;
    return true;
}

MonoBoolean addCollider(uint32_t index, uint64_t id, const ColliderWire* wire, uint32_t* collider) {
    physics::ColliderSettings settings;
    // Asks for a live object only, not for a body as bodyOf does, so a collider can be added to an
    // object that has no rigidbody. The target can be used below because liveObject has already
    // found one.
    if (liveObject(index, id) == nullptr || !fromWire(*wire, settings)) return false;
    *collider = target()->physics.addCollider(index, settings);
    return true;
}

MonoBoolean getCollider(uint32_t index, uint64_t id, uint32_t collider, ColliderWire* wire) {
    PhysicsWorld* physics = bodyOf(index, id);
    // isCollider is given the slot as well, which ties the collider to this object and not just to
    // any that exists.
    if (physics == nullptr || !physics->isCollider(collider, index)) return false;
    const physics::ColliderSettings& settings = physics->collider(collider);
    *wire = {static_cast<int32_t>(settings.kind), settings.size.x, settings.size.y, settings.radius,
             settings.offset.x, settings.offset.y, settings.trigger ? 1 : 0, settings.density,
             settings.friction, settings.bounciness};
    return true;
}

MonoBoolean setCollider(uint32_t index, uint64_t id, uint32_t collider, const ColliderWire* wire) {
    PhysicsWorld* physics = bodyOf(index, id);
    physics::ColliderSettings settings;
    // The order is needed: the null test guards the calls on `physics`, and fromWire has to fill
    // `settings` before its kind is compared. A collider keeps the kind it was made with, so a
    // circle can't be turned into a box here.
    if (physics == nullptr || !physics->isCollider(collider, index) || !fromWire(*wire, settings) ||
        settings.kind != physics->collider(collider).kind)
        return false;
    physics->setCollider(collider, settings);
    return true;
}

void getGravity(game::Vector2* gravity) { *gravity = target() == nullptr ? game::Vector2{} : target()->physics.gravity(); }

MonoBoolean setGravity(float x, float y) {
    if (target() == nullptr || !finite(x) || !finite(y)) return false;
    target()->physics.setGravity({x, y});
    return true;
}

// 100 is the answer without an engine, so that game code dividing by it doesn't meet a zero.
float getPixelsPerMeter() { return target() == nullptr ? 100.0f : target()->physics.pixelsPerMeter(); }

// A number refused here returns false without a reason; `failure` is filled only when the physics
// throws.
MonoBoolean setPixelsPerMeter(float pixels, MonoString** failure) {
    if (target() == nullptr || !finite(pixels) || pixels <= 0.0f) return false;
    try {
        target()->physics.setPixelsPerMeter(pixels);
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

double getFixedDeltaSeconds() { return target() == nullptr ? 1.0 / 60.0 : target()->physics.fixedDeltaSeconds(); }

MonoBoolean setFixedDeltaSeconds(double seconds) {
    // A step of zero or less would never carry the simulation forward.
    if (target() == nullptr || !std::isfinite(seconds) || seconds <= 0.0) return false;
    target()->physics.setFixedDeltaSeconds(seconds);
    return true;
}

MonoBoolean getQueriesHitTriggers() { return target() != nullptr && target()->physics.queries_hit_triggers; }

void setQueriesHitTriggers(MonoBoolean hit) {
    if (target() != nullptr) target()->physics.queries_hit_triggers = hit != 0;
}

void setWantsFixedUpdate(MonoBoolean wants) {
    if (target() != nullptr) target()->physics.wants_fixed_update = wants != 0;
}

MonoBoolean raycast(float x, float y, float dx, float dy, float distance, PhysicsWorld::RayHit* hit) {
    // Refused input leaves `hit` as the caller passed it. A cast that runs writes it even on a
    // miss, so its fields mean something only after a true result.
    if (target() == nullptr || !finite(x) || !finite(y) || !finite(dx) || !finite(dy) || !finite(distance)) return false;
    *hit = target()->physics.raycast({x, y}, {dx, dy}, distance);
    return hit->collider != PhysicsWorld::no_collider;
}

enum class Overlap : int32_t { point = 0, circle = 1, box = 2 };

// The ids found, which stay valid until the next query.
int32_t overlap(int32_t kind, float x, float y, float width, float height, const uint32_t** ids) {
    *ids = nullptr;
    // `ids` is already null by now, so each early return hands back an empty result and no pointer
    // from an earlier query.
    if (target() == nullptr || !finite(x) || !finite(y) || !finite(width) || !finite(height)) return 0;
    PhysicsWorld& physics = target()->physics;
    // Points at the physics' own list, not at a copy, so the ids outlive this call without an
    // allocation for each query.
    const std::vector<uint32_t>* found = nullptr;
    switch (static_cast<Overlap>(kind)) {
        case Overlap::point: found = &physics.overlapPoint({x, y}); break;
        case Overlap::circle:
            // A circle's one measure travels in `width`; `height` only has to be finite.
            if (width <= 0.0f) return 0;
            found = &physics.overlapCircle({x, y}, width);
            break;
        case Overlap::box:
            if (width <= 0.0f || height <= 0.0f) return 0;
            found = &physics.overlapBox({x, y}, {width, height});
            break;
        default: return 0;
    }
    *ids = found->data();
    // `found` is set on every path that gets here, since the default case returns. With nothing
    // found the count is 0, and the caller must go by that and not by the pointer.
    return static_cast<int32_t>(found->size());
}

// Hands out the address of the live queue, so managed code reads the contacts in place; null
// without an engine.
const physics::ContactQueue* getContactQueue() {
    return target() == nullptr ? nullptr : &target()->physics.contactQueue();
}

// The counterpart of getContactQueue, by which managed code tells the physics that it has gone
// through the contacts.
void contactsDispatched() {
    if (target() != nullptr) target()->physics.contactsDispatched();
}

}  // namespace

void registerPhysicsFunctions() {
    add<addRigidbody>("Pelko.Native::AddRigidbody");
    add<getBodyValue>("Pelko.Native::GetBodyValue");
    add<setBodyValue>("Pelko.Native::SetBodyValue");
    add<getBodyVelocity>("Pelko.Native::GetBodyVelocity");
    add<setBodyVelocity>("Pelko.Native::SetBodyVelocity");
    add<pushBody>("Pelko.Native::PushBody");
    add<addCollider>("Pelko.Native::AddCollider");
    add<getCollider>("Pelko.Native::GetCollider");
    add<setCollider>("Pelko.Native::SetCollider");
    add<getGravity>("Pelko.Native::GetGravity");
    add<setGravity>("Pelko.Native::SetGravity");
    add<getPixelsPerMeter>("Pelko.Native::GetPixelsPerMeter");
    add<setPixelsPerMeter>("Pelko.Native::SetPixelsPerMeter");
    add<getFixedDeltaSeconds>("Pelko.Native::GetFixedDeltaSeconds");
    add<setFixedDeltaSeconds>("Pelko.Native::SetFixedDeltaSeconds");
    add<getQueriesHitTriggers>("Pelko.Native::GetQueriesHitTriggers");
    add<setQueriesHitTriggers>("Pelko.Native::SetQueriesHitTriggers");
    add<setWantsFixedUpdate>("Pelko.Native::SetWantsFixedUpdate");
    add<raycast>("Pelko.Native::Raycast");
    add<overlap>("Pelko.Native::Overlap");
    add<getContactQueue>("Pelko.Native::GetContactQueue");
    add<contactsDispatched>("Pelko.Native::ContactsDispatched");
}

}  // namespace pelko::api
