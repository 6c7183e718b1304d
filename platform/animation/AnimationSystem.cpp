/*
 * Keeps a list of animators in the order they were added and ticks each with the frame's delta
 * time. An animator's `_slot` is its index in that list, or -1 while it is not in it.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace platform {

AnimationSystem& AnimationSystem::Get() { return Engine::Current().GetOrAddSystem<AnimationSystem>(); }

void AnimationSystem::Add(Animator& a) {
    if (a._slot >= 0) return;
    a._slot = int(_animators.size());
    _animators.push_back(&a);
}

void AnimationSystem::Remove(Animator& a) {
    if (a._slot < 0) return;
    // Keep the order (it decides whose events come first): leave a hole while ticking.
    _animators[std::size_t(a._slot)] = nullptr;
    a._slot = -1;
    if (!_ticking) {
        std::size_t out = 0;
        for (Animator* x : _animators) {
            if (!x) continue;
            x->_slot = int(out);
            _animators[out++] = x;
        }
        _animators.resize(out);
    }
}

void AnimationSystem::OnAfterUpdate() {
    float dt = Time::DeltaTime();
    _ticking = true;
    // The count is taken once, so an animator added during this loop gets its first tick next
    // frame.
    const std::size_t n = _animators.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Animator* a = _animators[i]) a->Tick(dt);
    }
    _ticking = false;
    // Closes the holes left by removals during the loop: in [A, null, C], C moves from slot 2 to
    // 1.
    std::size_t out = 0;
    for (Animator* x : _animators) {
        if (!x) continue;
        x->_slot = int(out);
        _animators[out++] = x;
    }
    _animators.resize(out);
}

}  // namespace platform
