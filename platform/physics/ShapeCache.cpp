/*
 * Hands out shared Bullet shapes by key, making one on the first request. The table holds one
 * reference to each shape and callers hold the others, so a count of one marks a shape nobody
 * uses. Get sweeps those out when the table reaches a threshold, then sets the next threshold from
 * what is left.
 */
#include "platform/physics/ShapeCache.h"

#include <cstring>
#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletConvert.h"

namespace platform {

std::size_t ShapeCache::Hash::operator()(const ShapeKey& k) const {
    std::size_t h = static_cast<std::size_t>(k.type);
    for (float f : {k.size.x, k.size.y, k.size.z, k.margin}) {
        // Keys that compare equal must hash equal, and 0 and -0 differ in their bits.
        f += 0.0f;  // -0 hashes as 0, as they compare
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = h * 1000003u ^ bits;
    }
    return h;
}

std::unique_ptr<btCollisionShape> ShapeCache::Make(const ShapeKey& k) {
    switch (k.type) {
        case ShapeKey::Type::Box: {
            auto box = std::make_unique<btBoxShape>(bullet::ToBt(k.size));
            // The box keeps its outer size: Bullet shrinks the inner extents to fit the margin.
            box->setMargin(k.margin);
            return box;
        }
        case ShapeKey::Type::Sphere: return std::make_unique<btSphereShape>(k.size.x);
        case ShapeKey::Type::CapsuleX: return std::make_unique<btCapsuleShapeX>(k.size.x, k.size.y);
        case ShapeKey::Type::CapsuleZ: return std::make_unique<btCapsuleShapeZ>(k.size.x, k.size.y);
        case ShapeKey::Type::CapsuleY: break;
    }
    return std::make_unique<btCapsuleShape>(k.size.x, k.size.y);
}

std::shared_ptr<btCollisionShape> ShapeCache::Get(const ShapeKey& key) {
    if (auto found = _shapes.find(key); found != _shapes.end()) return found->second;
    // The sweep runs before the new shape is added, so it cannot remove it. If 200 shapes survive,
    // the next sweep comes at 402; with 100 the floor of 256 applies.
    if (_shapes.size() + 1 >= _sweepAt) {
        ReleaseUnused();
        _sweepAt = std::max<std::size_t>(256, 2 * (_shapes.size() + 1));
    }
    return _shapes.emplace(key, Make(key)).first->second;
}

void ShapeCache::ReleaseUnused() {
    std::erase_if(_shapes, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace platform
