// The world's queries: a ray's first hit, and the colliders at a point, in a
// circle or in a box.
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "physics/PhysicsWorld.h"

namespace pelko::physics {

namespace {

// Box2D hands a query's fixtures to a callback object.
template <typename Visit>
class QueryVisitor final : public b2QueryCallback {
public:
    explicit QueryVisitor(Visit& visit) : visit(visit) {}
    bool ReportFixture(b2Fixture* fixture) override {
        visit(*fixture);
        // True lets the query go on to the next fixture; false would end it at the first.
        return true;
    }

private:
    Visit& visit;
};

class ClosestHit final : public b2RayCastCallback {
public:
    explicit ClosestHit(bool hits_triggers) : hits_triggers(hits_triggers) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        // A fraction of -1 tells Box2D to pass over this fixture and go on with the ray at its
        // current length, so a skipped trigger doesn't hide what lies behind it.
        if (fixture->IsSensor() && !hits_triggers) return -1.0f;
        hit = fixture;
        hit_point = point;
        hit_normal = normal;
        hit_fraction = fraction;
        // Only closer hits from now on.
        return fraction;
    }

    const bool hits_triggers;
    b2Fixture* hit = nullptr;
    b2Vec2 hit_point{};
    b2Vec2 hit_normal{};
    float hit_fraction = 0.0f;
};

}  // namespace

// Gives the default RayHit, with no_collider, when the ray has no length or meets nothing.
// `direction` may have any length other than zero, as only its heading counts.
PhysicsWorld::RayHit PhysicsWorld::raycast(game::Vector2 origin, game::Vector2 direction, float distance) {
    pickUpMovedTransforms();
    RayHit result;
    const float length = std::hypot(direction.x, direction.y);
    // Box2D takes no ray of length zero.
    if (length == 0.0f || distance <= 0.0f) return result;
    const b2Vec2 from{origin.x / pixels_per_meter, origin.y / pixels_per_meter};
    const b2Vec2 way{direction.x / length, direction.y / length};
    // The ray ends `distance` away in meters: 200 pixels at 100 pixels per meter reach 2 m from
    // the origin.
    const b2Vec2 to = from + (distance / pixels_per_meter) * way;
    ClosestHit closest(queries_hit_triggers);
    world->RayCast(&closest, from, to);
    if (closest.hit == nullptr) return result;
    result.collider = static_cast<uint32_t>(closest.hit->GetUserData().pointer);
    result.point = {closest.hit_point.x * pixels_per_meter, closest.hit_point.y * pixels_per_meter};
    result.normal = {closest.hit_normal.x, closest.hit_normal.y};
    // The fraction runs from 0 at the origin to 1 at the ray's end, so 0.25 of a 200 pixel ray is
    // a hit at 50 pixels.
    result.distance = closest.hit_fraction * distance;
    return result;
}

// Searches in two stages: the broad phase offers fixtures whose bounds may meet `bounds`, then
// `overlaps` tests the real shape. The result is a reference to the shared `found`, which the next
// overlap query overwrites, so a caller that needs it longer must copy it.
template <typename Overlaps>
const std::vector<uint32_t>& PhysicsWorld::overlap(const b2AABB& bounds, Overlaps&& overlaps) {
    pickUpMovedTransforms();
    found.clear();
    auto visit = [&](b2Fixture& fixture) {
        if (skipsInQueries(fixture) || !overlaps(fixture)) return;
        found.push_back(static_cast<uint32_t>(fixture.GetUserData().pointer));
    };
    QueryVisitor<decltype(visit)> visitor(visit);
    // Ids can't give the order, because they are reused: id 0 given again with serial 7 must come
    // after id 1 with serial 1.
    world->QueryAABB(&visitor, bounds);
    // In the order the colliders were made, not the broad phase's.
    std::sort(found.begin(), found.end(),
              [&](uint32_t a, uint32_t b) { return colliders[a].serial < colliders[b].serial; });
    return found;
}

const std::vector<uint32_t>& PhysicsWorld::overlapPoint(game::Vector2 point) {
    const b2Vec2 at{point.x / pixels_per_meter, point.y / pixels_per_meter};
    // Bounds of no size are enough to find candidates; TestPoint then decides.
    const b2AABB bounds{at, at};
    return overlap(bounds, [&](b2Fixture& fixture) { return fixture.TestPoint(at); });
}

const std::vector<uint32_t>& PhysicsWorld::overlapCircle(game::Vector2 center, float radius) {
    b2CircleShape circle;
    circle.m_radius = radius / pixels_per_meter;
    b2Transform at;
    // The circle's own center stays at zero, so this transform alone places it.
    at.Set({center.x / pixels_per_meter, center.y / pixels_per_meter}, 0.0f);
    const b2Vec2 extent{circle.m_radius, circle.m_radius};
    const b2AABB bounds{at.p - extent, at.p + extent};
    return overlap(bounds, [&](b2Fixture& fixture) {
        // Circles and boxes have a single child, hence index 0 for both shapes.
        return b2TestOverlap(&circle, 0, fixture.GetShape(), 0, at, fixture.GetBody()->GetTransform());
    });
}

const std::vector<uint32_t>& PhysicsWorld::overlapBox(game::Vector2 center, game::Vector2 size) {
    b2PolygonShape box;
    // SetAsBox takes half extents: a width of 64 pixels at 100 pixels per meter becomes 0.32 m.
    const float half_width = 0.5f * size.x / pixels_per_meter;
    const float half_height = 0.5f * size.y / pixels_per_meter;
    box.SetAsBox(half_width, half_height);
    b2Transform at;
    at.Set({center.x / pixels_per_meter, center.y / pixels_per_meter}, 0.0f);
    const b2Vec2 extent{half_width, half_height};
    // The box isn't turned, so these bounds are exactly its own.
    const b2AABB bounds{at.p - extent, at.p + extent};
    return overlap(bounds, [&](b2Fixture& fixture) {
        return b2TestOverlap(&box, 0, fixture.GetShape(), 0, at, fixture.GetBody()->GetTransform());
    });
}

}  // namespace pelko::physics
