#pragma once
#include <vector>

#include "platform/core/EngineSystem.h"

namespace platform {

class Animator;

// Advances every enabled Animator once per frame, after LateUpdate, in the
// order they were enabled.
class AnimationSystem final : public EngineSystem {
public:
    static AnimationSystem& Get();
    void OnAfterUpdate() override;

    void Add(Animator& a);
    void Remove(Animator& a);
    std::size_t Count() const { return _animators.size(); }

private:
    std::vector<Animator*> _animators;
    bool _ticking = false;
};

}  // namespace platform
