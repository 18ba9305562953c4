#pragma once

#include <cstdint>
#include <ostream>

namespace pelko::game {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const Vector2&, const Vector2&) = default;
};

// Where a game object is on the 2-D plane and how it is drawn there.
struct Transform {
    double rotation_degrees = 0.0;
    Vector2 scale{1.0f, 1.0f};
    Vector2 position{0.0f, 0.0f};
    // Draw order among overlapping objects; higher is drawn later.
    int32_t z_order = 0;

    friend bool operator==(const Transform&, const Transform&) = default;
};

std::ostream& operator<<(std::ostream& stream, const Vector2& vector);
std::ostream& operator<<(std::ostream& stream, const Transform& transform);

}  // namespace pelko::game
