/*
 * Turns Box2D's contact callbacks into ContactEvents in pixels. Both callbacks go through
 * record(), which picks the kind from the sensor flags, works out point, normal and relative
 * velocity, and appends the event. It then renews the view that readers hold, and clear() empties
 * both vector and view.
 */
#include "physics/ContactEvents.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace pelko::physics {

// Keeps a reference to the scale, so a later change counts for the next event; the float must
// outlive the recorder.
ContactRecorder::ContactRecorder(const float& pixels_per_meter) : pixels_per_meter(pixels_per_meter) {
    // Room for a busy frame up front: the queue grows past it only when a
    // frame starts more contacts than any before.
    events.reserve(1024);
}

void ContactRecorder::BeginContact(b2Contact* contact) { record(contact, true); }

void ContactRecorder::EndContact(b2Contact* contact) { record(contact, false); }

void ContactRecorder::clear() {
    events.clear();
    shared = {events.data(), 0};
}

void ContactRecorder::record(b2Contact* contact, bool begins) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    const bool trigger = a->IsSensor() || b->IsSensor();
    ContactEvent event{};
    event.kind = trigger ? (begins ? ContactKind::trigger_enter : ContactKind::trigger_exit)
                         : (begins ? ContactKind::collision_enter : ContactKind::collision_exit);
    event.collider_a = static_cast<uint32_t>(a->GetUserData().pointer);
    event.collider_b = static_cast<uint32_t>(b->GetUserData().pointer);
    // Triggers and exits keep this midpoint of the two centers of mass as their point, and a zero
    // normal.
    b2Vec2 at = 0.5f * (a->GetBody()->GetWorldCenter() + b->GetBody()->GetWorldCenter());
    if (!trigger && begins && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        const int32 points = contact->GetManifold()->pointCount;
        // Two points are averaged: (1, 2) and (3, 2) give (2, 2).
        at = points == 2 ? 0.5f * (manifold.points[0] + manifold.points[1]) : manifold.points[0];
        event.normal_x = manifold.normal.x;
        event.normal_y = manifold.normal.y;
    }
    event.point_x = at.x * pixels_per_meter;
    event.point_y = at.y * pixels_per_meter;
    // Read before the solver changes them, so an enter sees the impact.
    const b2Vec2 relative =
        b->GetBody()->GetLinearVelocityFromWorldPoint(at) - a->GetBody()->GetLinearVelocityFromWorldPoint(at);
    event.relative_velocity_x = relative.x * pixels_per_meter;
    event.relative_velocity_y = relative.y * pixels_per_meter;
    events.push_back(event);
    // The push may have moved the vector's storage, so the pointer is taken again.
    shared = {events.data(), static_cast<int32_t>(events.size())};
}

}  // namespace pelko::physics
