/*
 * Turns calls on a tween handle into reads and writes of the slot it names. Each method looks the
 * handle up afresh, so a stale, killed or default handle finds no slot and the call does nothing
 * or returns a neutral value. Controls go through the manager, which moves the tween and runs its
 * callbacks, while settings are written straight into the slot. Settings that shape the timeline
 * are refused once the slot is locked, which happens on its first advance or when it joins a
 * sequence.
 */
#include "platform/tween/Tween.h"

#include <limits>

#include "platform/core/Object.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenSlot.h"

namespace platform {

using tween_detail::NoIndex;
using tween_detail::SlotKind;
using tween_detail::TweenSlot;

bool TweenHandle::IsActive() const {
    const auto r = TweenManager::Lookup(*this);
    return static_cast<bool>(r);
}

bool TweenHandle::IsPlaying() const {
    const auto r = TweenManager::Lookup(*this);
    // A tween waiting out its delay counts as playing. The second test matters for nested tweens,
    // which keep `playing` set when they complete.
    return r && r.slot->playing && !r.slot->complete;
}

bool TweenHandle::IsComplete() const {
    const auto r = TweenManager::Lookup(*this);
    return r && r.slot->complete;
}

float TweenHandle::Duration(bool includeLoops) const {
    const auto r = TweenManager::Lookup(*this);
    if (!r) return 0.0f;
    // Before a speed-based tween has captured its start, this field still holds the speed it was
    // given.
    if (!includeLoops) return static_cast<float>(r.slot->duration);
    if (r.slot->loops < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(r.slot->FullDuration());
}

float TweenHandle::Elapsed(bool includeLoops) const {
    const auto r = TweenManager::Lookup(*this);
    if (!r) return 0.0f;
    const TweenSlot& s = *r.slot;
    if (includeLoops) return static_cast<float>(s.position);
    // At the end the subtraction below would give 0: three loops of 2 s leave 6 - 2 * 3.
    if (s.complete) return static_cast<float>(s.duration);
    // With a 2 s loop, position 5 and two loops done, this gives 1.
    return static_cast<float>(s.position - s.duration * static_cast<double>(s.completedLoops));
}

int TweenHandle::CompletedLoops() const {
    const auto r = TweenManager::Lookup(*this);
    return r ? r.slot->completedLoops : 0;
}

void TweenHandle::Play() {
    const auto r = TweenManager::Lookup(*this);
    if (r) r.manager->PlaySlot(_index);
}

void TweenHandle::Pause() {
    const auto r = TweenManager::Lookup(*this);
    if (r) r.manager->PauseSlot(_index);
}

void TweenHandle::Restart(bool includeDelay) {
    const auto r = TweenManager::Lookup(*this);
    // The last argument chooses between playing on and, as in Rewind, staying paused.
    if (r) r.manager->RestartSlot(_index, includeDelay, true);
}

void TweenHandle::Rewind(bool includeDelay) {
    const auto r = TweenManager::Lookup(*this);
    if (r) r.manager->RestartSlot(_index, includeDelay, false);
}

void TweenHandle::Complete() {
    const auto r = TweenManager::Lookup(*this);
    if (r) r.manager->CompleteSlot(_index);
}

void TweenHandle::Kill(bool complete) {
    const auto r = TweenManager::Lookup(*this);
    if (r) r.manager->KillSlot(_index, complete);
}

void TweenHandle::ApplyEase(Ease ease) {
    const auto r = TweenManager::Lookup(*this);
    if (!r) return;
    if (ease == Ease::Unset) ease = r.slot->kind == SlotKind::Sequence ? Ease::Linear : r.manager->DefaultEase();
    r.slot->ease = ease;
}

void TweenHandle::ApplyDelay(float seconds) {
    const auto r = TweenManager::Lookup(*this);
    // A NaN or negative delay fails the comparison below and becomes 0.
    if (!r || r.slot->locked) return;
    r.slot->delay = seconds > 0.0f ? seconds : 0.0f;
}

void TweenHandle::ApplyLoops(int loops, LoopType loopType) {
    const auto r = TweenManager::Lookup(*this);
    if (!r || r.slot->locked) return;
    // Any negative count is stored as -1, the endless mark, and 0 becomes a single play.
    r.slot->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    r.slot->loopType = loopType;
}

void TweenHandle::ApplyAutoKill(bool autoKill) {
    const auto r = TweenManager::Lookup(*this);
    if (r) r.slot->autoKill = autoKill;
}

void TweenHandle::ApplySpeedBased(bool speedBased) {
    const auto r = TweenManager::Lookup(*this);
    // Only value tweens have a distance from which a speed can yield a duration.
    if (!r || r.slot->locked || r.slot->kind != SlotKind::Value) return;
    r.slot->speedBased = speedBased;
}

void TweenHandle::ApplyRelative(bool relative) {
    const auto r = TweenManager::Lookup(*this);
    // Once the start is captured the end value has been worked out from it, so the flag would come
    // too late.
    if (!r || r.slot->locked || r.slot->valuesCaptured) return;
    r.slot->relative = relative;
}

void TweenHandle::ApplyUpdate(UpdateType type, bool ignoreTimeScale) {
    const auto r = TweenManager::Lookup(*this);
    // A nested tween is moved by its sequence and skipped by the manager's own passes, so these
    // settings would mean nothing there.
    if (!r || r.slot->parent != NoIndex) return;
    r.slot->updateType = type;
    r.slot->ignoreTimeScale = ignoreTimeScale;
}

void TweenHandle::ApplyTarget(const void* target) {
    const auto r = TweenManager::Lookup(*this);
    if (r) r.slot->target = target;
}

void TweenHandle::ApplyLink(std::function<bool()> isAlive) {
    const auto r = TweenManager::Lookup(*this);
    if (!r) return;
    // The two kinds of link replace each other, so the last one set is the one in force.
    r.slot->link = std::move(isAlive);
    r.slot->linkOwner.reset();
    r.slot->linkedToOwner = false;
}

void TweenHandle::ApplyLink(const Object& owner) {
    const auto r = TweenManager::Lookup(*this);
    if (!r) return;
    r.slot->link = nullptr;
    r.slot->linkOwner = owner.GetLifeToken();
    // Kept apart from the token so that an owner without a token counts as dead rather than as no
    // link.
    r.slot->linkedToOwner = true;
}

// One callback is kept for each kind, and a later one replaces it. A delayed call keeps its
// function as the Complete callback, so setting OnComplete on it replaces the call.
void TweenHandle::ApplyCallback(CallbackKind kind, std::function<void()> callback) {
    const auto r = TweenManager::Lookup(*this);
    if (!r) return;
    switch (kind) {
    case CallbackKind::Start: r.slot->onStart = std::move(callback); break;
    case CallbackKind::Update: r.slot->onUpdate = std::move(callback); break;
    case CallbackKind::StepComplete: r.slot->onStepComplete = std::move(callback); break;
    case CallbackKind::Complete: r.slot->onComplete = std::move(callback); break;
    case CallbackKind::Kill: r.slot->onKill = std::move(callback); break;
    }
}

// A null `start` or `end` leaves that value as it is. The handle is returned even when it is dead,
// so chains keep working.
template <class T>
Tween& Tween::Change(const T* start, const T* end, float newDuration, bool snapStart) {
    const auto r = TweenManager::Lookup(*this);
    if (r) r.manager->ChangeValues<T>(_index, start, end, newDuration, snapStart);
    return *this;
}

#define GOBBLE_TWEEN_CHANGE_OVERLOADS(T)                                                         \
    Tween& Tween::ChangeEndValue(T endValue, float newDuration, bool snapStartValue) {           \
        return Change<T>(nullptr, &endValue, newDuration, snapStartValue);                      \
    }                                                                                            \
    Tween& Tween::ChangeStartValue(T startValue, float newDuration) {                            \
        return Change<T>(&startValue, nullptr, newDuration, false);                             \
    }                                                                                            \
    Tween& Tween::ChangeValues(T startValue, T endValue, float newDuration) {                    \
        return Change<T>(&startValue, &endValue, newDuration, false);                           \
    }

// Each type listed here needs a matching instantiation of TweenManager::ChangeValues at the end of
// TweenManager.cpp, or the program does not link.
GOBBLE_TWEEN_CHANGE_OVERLOADS(float)
GOBBLE_TWEEN_CHANGE_OVERLOADS(glm::vec2)
GOBBLE_TWEEN_CHANGE_OVERLOADS(glm::vec3)
GOBBLE_TWEEN_CHANGE_OVERLOADS(glm::vec4)
GOBBLE_TWEEN_CHANGE_OVERLOADS(glm::quat)
GOBBLE_TWEEN_CHANGE_OVERLOADS(Color)

#undef GOBBLE_TWEEN_CHANGE_OVERLOADS

}  // namespace platform
