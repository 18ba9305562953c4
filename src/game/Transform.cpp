/*
 * Prints vectors and transforms on one line for people to read, with the transform's position and
 * scale going through the vector's operator.
 */
#include "game/Transform.h"

namespace pelko::game {

std::ostream& operator<<(std::ostream& stream, const Vector2& vector) {
    return stream << '(' << vector.x << ", " << vector.y << ')';
}

std::ostream& operator<<(std::ostream& stream, const Transform& transform) {
    return stream << "Transform{position " << transform.position << ", scale " << transform.scale
                  << ", rotation " << transform.rotation_degrees << " deg, z_order " << transform.z_order << '}';
}

}  // namespace pelko::game
