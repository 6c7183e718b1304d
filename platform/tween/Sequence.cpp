/*
 * Translates the builder calls into edits of a timeline held by the TweenManager. A call resolves
 * its handles afresh and does nothing if that fails, yet returns the sequence so that a chain can
 * go on. The tween-adding methods differ mainly in the start time they pass along.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenSlot.h"

namespace platform {

Sequence& Sequence::Append(const TweenHandle& tween) {
    const auto r = TweenManager::Lookup(*this);
    const auto child = TweenManager::Lookup(tween);
    // Both handles must belong to one manager, because the child is passed on as a slot index and
    // generation.
    if (r && child && child.manager == r.manager) {
        r.manager->AddToSequence(_index, child.index, child.generation, r.slot->duration, true);
    }
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    const auto r = TweenManager::Lookup(*this);
    const auto child = TweenManager::Lookup(tween);
    if (r && child && child.manager == r.manager) {
        // Reuses the start of the last addition: if that began at 2 seconds, this tween does too.
        r.manager->AddToSequence(_index, child.index, child.generation, r.slot->lastAddedStart, false);
    }
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) {
    const auto r = TweenManager::Lookup(*this);
    const auto child = TweenManager::Lookup(tween);
    if (r && child && child.manager == r.manager) {
        r.manager->AddToSequence(_index, child.index, child.generation, atTime, false);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    const auto r = TweenManager::Lookup(*this);
    if (r) r.manager->AddInterval(_index, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    const auto r = TweenManager::Lookup(*this);
    if (r) r.manager->AddInterval(_index, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    const auto r = TweenManager::Lookup(*this);
    // The end is read now, so with 2 seconds built the callback is placed at 2.
    if (r) r.manager->AddCallbackToSequence(_index, r.slot->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    const auto r = TweenManager::Lookup(*this);
    if (r) r.manager->AddCallbackToSequence(_index, atTime, std::move(callback));
    return *this;
}

}  // namespace platform
