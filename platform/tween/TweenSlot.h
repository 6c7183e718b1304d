#pragma once

// Internal record of one tween or sequence, owned by TweenManager. Only the
// tween runtime's own sources include this header.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/ext/quaternion_exponential.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Color.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTypes.h"

namespace platform {
struct LifeToken;
}

namespace platform::tween_detail {

inline constexpr std::uint32_t NoIndex = std::numeric_limits<std::uint32_t>::max();
// Times within this many seconds of a boundary count as on it, so that a sum
// of float frame steps completes a tween on the frame that reaches its length.
inline constexpr double TimeEpsilon = 1e-5;

// Arithmetic each tweenable value kind needs: interpolation (unclamped, for
// overshooting easings), the relative end, the k-th incremental loop's start,
// and the size of a change for speed-based lengths.
template <class T>
struct ValueTraits {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Relative(const T& start, const T& by) { return start + by; }
    static T Step(const T& start, const T& end, int k) { return start + (end - start) * static_cast<float>(k); }
    static float Distance(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, float>) {
            return std::abs(b - a);
        } else {
            return glm::length(b - a);
        }
    }
};

template <>
struct ValueTraits<glm::quat> {
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }
    // A relative rotation turns further by `by` in the rotated frame.
    static glm::quat Relative(const glm::quat& start, const glm::quat& by) { return start * by; }
    static glm::quat Step(const glm::quat& start, const glm::quat& end, int k) {
        const glm::quat delta = end * glm::inverse(start);
        return glm::normalize(glm::pow(delta, static_cast<float>(k)) * start);
    }
    // Angle between the two rotations, in degrees.
    static float Distance(const glm::quat& a, const glm::quat& b) {
        const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
        return glm::degrees(2.0f * std::acos(d));
    }
};

template <>
struct ValueTraits<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }
    static Color Relative(const Color& start, const Color& by) {
        return {start.r + by.r, start.g + by.g, start.b + by.b, start.a + by.a};
    }
    static Color Step(const Color& start, const Color& end, int k) {
        return Color::LerpUnclamped(start, end, static_cast<float>(k));
    }
    static float Distance(const Color& a, const Color& b) {
        return glm::length(glm::vec4{b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a});
    }
};

template <class T>
struct ValueData {
    TweenGetter<T> getter;
    TweenSetter<T> setter;
    T start{};
    T end{};
    T endInput{};  // the end as given; an offset from the start when relative
};

struct TextData {
    std::function<std::string()> getter;
    std::function<void(const std::string&)> setter;
    std::string start;
    std::string end;
    std::string scrambleChars;
    std::string buffer;  // reused every update so typing allocates nothing
    bool richText = true;
    ScrambleMode scrambleMode = ScrambleMode::None;
    std::uint32_t rng = 0x2545F491u;
};

enum class SlotKind : std::uint8_t { Value, Sequence, Callback };

struct SequenceEntry {
    double start = 0.0;
    double length = 0.0;
    double local = -1.0;  // where the child was last put, in sequence time relative to `start`; -1 before
    std::uint32_t child = NoIndex;
    std::uint32_t childGeneration = 0;
    std::function<void()> callback;  // set for callback entries
};

// Text tweens are rare and their strings large; they live apart so that the
// slots of all other tweens stay small.
template <class... Ts>
using ValueVariantOf = std::variant<std::monostate, ValueData<Ts>..., std::unique_ptr<TextData>>;

struct TweenSlot {
    std::uint32_t generation = 1;
    std::uint32_t epoch = 0;  // bumped when a control call repositions the tween
    std::uint32_t parent = NoIndex;
    bool alive = false;
    bool killed = false;
    SlotKind kind = SlotKind::Value;

    const void* target = nullptr;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    UpdateType updateType = UpdateType::Normal;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    bool speedBased = false;
    bool relative = false;
    bool playing = true;
    bool complete = false;
    bool delayDone = false;
    bool valuesCaptured = false;
    bool startFired = false;
    bool locked = false;  // timing settings fixed: started updating, or nested in a sequence
    int loops = 1;
    float delay = 0.0f;
    float durationInput = 0.0f;  // seconds, or units per second when speed based
    double duration = 0.0;       // one loop, resolved
    double delayElapsed = 0.0;
    double position = 0.0;  // 0 .. duration * loops, delay excluded
    int completedLoops = 0;

    // Hot: touched every step.
    ValueVariantOf<float, glm::vec2, glm::vec3, glm::vec4, glm::quat, Color> value;
    std::function<void()> onUpdate;
    std::function<bool()> link;
    // A link to an object, kept as its life token: a lambda holding the token
    // would not fit std::function's own room and cost an allocation a tween.
    std::shared_ptr<LifeToken> linkOwner;
    bool linkedToOwner = false;
    std::function<void()> onStepComplete;

    std::function<void()> onStart;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // Sequences.
    std::vector<SequenceEntry> entries;
    double lastAddedStart = 0.0;
    double timeline = 0.0;  // position inside the current loop, after the sequence's easing
    int timelineLoop = 0;
    bool timelineFresh = true;  // callbacks at the timeline's start have not fired yet

    double FullDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : duration * static_cast<double>(loops);
    }
    // Length a nested tween takes in its sequence.
    double NestedLength() const { return static_cast<double>(delay) + duration * static_cast<double>(loops < 0 ? 1 : loops); }
};

}  // namespace platform::tween_detail
