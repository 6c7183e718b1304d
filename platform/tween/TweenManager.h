#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Color.h"
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/Ease.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTypes.h"

namespace platform {

namespace tween_detail {
struct TweenSlot;
struct SequenceEntry;
}

// Owns and runs every tween and sequence. The engine owns one, makes it
// current (for the Tweens facade) and calls Update once per frame in the
// tween phase, after routines and before LateUpdate; tests make their own.
//
// Timing contract: a tween created outside Update starts advancing on the next
// Update, by that Update's whole step; one created from a callback during
// Update waits for the following Update. Time left over when a delay or a loop
// ends carries into what follows, so a 0.5 s delay then a 1 s tween completes
// after exactly 1.5 s of steps, on whichever frame reaches it.
//
// Callbacks run inside Update (or inside the control call that caused them) on
// the main thread. They may create, kill, restart and change any tween,
// including their own; changes to the set of running tweens are applied after
// the current pass. A callback may not replace itself (set the same callback
// slot of its own tween) while it runs.
//
// Storage is pooled: slots and their bookkeeping are reused, so a steady state
// of running tweens allocates nothing per frame.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager the Tweens facade uses: the one set here (tests, tools), else
    // the current engine's TweenSystem, added at the first call.
    static void SetCurrent(TweenManager* manager);
    static TweenManager* Current();

    // Advances normal tweens: scaled ones by `deltaTime`, those with
    // SetUpdate(true) by `unscaledDeltaTime`. Called once per frame.
    void Update(float deltaTime, float unscaledDeltaTime);
    // Advances only tweens set to UpdateType::Manual, in the same way.
    void ManualUpdate(float deltaTime, float unscaledDeltaTime);

    // Tweens of a value reached through a getter and a setter. The start value
    // is read when the tween starts (after its delay), not when it is made.
    Tween To(TweenGetter<float> getter, TweenSetter<float> setter, float endValue, float duration);
    Tween To(TweenGetter<glm::vec2> getter, TweenSetter<glm::vec2> setter, glm::vec2 endValue, float duration);
    Tween To(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, glm::vec3 endValue, float duration);
    Tween To(TweenGetter<glm::vec4> getter, TweenSetter<glm::vec4> setter, glm::vec4 endValue, float duration);
    // Rotations take the shorter way (spherical interpolation).
    Tween To(TweenGetter<glm::quat> getter, TweenSetter<glm::quat> setter, glm::quat endValue, float duration);

    // Colours blend per channel, alpha included.
    Tween To(TweenGetter<Color> getter, TweenSetter<Color> setter, Color endValue, float duration);

    // Types `endValue` into a text, from its current text, character by
    // character; see TextReveal for rich text and scrambling.
    Tween ToText(std::function<std::string()> getter, std::function<void(const std::string&)> setter,
                 std::string endValue, float duration, bool richTextEnabled = true,
                 ScrambleMode scrambleMode = ScrambleMode::None, std::string scrambleChars = {});

    // A float from `from` to `to` handed to `onValue` at every step; nothing is read.
    Tween Virtual(float from, float to, float duration, std::function<void(float)> onValue);

    // Calls `callback` once, `delaySeconds` from now. Delayed calls run on
    // unscaled time unless asked otherwise, so a paused game (time scale 0)
    // does not hold them back.
    Tween DelayedCall(float delaySeconds, std::function<void()> callback, bool ignoreTimeScale = true);

    Sequence CreateSequence();

    // Operations on every top-level tween whose target is `target` (tweens
    // inside sequences belong to their sequence). Each returns how many it reached.
    int Kill(const void* target, bool complete = false);
    int Complete(const void* target);
    int Pause(const void* target);
    int Play(const void* target);
    bool IsTweening(const void* target) const;

    // Kills every tween; OnKill callbacks run, OnComplete ones only when `complete`.
    void KillAll(bool complete = false);

    // Top-level tweens and sequences alive (playing, paused or complete but kept).
    std::size_t ActiveCount() const;

    // Easing given to new tweens that name none. Starts as OutQuad; sequences
    // always start Linear.
    void SetDefaultEase(Ease ease) { _defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }
    Ease DefaultEase() const { return _defaultEase; }

    // Grows the pool ahead of time so that making this many tweens allocates
    // no bookkeeping.
    void Reserve(std::size_t tweenCount);

private:
    // Calls fn(slot index) for every top-level tween of `target`, running or pending.
    template <class Fn>
    int ForEachRootTween(const void* target, Fn&& fn);
    friend class TweenHandle;
    friend class Tween;
    friend class Sequence;
    struct Chunk;
    struct ActiveEntry {
        std::uint32_t index;
        std::uint32_t generation;
    };

    static TweenManager* FromSerial(std::uint32_t serial);
    // The manager and slot behind a handle; both empty once the tween is gone.
    struct HandleRef {
        TweenManager* manager = nullptr;
        tween_detail::TweenSlot* slot = nullptr;
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
        explicit operator bool() const { return slot != nullptr; }
    };
    static HandleRef Lookup(const TweenHandle& handle);

    tween_detail::TweenSlot& SlotAt(std::uint32_t index);
    const tween_detail::TweenSlot& SlotAt(std::uint32_t index) const;
    tween_detail::TweenSlot* Resolve(std::uint32_t index, std::uint32_t generation);
    const tween_detail::TweenSlot* Resolve(std::uint32_t index, std::uint32_t generation) const;
    std::uint32_t Allocate();
    Tween MakeHandle(std::uint32_t index) const;
    void AddRoot(std::uint32_t index);
    template <class T, class Getter, class Setter>
    Tween MakeValueTween(Getter getter, Setter setter, const T& endValue, float duration);

    void Advance(UpdateType type, float deltaTime, float unscaledDeltaTime);
    void AdvanceRoot(std::uint32_t index, double dt);
    bool Startup(std::uint32_t index);
    void CaptureStart(tween_detail::TweenSlot& slot);
    void ResolveDuration(tween_detail::TweenSlot& slot);
    // Puts a tween at `position` and, when `fireCallbacks`, runs its update,
    // loop and completion callbacks. Returns false when a callback killed it
    // or moved it elsewhere, so the caller must stop touching it.
    bool GotoPosition(std::uint32_t index, double position, bool fireCallbacks);
    void ApplyValue(tween_detail::TweenSlot& slot, int loopIndex, float loopProgress);
    bool GotoSequence(std::uint32_t index, int loopIndex, float loopProgress, bool fireCallbacks);
    bool MoveTimeline(std::uint32_t index, double from, double to, bool fireCallbacks);
    bool GotoNested(std::uint32_t childIndex, double local, bool fireCallbacks);

    void PlaySlot(std::uint32_t index);
    void PauseSlot(std::uint32_t index);
    void RestartSlot(std::uint32_t index, bool includeDelay, bool play);
    void CompleteSlot(std::uint32_t index);
    void KillSlot(std::uint32_t index, bool complete);
    void KillNested(std::uint32_t index);
    void Release(std::uint32_t index);
    void Compact();

    // Sequence building.
    void AddToSequence(std::uint32_t sequence, std::uint32_t child, std::uint32_t childGeneration, double atTime,
                       bool advanceEnd);
    void AddCallbackToSequence(std::uint32_t sequence, double atTime, std::function<void()> callback);
    void AddInterval(std::uint32_t sequence, float seconds, bool prepend);
    void InsertEntry(tween_detail::TweenSlot& sequence, tween_detail::SequenceEntry entry);

    template <class T>
    void ChangeValues(std::uint32_t index, const T* start, const T* end, float newDuration, bool snapStart);

    std::uint32_t _serial = 0;
    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::uint32_t _slotCount = 0;
    std::vector<std::uint32_t> _free;
    // Emptied entry lists of released sequences, kept for their room.
    std::vector<std::vector<tween_detail::SequenceEntry>> _spareEntries;
    std::vector<ActiveEntry> _active;
    std::vector<ActiveEntry> _pending;  // made while Update runs
    std::vector<std::uint32_t> _graveyard;  // killed, released after the pass
    bool _updating = false;
    Ease _defaultEase = Ease::OutQuad;
};

}  // namespace platform
