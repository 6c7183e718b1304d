#pragma once

#include <functional>

#include "platform/tween/Tween.h"

namespace platform {

// A timeline of tweens, intervals and callbacks that plays as one tween: it
// can be delayed, eased (Linear by default), looped, paused and killed. A
// tween put into a sequence belongs to it: it starts (reads its start value)
// when the timeline first reaches it, plays by the timeline's clock, and dies
// with the sequence. A nested tween's endless loops count as one loop.
//
// Build a sequence right after creating it, before it first updates; later
// additions are ignored. A tween that has already started, or already sits in
// a sequence, cannot be added.
class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    // At the start time of the last thing added (tween, interval or callback).
    Sequence& Join(const TweenHandle& tween);
    // At `atTime` seconds; the timeline grows to fit.
    Sequence& Insert(float atTime, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    // A sequence can be kept wherever a tween handle is expected.
    operator Tween() const { return Tween(_serial, _index, _generation); }

private:
    friend class TweenManager;
    Sequence(std::uint32_t serial, std::uint32_t index, std::uint32_t generation)
        : TweenSettings<Sequence>(serial, index, generation) {}
};

}  // namespace platform
