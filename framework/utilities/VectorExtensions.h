/*
 * Supplies vector helpers in two kinds. The getters return new vectors and leave their argument
 * alone, while the Set and Add families change the vector passed in. The named shorthands are thin
 * wrappers that choose which optional slots of Set or Add to fill.
 */
#pragma once
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace KeldoGames {

// Component-wise helpers on GLM vectors. The Set and Add forms edit the
// caller's vector in place and return it; their optional arguments left empty
// (std::nullopt) leave their components untouched.
namespace VectorExtensions {

using OptionalFloat = std::optional<float>;

// Drops an axis by zeroing it, so (1, 2, 3) becomes (1, 2, 0) and stays three-dimensional.
inline glm::vec3 GetXY(const glm::vec3& v) { return {v.x, v.y, 0.0f}; }
inline glm::vec3 GetXZ(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }
inline glm::vec3 GetYZ(const glm::vec3& v) { return {0.0f, v.y, v.z}; }
// The world z lands in the result's y: (1, 2, 3) becomes (1, 3).
inline glm::vec2 xzVector2(const glm::vec3& v) { return {v.x, v.z}; }

// Takes a non-const reference, so a temporary cannot be passed; the returned reference is v itself
// and lives only as long as v.
glm::vec3& Set(glm::vec3& v, OptionalFloat x = std::nullopt, OptionalFloat y = std::nullopt,
               OptionalFloat z = std::nullopt);
glm::vec2& Set(glm::vec2& v, OptionalFloat x = std::nullopt, OptionalFloat y = std::nullopt);
glm::vec3& Add(glm::vec3& v, OptionalFloat x = std::nullopt, OptionalFloat y = std::nullopt,
               OptionalFloat z = std::nullopt);
glm::vec2& Add(glm::vec2& v, OptionalFloat x = std::nullopt, OptionalFloat y = std::nullopt);

inline glm::vec3& SetX(glm::vec3& v, float x) { return Set(v, x); }
inline glm::vec3& SetY(glm::vec3& v, float y) { return Set(v, std::nullopt, y); }
inline glm::vec3& SetZ(glm::vec3& v, float z) { return Set(v, std::nullopt, std::nullopt, z); }
inline glm::vec3& SetXY(glm::vec3& v, float x, float y) { return Set(v, x, y); }
inline glm::vec3& SetXZ(glm::vec3& v, float x, float z) { return Set(v, x, std::nullopt, z); }
inline glm::vec3& SetYZ(glm::vec3& v, float y, float z) { return Set(v, std::nullopt, y, z); }

// Returning the reference allows nesting: AddX(SetY(v, 0), 2) changes both components of v.
inline glm::vec3& AddX(glm::vec3& v, float x) { return Add(v, x); }
inline glm::vec3& AddY(glm::vec3& v, float y) { return Add(v, std::nullopt, y); }
inline glm::vec3& AddZ(glm::vec3& v, float z) { return Add(v, std::nullopt, std::nullopt, z); }
inline glm::vec3& AddXY(glm::vec3& v, float x, float y) { return Add(v, x, y); }
inline glm::vec3& AddXZ(glm::vec3& v, float x, float z) { return Add(v, x, std::nullopt, z); }
inline glm::vec3& AddYZ(glm::vec3& v, float y, float z) { return Add(v, std::nullopt, y, z); }

}  // namespace VectorExtensions
}  // namespace KeldoGames
