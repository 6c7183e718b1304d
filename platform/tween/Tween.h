#pragma once

#include <cstdint>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Color.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

namespace platform {

class Object;
class TweenManager;

// A handle to a tween or a sequence in a TweenManager: an id with a
// generation, never a pointer. Once the tween is killed (by a call, by
// completing with auto-kill on, or by its manager going away) the handle tests
// as inactive and every call on it does nothing, even after its slot is reused.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Active, not paused and not complete.
    bool IsPlaying() const;
    // Reached its end (only observable with auto-kill off, or from OnComplete).
    bool IsComplete() const;
    // Length without the delay; with loops unless asked otherwise (infinity
    // for endless loops). Speed-based tweens know it once they have started.
    float Duration(bool includeLoops = true) const;
    // Time played, without the delay.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    // Controls. Tweens inside a sequence follow their sequence and ignore these
    // (except Kill, which drops them from it).
    void Play();
    void Pause();
    // Back to the start values and playing from the start (after the delay,
    // unless `includeDelay` is false). OnStart runs again.
    void Restart(bool includeDelay = true);
    // Back to the start values, paused.
    void Rewind(bool includeDelay = true);
    // Jumps to the end and runs the completion callbacks; endless loops cannot
    // complete, so it does nothing to them.
    void Complete();
    // Stops the tween for good; with `complete`, first jumps to its end.
    // Values stay where they are otherwise.
    void Kill(bool complete = false);

    bool operator==(const TweenHandle& other) const = default;

protected:
    friend class TweenManager;
    TweenHandle(std::uint32_t serial, std::uint32_t index, std::uint32_t generation)
        : _serial(serial), _index(index), _generation(generation) {}

    void ApplyEase(Ease ease);
    void ApplyDelay(float seconds);
    void ApplyLoops(int loops, LoopType loopType);
    void ApplyAutoKill(bool autoKill);
    void ApplySpeedBased(bool speedBased);
    void ApplyRelative(bool relative);
    void ApplyUpdate(UpdateType type, bool ignoreTimeScale);
    void ApplyTarget(const void* target);
    void ApplyLink(std::function<bool()> isAlive);
    void ApplyLink(const Object& owner);
    enum class CallbackKind { Start, Update, StepComplete, Complete, Kill };
    void ApplyCallback(CallbackKind kind, std::function<void()> callback);

    std::uint32_t _serial = 0;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

// Chainable settings shared by tweens and sequences. Timing settings (delay,
// loops, speed based, relative, update type) are fixed once the tween has been
// advanced or put into a sequence; later calls to them are ignored.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    TweenSettings() = default;

    Self& SetEase(Ease ease) { ApplyEase(ease); return self(); }
    Self& SetDelay(float seconds) { ApplyDelay(seconds); return self(); }
    // `loops` plays in all; -1 loops for ever.
    Self& SetLoops(int loops, LoopType loopType = LoopType::Restart) { ApplyLoops(loops, loopType); return self(); }
    // Off: the completed tween stays alive, to be restarted or changed.
    Self& SetAutoKill(bool autoKill) { ApplyAutoKill(autoKill); return self(); }
    // The duration becomes a speed: units of change per second (degrees for
    // rotations). Ignored inside sequences.
    Self& SetSpeedBased(bool speedBased = true) { ApplySpeedBased(speedBased); return self(); }
    // The end value becomes an offset from the start value.
    Self& SetRelative(bool relative = true) { ApplyRelative(relative); return self(); }
    // true: advance on unscaled time, ignoring the time scale.
    Self& SetUpdate(bool ignoreTimeScale) { ApplyUpdate(UpdateType::Normal, ignoreTimeScale); return self(); }
    Self& SetUpdate(UpdateType type, bool ignoreTimeScale = false) { ApplyUpdate(type, ignoreTimeScale); return self(); }
    // The object the tween animates, for the manager's operations by target.
    Self& SetTarget(const void* target) { ApplyTarget(target); return self(); }
    // Checked before every step: once it returns false the tween is killed
    // (OnKill runs, OnComplete does not) without touching its value again.
    Self& SetLink(std::function<bool()> isAlive) { ApplyLink(std::move(isAlive)); return self(); }
    // The same, tied to a scene object or component: once it is destroyed the
    // tween stops. Components that tween their own fields link to themselves.
    Self& SetLink(const Object& owner) { ApplyLink(owner); return self(); }

    // After the delay, when the tween first moves (and again after Restart).
    Self& OnStart(std::function<void()> fn) { ApplyCallback(CallbackKind::Start, std::move(fn)); return self(); }
    // After every step, once the value is written.
    Self& OnUpdate(std::function<void()> fn) { ApplyCallback(CallbackKind::Update, std::move(fn)); return self(); }
    // At the end of every loop, the last one included.
    Self& OnStepComplete(std::function<void()> fn) { ApplyCallback(CallbackKind::StepComplete, std::move(fn)); return self(); }
    // Once, at the end of the last loop.
    Self& OnComplete(std::function<void()> fn) { ApplyCallback(CallbackKind::Complete, std::move(fn)); return self(); }
    // When the tween is killed, by a call or by auto-kill after completing.
    Self& OnKill(std::function<void()> fn) { ApplyCallback(CallbackKind::Kill, std::move(fn)); return self(); }

protected:
    TweenSettings(std::uint32_t serial, std::uint32_t index, std::uint32_t generation)
        : TweenHandle(serial, index, generation) {}

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenSettings<Tween> {
public:
    Tween() = default;

    // New values, then a restart from the beginning (playing). A negative
    // `newDuration` keeps the length (or speed, when speed based). The value
    // type must be the tween's own; other calls are ignored.
    // ChangeEndValue keeps the start value unless `snapStartValue`, which reads
    // it again now.
    Tween& ChangeEndValue(float endValue, float newDuration = -1.0f, bool snapStartValue = false);
    Tween& ChangeEndValue(glm::vec2 endValue, float newDuration = -1.0f, bool snapStartValue = false);
    Tween& ChangeEndValue(glm::vec3 endValue, float newDuration = -1.0f, bool snapStartValue = false);
    Tween& ChangeEndValue(glm::vec4 endValue, float newDuration = -1.0f, bool snapStartValue = false);
    Tween& ChangeEndValue(glm::quat endValue, float newDuration = -1.0f, bool snapStartValue = false);
    Tween& ChangeEndValue(Color endValue, float newDuration = -1.0f, bool snapStartValue = false);
    Tween& ChangeStartValue(float startValue, float newDuration = -1.0f);
    Tween& ChangeStartValue(glm::vec2 startValue, float newDuration = -1.0f);
    Tween& ChangeStartValue(glm::vec3 startValue, float newDuration = -1.0f);
    Tween& ChangeStartValue(glm::vec4 startValue, float newDuration = -1.0f);
    Tween& ChangeStartValue(glm::quat startValue, float newDuration = -1.0f);
    Tween& ChangeStartValue(Color startValue, float newDuration = -1.0f);
    Tween& ChangeValues(float startValue, float endValue, float newDuration = -1.0f);
    Tween& ChangeValues(glm::vec2 startValue, glm::vec2 endValue, float newDuration = -1.0f);
    Tween& ChangeValues(glm::vec3 startValue, glm::vec3 endValue, float newDuration = -1.0f);
    Tween& ChangeValues(glm::vec4 startValue, glm::vec4 endValue, float newDuration = -1.0f);
    Tween& ChangeValues(glm::quat startValue, glm::quat endValue, float newDuration = -1.0f);
    Tween& ChangeValues(Color startValue, Color endValue, float newDuration = -1.0f);

private:
    friend class TweenManager;
    friend class Sequence;
    Tween(std::uint32_t serial, std::uint32_t index, std::uint32_t generation)
        : TweenSettings<Tween>(serial, index, generation) {}

    template <class T>
    Tween& Change(const T* start, const T* end, float newDuration, bool snapStart);
};

}  // namespace platform
