/*
 * Builds tweens that drive a transform's position, local position, scale or rotation. Each public
 * function passes a reader and a writer for its channel to Make, which guards them with a life
 * check, registers the tween with the current manager and ties it to the transform's object.
 * Single-axis moves go through Axis, Euler rotations are turned into quaternions first, and a
 * uniform scale forwards to the vector form. When no manager can be had, the result is an empty
 * handle that ignores calls.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace platform {
namespace {

// The transform while its object lives, else nothing. A transform is part of
// its game object, so the object's life token covers it. With the field's
// choice this fits a tween accessor's own room.
struct TransformLink {
    // Held by shared pointer so that the token can still be asked after the object itself has
    // gone.
    std::shared_ptr<LifeToken> life;
    Transform* transform;

    explicit TransformLink(Transform& t) : life(t.GetGameObject().GetLifeToken()), transform(&t) {}
    Transform* Get() const { return life && life->object ? transform : nullptr; }
};

// T is named by the caller, and the accessors written for it are wrapped so that they run only
// while the object lives.
template <class T, class Get, class Set>
Tween Make(Transform& transform, const T& to, float duration, Get get, Set set) {
    TweenManager* manager = TweenManager::Current();
    if (manager == nullptr) return Tween{};
    const TransformLink link(transform);
    // Called when the tween starts, not here, so the start value is whatever the transform holds
    // by then.
    auto getter = [link, get]() -> T {
        Transform* tr = link.Get();
        return tr ? get(*tr) : T{};
    };
    auto setter = [link, set](T value) {
        if (Transform* tr = link.Get()) set(*tr, value);
    };
    // Adding captures to an accessor can push it past the in-place room; the build then stops
    // here.
    static_assert(TweenGetter<T>::template FitsInPlace<decltype(getter)>() &&
                  TweenSetter<T>::template FitsInPlace<decltype(setter)>());
    Tween t = manager->To(std::move(getter), std::move(setter), to, duration);
    // The link is consulted only when a root tween advances. Inside a sequence, or on Restart and
    // Complete, the check in the accessors keeps a dead transform from being touched.
    t.SetTarget(&transform).SetLink(transform.GetGameObject());
    return t;
}

// `axis` indexes a glm::vec3, so it must be 0, 1 or 2.
Tween Axis(Transform& transform, int axis, float to, float duration, bool local) {
    auto get = [axis, local](Transform& t) { return (local ? t.GetLocalPosition() : t.GetPosition())[axis]; };
    auto set = [axis, local](Transform& t, float v) {
        // The vector is read afresh at each step and one component replaced: (1, 2, 3) with axis 1
        // and value 5 becomes (1, 5, 3). Tweens on different axes can therefore run together.
        glm::vec3 p = local ? t.GetLocalPosition() : t.GetPosition();
        p[axis] = v;
        if (local) {
            t.SetLocalPosition(p);
        } else {
            t.SetPosition(p);
        }
    };
    return Make<float>(transform, to, duration, get, set);
}

}  // namespace

Tween TweenMove(Transform& transform, const glm::vec3& to, float duration) {
    return Make<glm::vec3>(
        transform, to, duration, [](Transform& t) { return t.GetPosition(); },
        [](Transform& t, glm::vec3 v) { t.SetPosition(v); });
}

Tween TweenMoveX(Transform& transform, float to, float duration) { return Axis(transform, 0, to, duration, false); }
Tween TweenMoveY(Transform& transform, float to, float duration) { return Axis(transform, 1, to, duration, false); }
Tween TweenMoveZ(Transform& transform, float to, float duration) { return Axis(transform, 2, to, duration, false); }

Tween TweenLocalMove(Transform& transform, const glm::vec3& to, float duration) {
    return Make<glm::vec3>(
        transform, to, duration, [](Transform& t) { return t.GetLocalPosition(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalPosition(v); });
}

Tween TweenLocalMoveX(Transform& transform, float to, float duration) { return Axis(transform, 0, to, duration, true); }
Tween TweenLocalMoveY(Transform& transform, float to, float duration) { return Axis(transform, 1, to, duration, true); }
Tween TweenLocalMoveZ(Transform& transform, float to, float duration) { return Axis(transform, 2, to, duration, true); }

Tween TweenScale(Transform& transform, const glm::vec3& to, float duration) {
    return Make<glm::vec3>(
        transform, to, duration, [](Transform& t) { return t.GetLocalScale(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalScale(v); });
}

Tween TweenScale(Transform& transform, float to, float duration) {
    return TweenScale(transform, glm::vec3(to), duration);
}

// The end is stored as an orientation, so whole turns are lost: 360 degrees ends where 0 does.
Tween TweenRotate(Transform& transform, const glm::vec3& toEulerDegrees, float duration) {
    return TweenRotateQuaternion(transform, Mathf::Euler(toEulerDegrees), duration);
}

Tween TweenRotateQuaternion(Transform& transform, const glm::quat& to, float duration) {
    return Make<glm::quat>(
        transform, to, duration, [](Transform& t) { return t.GetRotation(); },
        [](Transform& t, glm::quat q) { t.SetRotation(q); });
}

Tween TweenLocalRotate(Transform& transform, const glm::vec3& toEulerDegrees, float duration) {
    return TweenLocalRotateQuaternion(transform, Mathf::Euler(toEulerDegrees), duration);
}

Tween TweenLocalRotateQuaternion(Transform& transform, const glm::quat& to, float duration) {
    return Make<glm::quat>(
        transform, to, duration, [](Transform& t) { return t.GetLocalRotation(); },
        [](Transform& t, glm::quat q) { t.SetLocalRotation(q); });
}

}  // namespace platform
