/*
 * Applies optional components to a vector one at a time, so each is written or skipped
 * independently of the others.
 */
#include "framework/utilities/VectorExtensions.h"

namespace KeldoGames::VectorExtensions {

glm::vec3& Set(glm::vec3& v, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    // Tests whether a value is present, not whether it is nonzero, so 0 is written.
    if (x) v.x = *x;
    if (y) v.y = *y;
    if (z) v.z = *z;
    return v;
}

glm::vec2& Set(glm::vec2& v, OptionalFloat x, OptionalFloat y) {
    if (x) v.x = *x;
    if (y) v.y = *y;
    return v;
}

glm::vec3& Add(glm::vec3& v, OptionalFloat x, OptionalFloat y, OptionalFloat z) {
    if (x) v.x += *x;
    if (y) v.y += *y;
    if (z) v.z += *z;
    return v;
}

glm::vec2& Add(glm::vec2& v, OptionalFloat x, OptionalFloat y) {
    if (x) v.x += *x;
    if (y) v.y += *y;
    return v;
}

}  // namespace KeldoGames::VectorExtensions
