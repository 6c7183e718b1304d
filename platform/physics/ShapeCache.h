#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

class btCollisionShape;

namespace platform {

// What a collider asks Bullet for, in world units (its object's scale already
// applied): colliders that ask for the same get the same shape.
struct ShapeKey {
    enum class Type : std::uint8_t { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ };
    Type type = Type::Box;
    glm::vec3 size{0.0f};  // box: half extents; sphere: x radius; capsule: x radius, y cylinder length
    float margin = 0.0f;   // box only
    bool operator==(const ShapeKey&) const = default;
};

// Bullet shapes shared between colliders of the same kind and size: a crowd
// of figures of one build holds a handful of shapes, and a part that enters
// the world for the first time finds its shape made. A shape no collider
// holds is kept for the next (a crowd's figures come and go one by one) until
// ReleaseUnused, or until the table has doubled (a growing hole leaves a size
// behind at every step).
class ShapeCache {
public:
    std::shared_ptr<btCollisionShape> Get(const ShapeKey& key);
    void ReleaseUnused();
    std::size_t Size() const { return _shapes.size(); }

private:
    struct Hash {
        std::size_t operator()(const ShapeKey& k) const;
    };
    static std::unique_ptr<btCollisionShape> Make(const ShapeKey& key);

    std::unordered_map<ShapeKey, std::shared_ptr<btCollisionShape>, Hash> _shapes;
    std::size_t _sweepAt = 256;
};

}  // namespace platform
