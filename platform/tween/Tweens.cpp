/*
 * Passes game-code tween calls on to whichever manager TweenManager::Current() returns at that
 * moment. The pointer is fetched again in each call and never stored, so a change of manager takes
 * effect with the next call. Callables and strings arrive by value and are moved on. Handles come
 * back from the manager unchanged.
 */
#include "platform/tween/Tweens.h"

namespace platform {

// The getter and setter are moved from in the manager branch, so nothing after that line may use
// them. Without a manager they are destroyed on return and neither one runs.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    TweenManager* m = TweenManager::Current();
    return m ? m->To(std::move(getter), std::move(setter), endValue, duration) : Tween{};
}

Tween Tweens::To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 endValue,
                 float duration) {
    TweenManager* m = TweenManager::Current();
    return m ? m->To(std::move(getter), std::move(setter), endValue, duration) : Tween{};
}

Tween Tweens::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endValue,
                 float duration) {
    TweenManager* m = TweenManager::Current();
    return m ? m->To(std::move(getter), std::move(setter), endValue, duration) : Tween{};
}

Tween Tweens::To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 endValue,
                 float duration) {
    TweenManager* m = TweenManager::Current();
    return m ? m->To(std::move(getter), std::move(setter), endValue, duration) : Tween{};
}

Tween Tweens::To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter, glm::quat endValue,
                 float duration) {
    TweenManager* m = TweenManager::Current();
    return m ? m->To(std::move(getter), std::move(setter), endValue, duration) : Tween{};
}

Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    TweenManager* m = TweenManager::Current();
    return m ? m->To(std::move(getter), std::move(setter), endValue, duration) : Tween{};
}

// The end text and the scramble characters are moved along with the callbacks; the other arguments
// are passed on as they are.
Tween Tweens::ToText(std::function<std::string()> getter, std::function<void(const std::string&)> setter,
                     std::string endValue, float duration, bool richTextEnabled, ScrambleMode scrambleMode,
                     std::string scrambleChars) {
    TweenManager* m = TweenManager::Current();
    return m ? m->ToText(std::move(getter), std::move(setter), std::move(endValue), duration, richTextEnabled,
                         scrambleMode, std::move(scrambleChars))
             : Tween{};
}

Tween Tweens::Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Virtual(from, to, duration, std::move(onValue)) : Tween{};
}

// Without a manager the callback is dropped and never runs, so work that must happen cannot depend
// on it alone.
Tween Tweens::DelayedCall(float delaySeconds, std::function<void()> callback, bool ignoreTimeScale) {
    TweenManager* m = TweenManager::Current();
    return m ? m->DelayedCall(delaySeconds, std::move(callback), ignoreTimeScale) : Tween{};
}

// The return type needs its namespace: inside the class, plain Sequence names this method and
// hides the type.
platform::Sequence Tweens::Sequence() {
    TweenManager* m = TweenManager::Current();
    return m ? m->CreateSequence() : platform::Sequence{};
}

// A result of 0 may also mean that there was no manager to ask.
int Tweens::Kill(const void* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Kill(target, complete) : 0;
}

int Tweens::Complete(const void* target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Complete(target) : 0;
}

// The && stops at a null manager, before the call through it.
bool Tweens::IsTweening(const void* target) {
    TweenManager* m = TweenManager::Current();
    return m && m->IsTweening(target);
}

void Tweens::KillAll(bool complete) {
    if (TweenManager* m = TweenManager::Current()) m->KillAll(complete);
}

// Both steps go through unscaled and unchecked; the caller works out each one.
void Tweens::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    if (TweenManager* m = TweenManager::Current()) m->ManualUpdate(deltaTime, unscaledDeltaTime);
}

}  // namespace platform
