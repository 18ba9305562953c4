#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <vector>

namespace pelko::physics {

enum class ContactKind : int32_t { collision_enter = 0, collision_exit = 1, trigger_enter = 2, trigger_exit = 3 };

// One contact that began or ended, in window pixels. Laid out as managed
// code reads it in place. `normal` points from collider a towards b;
// `relative_velocity` is b's velocity at the contact less a's.
struct ContactEvent {
    ContactKind kind;
    uint32_t collider_a;
    uint32_t collider_b;
    float point_x;
    float point_y;
    float normal_x;
    float normal_y;
    float relative_velocity_x;
    float relative_velocity_y;
};

// The events waiting for the game's callbacks, which managed code reads in
// place while it dispatches them. Callbacks may destroy bodies, whose ending
// contacts join the queue then: `events` and `count` are kept current after
// every push, so the reader must read both again after each callback.
struct ContactQueue {
    const ContactEvent* events = nullptr;
    int32_t count = 0;
};

// Box2D calls this from inside its step, while the world is locked: it only
// writes the contact down, and the game hears of it after the step.
class ContactRecorder final : public b2ContactListener {
public:
    explicit ContactRecorder(const float& pixels_per_meter);

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    const ContactQueue& queue() const { return shared; }
    bool empty() const { return events.empty(); }
    void clear();

private:
    void record(b2Contact* contact, bool begins);

    const float& pixels_per_meter;
    std::vector<ContactEvent> events;
    ContactQueue shared;
};

}  // namespace pelko::physics
