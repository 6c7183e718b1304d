/*
 * Keeps tweens, sequences and delayed calls in pooled slots and moves them forward on each update.
 * A pass takes each root tween through its link check, delay and start, then GotoPosition writes
 * the value or moves a sequence's timeline, which calls GotoPosition again for the children.
 * Accessors and callbacks may kill or restart the very tween being moved, so code that calls them
 * compares the slot's generation and epoch afterwards and stops if either changed. A kill only
 * marks the slot; Compact releases it after the pass, so references held further up the stack stay
 * valid.
 */
#include "platform/tween/TweenManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/tween/TextReveal.h"
#include "platform/tween/TweenSlot.h"

namespace platform {

using tween_detail::NoIndex;
using tween_detail::SequenceEntry;
using tween_detail::SlotKind;
using tween_detail::TextData;
using tween_detail::TimeEpsilon;
using tween_detail::TweenSlot;
using tween_detail::ValueData;
using tween_detail::ValueTraits;

namespace {

// An index splits into chunk and place within it: 300 is chunk 1 (300 >> 8), slot 44 (300 & 255).
// The size must stay a power of two for the mask to work.
constexpr std::uint32_t ChunkShift = 8;
constexpr std::uint32_t ChunkSize = 1u << ChunkShift;
constexpr std::uint32_t ChunkMask = ChunkSize - 1;

// Live managers by serial, so that a handle that outlives its manager (a
// component destroyed after the engine's tween runtime) finds nothing rather
// than freed memory. Fixed-size and trivially destructible on purpose.
struct RegistryEntry {
    // Serial 0 marks a free entry and is also what a default handle carries.
    std::uint32_t serial = 0;
    TweenManager* manager = nullptr;
};
// Initialised at compile time, so managers and handles can be used from other static constructors.
constinit std::array<RegistryEntry, 64> g_registry{};
constinit std::uint32_t g_nextSerial = 1;
constinit TweenManager* g_current = nullptr;

double NonNegative(double seconds) { return seconds > 0.0 ? seconds : 0.0; }  // NaN -> 0

// Lets the visitors below tell a typed value from text and from an empty slot.
template <class T>
struct IsValueData : std::false_type {};
template <class T>
struct IsValueData<ValueData<T>> : std::true_type {};

}  // namespace

// The vector holds pointers to chunks, so growing it never moves a slot. Code that holds a
// TweenSlot reference across a callback relies on this, as the callback may create tweens.
struct TweenManager::Chunk {
    std::array<TweenSlot, ChunkSize> slots;
};

// Takes the first free registry entry; with all 64 in use, construction throws.
TweenManager::TweenManager() {
    for (RegistryEntry& e : g_registry) {
        if (e.manager == nullptr) {
            _serial = g_nextSerial++;
            // After wrapping round, the counter skips 0, which stands for no manager.
            if (g_nextSerial == 0) g_nextSerial = 1;
            e = {_serial, this};
            return;
        }
    }
    throw std::length_error("TweenManager: too many managers alive at once");
}

TweenManager::~TweenManager() {
    // Callbacks do not run: what they would touch is being torn down too.
    for (RegistryEntry& e : g_registry) {
        // With its entry cleared, a handle that outlives this manager resolves to nothing.
        if (e.manager == this) e = {};
    }
    if (g_current == this) g_current = nullptr;
}

void TweenManager::SetCurrent(TweenManager* manager) { g_current = manager; }
TweenManager* TweenManager::Current() {
    // A manager set by hand takes precedence over the engine's own.
    if (g_current) return g_current;
    // The current engine's runtime, made at its first tween.
    if (!Engine::HasCurrent()) return nullptr;
    return &Engine::Current().GetOrAddSystem<TweenSystem>().Manager();
}

TweenManager* TweenManager::FromSerial(std::uint32_t serial) {
    // Without this test a default handle would be compared with free entries, whose serial is also
    // 0.
    if (serial == 0) return nullptr;
    // Spares the usual case a scan of the registry.
    if (g_current != nullptr && g_current->_serial == serial) return g_current;
    for (const RegistryEntry& e : g_registry) {
        if (e.serial == serial && e.manager != nullptr) return e.manager;
    }
    return nullptr;
}

// Handles reach their slots through here. The slot pointer is good for immediate use only and
// should not be stored.
TweenManager::HandleRef TweenManager::Lookup(const TweenHandle& handle) {
    HandleRef r;
    r.index = handle._index;
    r.generation = handle._generation;
    if (TweenManager* m = FromSerial(handle._serial)) {
        r.manager = m;
        r.slot = m->Resolve(handle._index, handle._generation);
    }
    return r;
}

// The index is not checked; callers pass one that Allocate has handed out.
TweenSlot& TweenManager::SlotAt(std::uint32_t index) {
    return _chunks[index >> ChunkShift]->slots[index & ChunkMask];
}
const TweenSlot& TweenManager::SlotAt(std::uint32_t index) const {
    return _chunks[index >> ChunkShift]->slots[index & ChunkMask];
}

// A killed slot is refused at once, though it is released later, and the generation refuses
// handles to an earlier tenant of the same slot.
TweenSlot* TweenManager::Resolve(std::uint32_t index, std::uint32_t generation) {
    if (index >= _slotCount) return nullptr;
    TweenSlot& s = SlotAt(index);
    return (s.alive && !s.killed && s.generation == generation) ? &s : nullptr;
}
const TweenSlot* TweenManager::Resolve(std::uint32_t index, std::uint32_t generation) const {
    if (index >= _slotCount) return nullptr;
    const TweenSlot& s = SlotAt(index);
    return (s.alive && !s.killed && s.generation == generation) ? &s : nullptr;
}

void TweenManager::Reserve(std::size_t tweenCount) {
    while (_chunks.size() * ChunkSize < tweenCount) _chunks.push_back(std::make_unique<Chunk>());
    // Chunks come whole, so asking for 300 tweens makes room for 512. The slots are not handed out
    // yet: `_slotCount` stays as it was.
    _free.reserve(tweenCount);
    _active.reserve(tweenCount);
    _pending.reserve(std::max<std::size_t>(64, tweenCount / 4));
    _graveyard.reserve(tweenCount);
    _spareEntries.reserve(std::max<std::size_t>(64, tweenCount / 4));
}

// Reuses the slot released last, else takes a new one. Only two flags are set, because Release has
// already put the other fields back to their defaults. The generation is left alone so that old
// handles stay stale.
std::uint32_t TweenManager::Allocate() {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        if (_slotCount == _chunks.size() * ChunkSize) {
            _chunks.push_back(std::make_unique<Chunk>());
            // Room for every slot to come back, taken with the slots: a release never grows the lists.
            _free.reserve(_chunks.size() * ChunkSize);
            _spareEntries.reserve(_chunks.size() * ChunkSize / 4);
        }
        // Counts slots ever handed out, not live ones; it never goes down.
        index = _slotCount++;
    }
    TweenSlot& s = SlotAt(index);
    s.alive = true;
    s.killed = false;
    return index;
}

Tween TweenManager::MakeHandle(std::uint32_t index) const { return Tween(_serial, index, SlotAt(index).generation); }

// The generation is stored with the index, so the entry goes stale by itself when the tween is
// killed.
void TweenManager::AddRoot(std::uint32_t index) {
    const ActiveEntry e{index, SlotAt(index).generation};
    if (_updating) {
        _pending.push_back(e);
    } else {
        _active.push_back(e);
    }
}

// The start value is not read here but on the first advance, after any delay, so the caller can
// still chain settings and the animated value can still change.
template <class T, class Getter, class Setter>
Tween TweenManager::MakeValueTween(Getter getter, Setter setter, const T& endValue, float duration) {
    const std::uint32_t index = Allocate();
    TweenSlot& s = SlotAt(index);
    s.kind = SlotKind::Value;
    s.ease = _defaultEase;
    // `durationInput` keeps what the caller gave, seconds or a speed; `duration` is the resolved
    // length and may be worked out again later.
    s.durationInput = static_cast<float>(NonNegative(duration));
    s.duration = s.durationInput;
    auto& v = s.value.emplace<ValueData<T>>();
    v.getter = std::move(getter);
    v.setter = std::move(setter);
    // The raw end value is kept apart from `end`, so a relative end can be recomputed from a new
    // start without adding the offset twice.
    v.endInput = endValue;
    v.end = endValue;
    AddRoot(index);
    return MakeHandle(index);
}

Tween TweenManager::To(TweenGetter<float> getter, TweenSetter<float> setter, float endValue, float duration) {
    return MakeValueTween<float>(std::move(getter), std::move(setter), endValue, duration);
}
Tween TweenManager::To(TweenGetter<glm::vec2> getter, TweenSetter<glm::vec2> setter, glm::vec2 endValue,
                       float duration) {
    return MakeValueTween<glm::vec2>(std::move(getter), std::move(setter), endValue, duration);
}
Tween TweenManager::To(TweenGetter<glm::vec3> getter, TweenSetter<glm::vec3> setter, glm::vec3 endValue,
                       float duration) {
    return MakeValueTween<glm::vec3>(std::move(getter), std::move(setter), endValue, duration);
}
Tween TweenManager::To(TweenGetter<glm::vec4> getter, TweenSetter<glm::vec4> setter, glm::vec4 endValue,
                       float duration) {
    return MakeValueTween<glm::vec4>(std::move(getter), std::move(setter), endValue, duration);
}
Tween TweenManager::To(TweenGetter<glm::quat> getter, TweenSetter<glm::quat> setter, glm::quat endValue,
                       float duration) {
    return MakeValueTween<glm::quat>(std::move(getter), std::move(setter), endValue, duration);
}

Tween TweenManager::To(TweenGetter<Color> getter, TweenSetter<Color> setter, Color endValue, float duration) {
    return MakeValueTween<Color>(std::move(getter), std::move(setter), endValue, duration);
}

Tween TweenManager::ToText(std::function<std::string()> getter, std::function<void(const std::string&)> setter,
                           std::string endValue, float duration, bool richTextEnabled, ScrambleMode scrambleMode,
                           std::string scrambleChars) {
    const std::uint32_t index = Allocate();
    TweenSlot& s = SlotAt(index);
    s.kind = SlotKind::Value;
    s.ease = _defaultEase;
    s.durationInput = static_cast<float>(NonNegative(duration));
    s.duration = s.durationInput;
    auto& t = *s.value.emplace<std::unique_ptr<TextData>>(std::make_unique<TextData>());
    t.getter = std::move(getter);
    t.setter = std::move(setter);
    t.end = std::move(endValue);
    t.richText = richTextEnabled;
    t.scrambleMode = scrambleMode;
    t.scrambleChars = std::move(scrambleChars);
    // Mixing in the slot index makes text tweens in different slots scramble differently.
    t.rng ^= index * 0x9E3779B9u;
    AddRoot(index);
    return MakeHandle(index);
}

Tween TweenManager::Virtual(float from, float to, float duration, std::function<void(float)> onValue) {
    Tween t = MakeValueTween<float>(std::function<float()>{}, std::move(onValue), to, duration);
    TweenSlot& s = SlotAt(t._index);
    std::get<ValueData<float>>(s.value).start = from;
    // The start is already known, so Startup must not try to capture one; there is no getter to
    // ask.
    s.valuesCaptured = true;
    return t;
}

// The wait is stored as the duration, not as a delay, and the function runs as the completion
// callback. A zero wait still fires in the next update that reaches it, not inside this call.
Tween TweenManager::DelayedCall(float delaySeconds, std::function<void()> callback, bool ignoreTimeScale) {
    const std::uint32_t index = Allocate();
    TweenSlot& s = SlotAt(index);
    s.kind = SlotKind::Callback;
    s.ease = Ease::Linear;
    s.durationInput = static_cast<float>(NonNegative(delaySeconds));
    s.duration = s.durationInput;
    s.ignoreTimeScale = ignoreTimeScale;
    s.onComplete = std::move(callback);
    AddRoot(index);
    return MakeHandle(index);
}

Sequence TweenManager::CreateSequence() {
    const std::uint32_t index = Allocate();
    TweenSlot& s = SlotAt(index);
    s.kind = SlotKind::Sequence;
    s.ease = Ease::Linear;
    s.valuesCaptured = true;  // a sequence's children read their own start values
    // Takes over the storage of a list left by a released sequence, so adding entries need not
    // allocate.
    if (s.entries.capacity() == 0 && !_spareEntries.empty()) {
        s.entries = std::move(_spareEntries.back());
        _spareEntries.pop_back();
    }
    AddRoot(index);
    return Sequence(_serial, index, s.generation);
}

// ---------------------------------------------------------------------------
// Per-frame advance

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    Advance(UpdateType::Normal, deltaTime, unscaledDeltaTime);
}

// A separate pass: tweens of one update type are not moved by the other.
void TweenManager::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    Advance(UpdateType::Manual, deltaTime, unscaledDeltaTime);
}

void TweenManager::Advance(UpdateType type, float deltaTime, float unscaledDeltaTime) {
    if (_updating) return;  // an update asked for from inside a callback would re-enter the pass
    _updating = true;
    const double scaled = NonNegative(deltaTime);
    const double unscaled = NonNegative(unscaledDeltaTime);
    // Only entries present when the pass begins are visited; tweens made by
    // callbacks wait in _pending, so the vector is not reallocated under us.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ActiveEntry e = _active[i];
        const TweenSlot& s = SlotAt(e.index);
        // Nested tweens may still have an entry from when they were created as roots; their
        // sequence moves them, so moving them here too would advance them twice.
        if (s.generation != e.generation || s.killed || s.parent != NoIndex || s.updateType != type) continue;
        AdvanceRoot(e.index, s.ignoreTimeScale ? unscaled : scaled);
    }
    _updating = false;
    // Slots are released only now, when no step holds a reference to one.
    Compact();
}

// Moves one root tween by `dt` seconds, first spending the time on its delay. A paused or
// completed tween returns before its link is looked at.
void TweenManager::AdvanceRoot(std::uint32_t index, double dt) {
    TweenSlot& s = SlotAt(index);
    if (!s.playing || s.complete) return;
    const std::uint32_t generation = s.generation;
    // The link function is outside code and may kill this tween itself, hence the generation tests
    // after it.
    if ((s.link && !s.link()) || (s.linkedToOwner && !(s.linkOwner && s.linkOwner->object))) {
        if (s.generation == generation) KillSlot(index, false);
        return;
    }
    if (s.generation != generation) return;
    // From here on the timing settings are refused, even while the delay is still running.
    s.locked = true;
    if (!s.delayDone) {
        s.delayElapsed += dt;
        // The tolerance keeps rounding in the summed steps from costing one more frame.
        if (s.delayElapsed < s.delay - TimeEpsilon) return;
        // Time beyond the delay is played, not dropped: a delay of 0.5 s passed at 0.58 s starts
        // the tween 0.08 s in.
        dt = NonNegative(s.delayElapsed - s.delay);
        s.delayDone = true;
    }
    if ((!s.valuesCaptured || !s.startFired) && !Startup(index)) return;
    GotoPosition(index, s.position + dt, true);
}

// Captures the start value once in the tween's life and runs OnStart once per play. Returns false
// when a getter or callback killed or restarted the tween; the caller must then leave it alone.
bool TweenManager::Startup(std::uint32_t index) {
    TweenSlot& s = SlotAt(index);
    const std::uint32_t generation = s.generation;
    // A kill changes both numbers, a restart only the epoch, so a tween that is still alive but
    // was sent back to its start is noticed too.
    const std::uint32_t epoch = s.epoch;
    if (!s.valuesCaptured) {
        CaptureStart(s);
        if (s.generation != generation || s.epoch != epoch) return false;
        s.valuesCaptured = true;
        ResolveDuration(s);
    }
    if (!s.startFired) {
        // Set before the call, so that completing the tween from inside OnStart does not run
        // OnStart again.
        s.startFired = true;
        if (s.onStart) {
            s.onStart();
            if (s.generation != generation || s.epoch != epoch) return false;
        }
    }
    return true;
}

// A relative end is worked out here, as it needs the start: an offset of 2 from a start of 3 ends
// at 5. For text only the start is read, and `relative` has no effect.
void TweenManager::CaptureStart(TweenSlot& slot) {
    const bool relative = slot.relative;
    std::visit(
        [relative](auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::unique_ptr<TextData>>) {
                if (v->getter) v->start = v->getter();
            } else if constexpr (IsValueData<V>::value) {
                using T = decltype(v.start);
                if (v.getter) v.start = v.getter();
                v.end = relative ? ValueTraits<T>::Relative(v.start, v.endInput) : v.endInput;
            }
        },
        slot.value);
}

// Must follow the capture of the start value, since a speed-based length depends on the distance
// from start to end.
void TweenManager::ResolveDuration(TweenSlot& slot) {
    if (slot.kind == SlotKind::Sequence) {
        // Built up entry by entry; nothing to resolve.
    } else if (slot.speedBased && slot.parent == NoIndex) {
        const float distance = std::visit(
            [](const auto& v) -> float {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::unique_ptr<TextData>>) {
                    // For text the distance is the number of visible characters, so the speed
                    // means characters per second.
                    return static_cast<float>(TextReveal::VisibleLength(v->end, v->richText));
                } else if constexpr (IsValueData<V>::value) {
                    using T = decltype(v.start);
                    return ValueTraits<T>::Distance(v.start, v.end);
                } else {
                    return 0.0f;
                }
            },
            slot.value);
        // A distance of 10 at speed 4 takes 2.5 s. A speed of 0 gives length 0, so the tween jumps
        // to its end.
        slot.duration = slot.durationInput > 0.0f ? static_cast<double>(distance) / slot.durationInput : 0.0;
    } else {
        slot.duration = slot.durationInput;
    }
    // An endless loop of nothing would complete a loop every step for ever.
    if (slot.loops < 0 && slot.duration <= TimeEpsilon) slot.loops = 1;
}

// Puts the tween at an absolute position counted over all its loops, forward or back. Returns
// false when the slot was killed or restarted on the way, including by auto-kill; the caller must
// then not go on with it.
bool TweenManager::GotoPosition(std::uint32_t index, double position, bool fireCallbacks) {
    TweenSlot& s = SlotAt(index);
    const std::uint32_t generation = s.generation;
    const std::uint32_t epoch = s.epoch;
    const bool finite = s.loops >= 0;
    const double full = s.FullDuration();
    double pos = NonNegative(position);
    // Snapping to the exact end makes the last written value the full end value, whatever rounding
    // the steps gathered.
    if (finite && pos >= full - TimeEpsilon) pos = full;
    const bool reachedEnd = finite && pos >= full;

    const int oldCompleted = s.completedLoops;
    int newCompleted = 0;
    int loopIndex = 0;
    float progress = 1.0f;
    if (reachedEnd) {
        newCompleted = s.loops;
        // The end belongs to the last loop, not to one after it: two yoyo loops end in loop 1,
        // which runs backward, and so finish at the start value.
        loopIndex = std::max(0, s.loops - 1);
    } else if (s.duration > TimeEpsilon) {
        // One division per step, and truncation for floor (never negative)
        // without a libm call: this runs for every tween every frame.
        const double perLoop = 1.0 / s.duration;
        // Position 5 with a 2 s loop gives 2.5: two loops done, progress 0.5. The cap keeps the
        // conversion to int in range after a huge step. The tolerance can count a loop as done
        // slightly early, which is why progress is clamped at 0.
        const double loopsDone = std::min((pos + TimeEpsilon) * perLoop, 2.0e9);
        const double done = static_cast<double>(static_cast<std::int64_t>(loopsDone));
        newCompleted = static_cast<int>(done);
        loopIndex = newCompleted;
        progress = static_cast<float>(std::clamp((pos - done * s.duration) * perLoop, 0.0, 1.0));
    }
    // Stored before any setter or callback runs, so that handles queried from inside them report
    // the new position.
    s.position = pos;
    s.completedLoops = newCompleted;
    // Moving back off the end reopens the tween, so a nested one can complete again on the next
    // loop.
    if (!reachedEnd) s.complete = false;

    if (s.kind == SlotKind::Value) {
        ApplyValue(s, loopIndex, progress);
    } else if (s.kind == SlotKind::Sequence) {
        if (!GotoSequence(index, loopIndex, progress, fireCallbacks)) return false;
    }
    // The setter is outside code and may have killed or restarted this tween.
    if (s.generation != generation || s.epoch != epoch) return false;

    const bool root = s.parent == NoIndex;
    // A silent move, used for rewinding, records the end but runs no callback and does not
    // auto-kill.
    if (!fireCallbacks) {
        if (reachedEnd) {
            s.complete = true;
            if (root) s.playing = false;
        }
        return true;
    }
    if (s.onUpdate) {
        s.onUpdate();
        if (s.generation != generation || s.epoch != epoch) return false;
    }
    // One call for each loop end crossed: going from 1 to 4 completed loops in one step makes
    // three. Moving backward makes none.
    for (int k = oldCompleted; k < newCompleted && s.onStepComplete; ++k) {
        s.onStepComplete();
        if (s.generation != generation || s.epoch != epoch) return false;
    }
    if (reachedEnd && !s.complete) {
        // Set before the callback, so OnComplete sees a completed tween and cannot be triggered
        // again from within itself.
        s.complete = true;
        if (root) s.playing = false;
        if (s.onComplete) {
            s.onComplete();
            if (s.generation != generation || s.epoch != epoch) return false;
        }
        // A nested tween must outlive its own completion, because a looping or rewinding sequence
        // plays it again.
        if (root && s.autoKill) {
            KillSlot(index, false);
            return false;
        }
    }
    return true;
}

void TweenManager::ApplyValue(TweenSlot& slot, int loopIndex, float loopProgress) {
    float t = loopProgress;
    // The flip comes before easing, so the way back retraces the same values in reverse.
    if (slot.loopType == LoopType::Yoyo && (loopIndex % 2) == 1) t = 1.0f - t;
    const float eased = EvaluateEase(slot.ease, t);
    // Loop 0 runs plainly from start to end and needs no shift.
    const bool incremental = slot.loopType == LoopType::Incremental && loopIndex > 0;
    std::visit(
        [&](auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::unique_ptr<TextData>>) {
                TextData& d = *v;
                if (!d.setter) return;
                TextReveal::Build(d.buffer, d.start, d.end, eased, d.richText, d.scrambleMode, d.scrambleChars, d.rng);
                d.setter(d.buffer);
            } else if constexpr (IsValueData<V>::value) {
                using T = decltype(v.start);
                if (!v.setter) return;
                if (incremental) {
                    const T a = ValueTraits<T>::Step(v.start, v.end, loopIndex);
                    // The end of one loop is computed just as the start of the next, so the value
                    // does not jump between loops.
                    const T b = ValueTraits<T>::Step(v.start, v.end, loopIndex + 1);
                    v.setter(ValueTraits<T>::Lerp(a, b, eased));
                } else {
                    v.setter(ValueTraits<T>::Lerp(v.start, v.end, eased));
                }
            }
        },
        slot.value);
}

// ---------------------------------------------------------------------------
// Sequences

bool TweenManager::GotoSequence(std::uint32_t index, int loopIndex, float loopProgress, bool fireCallbacks) {
    // Brings the sequence from its stored loop and timeline time to the given ones, playing
    // through loop ends in between so that children reach their end values and callbacks run.
    TweenSlot& s = SlotAt(index);
    const bool yoyo = s.loopType == LoopType::Yoyo;
    const double length = s.duration;
    // Converts a loop and its progress into timeline seconds. In a yoyo loop 1 of a 4 s linear
    // sequence, progress 0.25 is flipped to 0.75 and gives 3 s. The clamp holds easings that
    // overshoot within the timeline.
    auto timelineAt = [&](int loop, float progress) {
        float t = progress;
        if (yoyo && (loop % 2) == 1) t = 1.0f - t;
        return std::clamp(length * static_cast<double>(EvaluateEase(s.ease, t)), 0.0, length);
    };

    while (s.timelineLoop < loopIndex) {
        // Finish the current loop, then turn (yoyo) or jump back to the start.
        const bool backwardLeg = yoyo && (s.timelineLoop % 2) == 1;
        // Odd yoyo loops run from the end towards 0, so that is where they finish.
        const double legEnd = backwardLeg ? 0.0 : length;
        if (!MoveTimeline(index, s.timeline, legEnd, fireCallbacks)) return false;
        s.timeline = legEnd;
        ++s.timelineLoop;
        if (!yoyo) {
            // The jump back is silent: children return to their start values, but no callback runs
            // as it would for time played backward.
            if (!MoveTimeline(index, s.timeline, 0.0, false)) return false;
            s.timeline = 0.0;
            // Set after the move, which may clear it; it lets callbacks at time 0 fire again in
            // the new loop.
            s.timelineFresh = true;
        }
        // Loops crossed within one step need no simulating beyond the last
        // ones: every loop of the same parity starts alike.
        if (loopIndex - s.timelineLoop > 2) {
            // Heading for loop 10 from loop 1, 7 loops are skipped, leaving 8 and 9 to play. With
            // yoyo the skip is rounded down to 6, so that the direction stays right. Callbacks in
            // skipped loops do not run.
            int skip = loopIndex - s.timelineLoop - 2;
            if (yoyo) skip -= skip % 2;
            s.timelineLoop += skip;
        }
    }
    // Going back to an earlier loop is not replayed loop by loop; the timeline moves straight to
    // its target.
    if (s.timelineLoop > loopIndex) s.timelineLoop = loopIndex;

    const double target = timelineAt(loopIndex, loopProgress);
    if (!MoveTimeline(index, s.timeline, target, fireCallbacks)) return false;
    s.timeline = target;
    return true;
}

// Moves the timeline within one loop. Entries are visited by start time going forward and in
// reverse going back, so when several children write the same value, the earliest has the last
// word on a rewind. The caller stores the new time.
bool TweenManager::MoveTimeline(std::uint32_t index, double from, double to, bool fireCallbacks) {
    TweenSlot& s = SlotAt(index);
    const std::uint32_t generation = s.generation;
    const std::uint32_t epoch = s.epoch;
    const bool forward = to >= from;
    auto same = [&] { return s.generation == generation && s.epoch == epoch; };

    // Entries are fixed once the sequence plays, so indices stay valid even
    // while callbacks run.
    auto process = [&](std::size_t i) -> bool {
        SequenceEntry& e = s.entries[i];
        // An entry without a child holds a callback.
        if (e.child == NoIndex) {
            if (!fireCallbacks || !e.callback) return true;
            const double c = e.start;
            // The starting time is left out, because the move that arrived there already fired it:
            // a callback at 1.0 fires on 0.5 to 1.0 but not on 1.0 to 1.5. A fresh timeline has no
            // earlier move, so there it is included.
            const bool hit = forward ? ((from < c && c <= to) || (s.timelineFresh && c == from))
                                     : (to <= c && c < from);
            if (hit) {
                e.callback();
                return same();
            }
            return true;
        }
        const TweenSlot& child = SlotAt(e.child);
        // A child killed on its own leaves its entry behind; the entry is passed over and the rest
        // of the timeline keeps its times.
        if (child.generation != e.childGeneration || child.killed) return true;
        // Without this, the clamp below would start the child at time 0 and make it read its start
        // value too early.
        if (e.local < 0.0 && to < e.start) return true;  // not reached yet
        // For a child at 2 s that lasts 3 s, timeline time 4 gives 2, and time 9 gives 3.
        const double local = std::clamp(to - e.start, 0.0, e.length);
        // A finished child is not written again at each step, so a later tween of the same value
        // is not overwritten.
        if (e.local == local) return true;
        e.local = local;
        // The result is not used: a child killed by its own callback does not stop the timeline.
        // Only a change to the sequence itself does.
        GotoNested(e.child, local, fireCallbacks);
        return same();
    };

    const std::size_t count = s.entries.size();
    if (forward) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!process(i)) return false;
        }
        // Cleared after the whole visit, since several callbacks may sit at the starting time.
        s.timelineFresh = false;
    } else {
        for (std::size_t i = count; i-- > 0;) {
            if (!process(i)) return false;
        }
    }
    return true;
}

// A child's own delay lies inside its entry: with a 1 s delay, local time 0.4 gives -0.6 and the
// child stays untouched. Once it has started, a negative position counts as 0, so a rewind puts
// its start value back.
bool TweenManager::GotoNested(std::uint32_t childIndex, double local, bool fireCallbacks) {
    TweenSlot& c = SlotAt(childIndex);
    const double pos = local - static_cast<double>(c.delay);
    if (pos < 0.0 && !c.valuesCaptured) return true;  // still inside its own delay
    if (!Startup(childIndex)) return false;
    return GotoPosition(childIndex, NonNegative(pos), fireCallbacks);
}

void TweenManager::InsertEntry(TweenSlot& sequence, SequenceEntry entry) {
    // Room for a few at once: the lists pass from sequence to sequence, and
    // one grown entry by entry would grow again in the next, longer one.
    if (sequence.entries.size() == sequence.entries.capacity())
        sequence.entries.reserve(std::max<std::size_t>(4, 2 * sequence.entries.capacity()));
    // Kept ordered by start time (stable), the order the timeline visits them.
    auto at = std::upper_bound(sequence.entries.begin(), sequence.entries.end(), entry.start,
                               [](double t, const SequenceEntry& e) { return t < e.start; });
    sequence.entries.insert(at, std::move(entry));
}

// Hands the child over to the sequence, which from then on moves it and kills it. A call that
// breaks a condition below changes nothing.
void TweenManager::AddToSequence(std::uint32_t sequence, std::uint32_t child, std::uint32_t childGeneration,
                                 double atTime, bool advanceEnd) {
    TweenSlot& s = SlotAt(sequence);
    TweenSlot* c = Resolve(child, childGeneration);
    if (s.kind != SlotKind::Sequence || s.locked || c == nullptr || child == sequence || c->parent != NoIndex ||
        c->locked) {
        return;
    }
    c->parent = sequence;
    // Locking fixes the child's length as recorded in the entry. It also bars additions to a
    // nested sequence, so two sequences cannot contain each other.
    c->locked = true;
    // The timeline needs a finite length, so an endless child plays once.
    if (c->loops < 0) c->loops = 1;
    // A speed needs the start value, which is not read until the timeline gets there, while the
    // length is needed now. The number given is taken as seconds instead.
    c->speedBased = false;
    if (c->kind != SlotKind::Sequence) c->duration = c->durationInput;
    SequenceEntry e;
    e.start = NonNegative(atTime);
    // Read only after the loops and duration above have been settled.
    e.length = c->NestedLength();
    e.child = child;
    e.childGeneration = childGeneration;
    s.lastAddedStart = e.start;
    // In a 5 s sequence, a 1 s tween put at 2 leaves the length at 5, while a 3 s tween put at 4
    // makes it 7.
    s.duration = advanceEnd ? e.start + e.length : std::max(s.duration, e.start + e.length);
    InsertEntry(s, std::move(e));
}

void TweenManager::AddCallbackToSequence(std::uint32_t sequence, double atTime, std::function<void()> callback) {
    TweenSlot& s = SlotAt(sequence);
    if (s.kind != SlotKind::Sequence || s.locked) {
        return;
    }
    SequenceEntry e;
    e.start = NonNegative(atTime);
    e.callback = std::move(callback);
    s.lastAddedStart = e.start;
    // A callback takes no time, but one placed past the end still stretches the timeline to reach
    // it.
    s.duration = std::max(s.duration, e.start);
    InsertEntry(s, std::move(e));
}

void TweenManager::AddInterval(std::uint32_t sequence, float seconds, bool prepend) {
    TweenSlot& s = SlotAt(sequence);
    if (s.kind != SlotKind::Sequence || s.locked) {
        return;
    }
    const double d = NonNegative(seconds);
    if (prepend) {
        // All entries shift by the same amount, so they stay sorted.
        for (SequenceEntry& e : s.entries) e.start += d;
        s.lastAddedStart = 0.0;
    } else {
        // An interval needs no entry, only a longer timeline. Its start is remembered so that a
        // following Join begins along with it.
        s.lastAddedStart = s.duration;
    }
    s.duration += d;
}

// ---------------------------------------------------------------------------
// Controls

void TweenManager::PlaySlot(std::uint32_t index) {
    TweenSlot& s = SlotAt(index);
    // A completed tween has nothing left to play; it takes a restart to run again.
    if (s.parent == NoIndex && !s.complete) s.playing = true;
}

void TweenManager::PauseSlot(std::uint32_t index) {
    TweenSlot& s = SlotAt(index);
    if (s.parent == NoIndex) s.playing = false;
}

// Puts the start values back and then clears the progress. The captured start is kept, so a second
// play begins from the same value even if the target has been moved since.
void TweenManager::RestartSlot(std::uint32_t index, bool includeDelay, bool play) {
    TweenSlot& s = SlotAt(index);
    if (s.parent != NoIndex) return;
    // Raised first, so that a step of this tween still running further up the stack stops when
    // control returns to it.
    ++s.epoch;
    const std::uint32_t generation = s.generation;
    if (s.kind == SlotKind::Sequence) {
        MoveTimeline(index, s.timeline, 0.0, false);
        s.timeline = 0.0;
        s.timelineLoop = 0;
        s.timelineFresh = true;
    } else if (s.valuesCaptured) {
        ApplyValue(s, 0, 0.0f);
    }
    if (s.generation != generation) return;  // a setter killed it
    s.position = 0.0;
    s.completedLoops = 0;
    s.complete = false;
    s.delayElapsed = 0.0;
    // Skipping the delay means treating it as already served.
    s.delayDone = !includeDelay;
    s.startFired = false;
    s.playing = play;
}

// Endless tweens have no end to jump to and are left as they are.
void TweenManager::CompleteSlot(std::uint32_t index) {
    TweenSlot& s = SlotAt(index);
    if (s.parent != NoIndex || s.loops < 0 || s.complete) return;
    // A tween that never ran still has to read its start and run OnStart. The full length is asked
    // for only afterwards, since a speed-based one is not known sooner.
    if (!Startup(index)) return;
    s.delayDone = true;
    GotoPosition(index, s.FullDuration(), true);
}

void TweenManager::KillSlot(std::uint32_t index, bool complete) {
    TweenSlot& s = SlotAt(index);
    if (!s.alive || s.killed) return;
    if (complete && s.parent == NoIndex) {
        const std::uint32_t generation = s.generation;
        // This does nothing for an endless tween, which is then simply killed below.
        CompleteSlot(index);
        if (s.generation != generation || s.killed) return;  // completing auto-killed it
    }
    // The slot is marked and its generation raised before any callback, so in OnKill the handle is
    // already inactive and killing it again does nothing. The slot's contents stay until Compact.
    s.killed = true;
    ++s.generation;
    ++s.epoch;
    _graveyard.push_back(index);
    // Children die first, so their OnKill runs before the sequence's own.
    if (s.kind == SlotKind::Sequence) KillNested(index);
    if (s.onKill) s.onKill();
}

void TweenManager::KillNested(std::uint32_t index) {
    TweenSlot& s = SlotAt(index);
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
        const SequenceEntry& e = s.entries[i];
        if (e.child == NoIndex) continue;
        const TweenSlot& c = SlotAt(e.child);
        // The generation test spares a tween that has since taken over the slot of a child killed
        // earlier.
        if (c.generation == e.childGeneration && !c.killed) KillSlot(e.child, false);
    }
}

// Empties a killed slot and returns it to the pool. Fields must go back to the defaults of a new
// tween here, because Allocate does not set them; a field added to the slot needs a line here too.
// The generation is kept.
void TweenManager::Release(std::uint32_t index) {
    TweenSlot& s = SlotAt(index);
    // Clearing the callbacks runs the destructors of what they captured; those
    // may call back into the manager, which is safe here.
    s.onStart = nullptr;
    s.onUpdate = nullptr;
    s.onStepComplete = nullptr;
    s.onComplete = nullptr;
    s.onKill = nullptr;
    s.link = nullptr;
    s.linkOwner.reset();
    s.linkedToOwner = false;
    s.value = std::monostate{};
    if (s.entries.capacity() != 0) {
        // The list's room goes to the next sequence, whichever slot that takes.
        s.entries.clear();
        _spareEntries.push_back(std::move(s.entries));
        s.entries = {};
    }
    s.parent = NoIndex;
    s.alive = false;
    s.killed = false;
    s.kind = SlotKind::Value;
    s.target = nullptr;
    s.ease = Ease::OutQuad;
    s.loopType = LoopType::Restart;
    s.updateType = UpdateType::Normal;
    s.ignoreTimeScale = false;
    s.autoKill = true;
    s.speedBased = false;
    s.relative = false;
    s.playing = true;
    s.complete = false;
    s.delayDone = false;
    s.valuesCaptured = false;
    s.startFired = false;
    s.locked = false;
    s.loops = 1;
    s.delay = 0.0f;
    s.durationInput = 0.0f;
    s.duration = 0.0;
    s.delayElapsed = 0.0;
    s.position = 0.0;
    s.completedLoops = 0;
    s.lastAddedStart = 0.0;
    s.timeline = 0.0;
    s.timelineLoop = 0;
    s.timelineFresh = true;
    // Done last, so a tween created by one of the destructors above cannot be given this slot
    // while it is half reset.
    _free.push_back(index);
}

// Drops dead and nested entries from the root list, takes in tweens made during the pass, then
// releases killed slots. Order is kept, so tweens advance in the order they were created.
void TweenManager::Compact() {
    auto keep = [this](const ActiveEntry& e) {
        const TweenSlot& s = SlotAt(e.index);
        return s.generation == e.generation && !s.killed && s.parent == NoIndex;
    };
    std::size_t w = 0;
    for (std::size_t r = 0; r < _active.size(); ++r) {
        if (keep(_active[r])) _active[w++] = _active[r];
    }
    _active.resize(w);
    for (const ActiveEntry& e : _pending) {
        if (keep(e)) _active.push_back(e);
    }
    _pending.clear();
    // The size is read again on each turn, because destroying captured objects may kill more
    // tweens; those are then released in the same sweep.
    for (std::size_t i = 0; i < _graveyard.size(); ++i) Release(_graveyard[i]);
    _graveyard.clear();
}

// Replaces the values that are given and restarts the tween, delay included. A nested tween is
// refused, since its length is already part of its sequence.
template <class T>
void TweenManager::ChangeValues(std::uint32_t index, const T* start, const T* end, float newDuration, bool snapStart) {
    TweenSlot& s = SlotAt(index);
    // Null when the tween holds another type, so a vec3 given to a float tween is ignored.
    auto* v = std::get_if<ValueData<T>>(&s.value);
    if (s.parent != NoIndex || v == nullptr) {
        return;
    }
    if (newDuration >= 0.0f) s.durationInput = newDuration;
    if (start != nullptr) {
        v->start = *start;
        s.valuesCaptured = true;
    } else if (snapStart && v->getter) {
        v->start = v->getter();
        s.valuesCaptured = true;
    }
    if (end != nullptr) v->endInput = *end;
    // Without a start a relative end cannot be worked out yet; CaptureStart does it on the first
    // advance.
    v->end = (s.valuesCaptured && s.relative) ? ValueTraits<T>::Relative(v->start, v->endInput) : v->endInput;
    s.duration = s.durationInput;
    // Speed-based tweens need a new length, because the distance may have changed.
    if (s.valuesCaptured) ResolveDuration(s);
    RestartSlot(index, true, true);
}

// Tween.cpp calls this template without seeing its body, so each value type must be instantiated
// here.
template void TweenManager::ChangeValues<float>(std::uint32_t, const float*, const float*, float, bool);
template void TweenManager::ChangeValues<glm::vec2>(std::uint32_t, const glm::vec2*, const glm::vec2*, float, bool);
template void TweenManager::ChangeValues<glm::vec3>(std::uint32_t, const glm::vec3*, const glm::vec3*, float, bool);
template void TweenManager::ChangeValues<glm::vec4>(std::uint32_t, const glm::vec4*, const glm::vec4*, float, bool);
template void TweenManager::ChangeValues<glm::quat>(std::uint32_t, const glm::quat*, const glm::quat*, float, bool);
template void TweenManager::ChangeValues<Color>(std::uint32_t, const Color*, const Color*, float, bool);

// ---------------------------------------------------------------------------
// Operations by target

namespace {
template <class Entry, class Slots, class Fn>
int ForEachRootWithTarget(std::vector<Entry>& list, Slots&& slotAt, const void* target, Fn&& fn) {
    int count = 0;
    const std::size_t n = list.size();  // tweens that callbacks make are not visited
    for (std::size_t i = 0; i < n; ++i) {
        // Copied, because `fn` can run callbacks that add tweens and move the list's storage.
        const Entry e = list[i];
        const TweenSlot& s = slotAt(e.index);
        if (s.generation != e.generation || s.killed || s.parent != NoIndex || s.target != target) continue;
        fn(e.index);
        ++count;
    }
    return count;
}
}  // namespace

template <class Fn>
int TweenManager::ForEachRootTween(const void* target, Fn&& fn) {
    // Tweens without a target hold null, so a null argument would otherwise match them all.
    if (target == nullptr) return 0;
    auto slotAt = [this](std::uint32_t i) -> const TweenSlot& { return SlotAt(i); };
    return ForEachRootWithTarget(_active, slotAt, target, fn) + ForEachRootWithTarget(_pending, slotAt, target, fn);
}

// The number returned here, and by the three methods below, is of tweens matched, not of those
// whose state changed: a tween already paused is still counted by Pause.
int TweenManager::Kill(const void* target, bool complete) {
    return ForEachRootTween(target, [&](std::uint32_t i) { KillSlot(i, complete); });
}
int TweenManager::Complete(const void* target) {
    return ForEachRootTween(target, [&](std::uint32_t i) { CompleteSlot(i); });
}
int TweenManager::Pause(const void* target) {
    return ForEachRootTween(target, [&](std::uint32_t i) { PauseSlot(i); });
}
int TweenManager::Play(const void* target) {
    return ForEachRootTween(target, [&](std::uint32_t i) { PlaySlot(i); });
}

// Paused tweens count, and so do completed ones kept alive with auto-kill off.
bool TweenManager::IsTweening(const void* target) const {
    if (target == nullptr) return false;
    for (const auto* list : {&_active, &_pending}) {
        for (const ActiveEntry& e : *list) {
            const TweenSlot& s = SlotAt(e.index);
            if (s.generation == e.generation && !s.killed && s.parent == NoIndex && s.target == target) return true;
        }
    }
    return false;
}

void TweenManager::KillAll(bool complete) {
    for (auto* list : {&_active, &_pending}) {
        const std::size_t n = list->size();
        for (std::size_t i = 0; i < n; ++i) {
            const ActiveEntry e = (*list)[i];
            const TweenSlot& s = SlotAt(e.index);
            // Nested tweens are not killed directly; they go with their sequence.
            if (s.generation == e.generation && !s.killed && s.parent == NoIndex) KillSlot(e.index, complete);
        }
    }
}

// Counted rather than taken from the list sizes, since killed and nested entries linger until
// Compact. A sequence counts as one, whatever it holds.
std::size_t TweenManager::ActiveCount() const {
    std::size_t count = 0;
    for (const auto* list : {&_active, &_pending}) {
        for (const ActiveEntry& e : *list) {
            const TweenSlot& s = SlotAt(e.index);
            if (s.generation == e.generation && !s.killed && s.parent == NoIndex) ++count;
        }
    }
    return count;
}

}  // namespace platform
