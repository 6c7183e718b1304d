/*
 * Turns parsed animation data into immutable clips and samples their bone curves. Load looks in a
 * program-wide cache first and passes a new file to FromData, which checks the fields, stores
 * times and values in parallel arrays and works out tangents, segment angles and inverse sines in
 * advance, so that sampling need not. The length is settled only after every curve is read, since
 * the last-key check, the loop tangents and the event range all depend on it. SampleCurve writes
 * only to the caller's pose and key indices, so animators sharing a clip share no playback state.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "platform/core/DataFile.h"
#include "platform/core/MathUtil.h"

namespace platform {

namespace {

std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string List(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    // An empty list still gives a readable message: "(known: none)".
    return out.empty() ? "none" : out;
}

// Reads [time, x, y, z]; times must rise strictly within the list.
void ReadKeys(const DataReader& channel, std::vector<float>& times, std::vector<glm::vec3>& values) {
    const DataReader keys = channel.Child("keys");
    const std::size_t n = keys.Size();
    // Sampling calls front() and back() on these lists, and an empty time list means the channel
    // is absent, so a present channel needs at least one key.
    if (n == 0) keys.Fail("", "has no keys");
    // Cursors hold key indices in 16 bits; with at most 65535 keys the last index, 65534, still
    // fits.
    if (n > std::numeric_limits<std::uint16_t>::max()) keys.Fail("", "has too many keys");
    times.reserve(n);
    values.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const DataReader key = keys.At(i);
        const nlohmann::json& k = key.Json();
        if (!k.is_array() || k.size() != 4) key.Fail("", "must be [time, x, y, z]");
        float v[4];
        for (std::size_t c = 0; c < 4; ++c) {
            if (!k[c].is_number()) key.Fail("", "must be [time, x, y, z] with numbers only");
            // The range is checked in double, before narrowing, so that a number such as 1e300
            // never reaches the float conversion.
            const double d = k[c].get<double>();
            if (!std::isfinite(d) || std::fabs(d) > 1e6) key.Fail("", "has a number out of range");
            v[c] = static_cast<float>(d);
        }
        if (v[0] < 0.0f) key.Fail("", "time " + Number(v[0]) + " is before the clip's start");
        // Compared after narrowing: 1.0 and 1.00000001 become the same float and are refused. No
        // segment can then last zero seconds, which the slopes and the sampling divide by.
        if (!times.empty() && v[0] <= times.back()) {
            key.Fail("", "time " + Number(v[0]) + " does not come after " + Number(times.back()));
        }
        times.push_back(v[0]);
        values.emplace_back(v[1], v[2], v[3]);
    }
}

// Each inner key gets the mean slope of its two neighbouring segments. Positions 0, 2, 3 at times
// 0, 1, 3 have slopes 2 and 0.5, so the middle tangent is 1.25. End tangents stay zero unless the
// curve wraps.
void ComputeTangents(BoneCurve& c, bool wrap) {
    const std::size_t n = c.positions.size();
    c.positionTangents.assign(n, glm::vec3(0.0f));
    if (n < 2) return;
    auto slope = [&](std::size_t a, std::size_t b) {
        return (c.positions[b] - c.positions[a]) / (c.positionTimes[b] - c.positionTimes[a]);
    };
    for (std::size_t i = 1; i + 1 < n; ++i) c.positionTangents[i] = 0.5f * (slope(i - 1, i) + slope(i, i + 1));
    if (wrap && n >= 3) {
        // A seamless loop: the ends share one tangent, as if the curve went on.
        const glm::vec3 m = 0.5f * (slope(n - 2, n - 1) + slope(0, 1));
        c.positionTangents[0] = m;
        c.positionTangents[n - 1] = m;
    }
}

// Below this half-angle two keys are interpolated linearly and renormalized.
constexpr float SlerpMinAngle = 1e-4f;

// sin(x) for 0 <= x <= pi/2 (a half-angle between keys in one hemisphere),
// within 6e-8 of std::sin: its series to x^11, a few multiplies instead of a
// library call, three of which a bone's rotation used to cost every frame.
float SinHalfTurn(float x) {
    // The range holds because FromData flips neighbouring keys until their dot product is not
    // negative, which caps the angle at pi/2.
    const float x2 = x * x;
    return x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880 + x2 * (-1.0f / 39916800))))));
}

// Walks forward from the hint, so steady playback costs a comparison or two. A hint past the last
// segment is clamped to it.
std::uint16_t Seek(const std::vector<float>& times, float t, std::uint16_t hint) {
    // Segment i with times[i] <= t < times[i+1]; times.size() >= 2 and t lies inside.
    const std::size_t last = times.size() - 2;
    std::size_t i = std::min<std::size_t>(hint, last);
    if (t < times[i]) {
        if (t < times[1]) return 0;  // a loop came round: the usual way back
        // A jump back is searched afresh. With times 0, 1, 2, 4 and t = 1.5, upper_bound finds
        // index 2, the first later key, and the segment starts one before it, at 1.
        i = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
        return static_cast<std::uint16_t>(std::min(i, last));
    }
    while (i < last && t >= times[i + 1]) ++i;
    return static_cast<std::uint16_t>(i);
}

// Nothing here removes entries, so a clip loaded through the cache stays alive until the program
// ends.
std::map<std::string, std::shared_ptr<const AnimationClip>>& ClipCache() {
    static std::map<std::string, std::shared_ptr<const AnimationClip>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::filesystem::path& file, const ClipNames* names) {
    // A checked read is its own entry: an unchecked one cached earlier must
    // not let a wrong name through.
    const std::string key = file.lexically_normal().string() + (names ? "\nchecked" : "");
    auto& cache = ClipCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto clip = FromData(DataReader::Load(file), file.stem().string(), names);
    // Reached only when reading succeeded: a file that fails leaves no entry and is read again
    // next time.
    cache.emplace(key, clip);
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::FromData(const DataReader& data, std::string name,
                                                             const ClipNames* names) {
    static std::atomic<std::uint64_t> serials{0};
    std::shared_ptr<AnimationClip> clip(new AnimationClip());
    // Counting starts at 1, which leaves 0 free to mean "no clip" in the animator's kept samples.
    clip->_serial = ++serials;
    clip->_name = std::move(name);
    clip->_loop = data.Bool("loop", false);

    float lastKey = 0.0f;
    std::vector<DataReader> lastKeyOf;  // where each curve's last key sits, to name it if the length is short
    static const nlohmann::json noCurves = nlohmann::json::array();
    const DataReader curves = data.Has("curves") ? data.Child("curves") : DataReader(noCurves, data.FileName(), "curves");
    const std::size_t curveCount = curves.Size();
    clip->_curves.reserve(curveCount);
    for (std::size_t i = 0; i < curveCount; ++i) {
        const DataReader entry = curves.At(i);
        BoneCurve c;
        c.bone = entry.String("bone");
        if (c.bone.empty()) entry.Fail("bone", "must name a bone");
        // The curve being read is not in the list yet, so a match is an earlier entry.
        if (clip->FindCurve(c.bone) >= 0) entry.Fail("bone", "\"" + c.bone + "\" already has a curve");
        if (names && !Contains(names->bones, c.bone))
            entry.Fail("bone", "\"" + c.bone + "\" is not a bone of the rig (known: " + List(names->bones) + ")");
        if (!entry.Has("position") && !entry.Has("rotation")) {
            entry.Fail("", "animates nothing: give it position or rotation keys");
        }
        if (entry.Has("position")) {
            const DataReader p = entry.Child("position");
            const std::string interpolation = p.String("interpolation", "linear");
            if (interpolation == "smooth") {
                c.positionInterpolation = CurveInterpolation::Smooth;
            } else if (interpolation != "linear") {
                p.Fail("interpolation", "must be \"linear\" or \"smooth\", not \"" + interpolation + "\"");
            }
            ReadKeys(p, c.positionTimes, c.positions);
            if (c.positionTimes.back() > lastKey) lastKey = c.positionTimes.back();
            lastKeyOf.push_back(p.Child("keys").At(c.positionTimes.size() - 1));
        }
        if (entry.Has("rotation")) {
            const DataReader r = entry.Child("rotation");
            std::vector<glm::vec3> euler;
            ReadKeys(r, c.rotationTimes, euler);
            c.rotations.reserve(euler.size());
            for (const glm::vec3& e : euler) {
                // Segments run between orientations, not angles: keys at 0 and 270 degrees about
                // one axis have a dot product of about -0.707, get flipped to 0.707 and turn 90
                // degrees the other way. A longer turn needs keys in between.
                glm::quat q = Mathf::Euler(e);
                // Keep neighbours in one hemisphere so each segment turns the short way.
                if (!c.rotations.empty() && glm::dot(c.rotations.back(), q) < 0.0f) q = -q;
                c.rotations.push_back(q);
            }
            for (std::size_t k = 0; k + 1 < c.rotations.size(); ++k) {
                // Rounding can lift the dot product of equal keys just above 1, where acos gives
                // NaN.
                const float d = std::min(1.0f, glm::dot(c.rotations[k], c.rotations[k + 1]));
                const float angle = std::acos(d);
                c.rotationAngles.push_back(angle);
                // The zero is never multiplied in: SampleCurve tests the same threshold and blends
                // such segments linearly.
                c.rotationInvSins.push_back(angle < SlerpMinAngle ? 0.0f : 1.0f / std::sin(angle));
            }
            if (c.rotationTimes.back() > lastKey) lastKey = c.rotationTimes.back();
            lastKeyOf.push_back(r.Child("keys").At(c.rotationTimes.size() - 1));
        }
        // Kept index for index with the curves, and computed before the move below empties c.
        clip->_channels.push_back(static_cast<std::uint8_t>((c.HasPosition() ? PositionChannel : 0) |
                                                            (c.HasRotation() ? RotationChannel : 0)));
        clip->_curves.push_back(std::move(c));
    }

    // A clip with events but no curves must state its length: lastKey stays 0 and the next check
    // refuses it.
    clip->_length = data.Has("length") ? data.Float("length") : lastKey;
    if (clip->_length <= 0.0f) {
        data.Fail(data.Has("length") ? "length" : "", "must be longer than 0 seconds");
    }
    for (const DataReader& key : lastKeyOf) {
        // Narrowed as ReadKeys did: 0.7 in double is larger than 0.7f, so a last key right at the
        // length would seem to lie past it. Times rise, so checking each channel's last key covers
        // the rest.
        const float t = static_cast<float>(key.Json()[0].get<double>());
        if (t > clip->_length) key.Fail("", "time " + Number(t) + " is past the clip's length " + Number(clip->_length));
    }
    for (BoneCurve& c : clip->_curves) {
        if (c.positionInterpolation != CurveInterpolation::Smooth || !c.HasPosition()) continue;
        // Sharing a tangent makes sense only if the loop has no held stretch at either end and no
        // jump in position where it wraps.
        const bool seamless = clip->_loop && c.positionTimes.front() == 0.0f &&
                              c.positionTimes.back() == clip->_length &&
                              glm::all(glm::lessThan(glm::abs(c.positions.front() - c.positions.back()), glm::vec3(1e-5f)));
        ComputeTangents(c, seamless);
    }

    if (data.Has("events")) {
        const DataReader events = data.Child("events");
        for (std::size_t i = 0; i < events.Size(); ++i) {
            const DataReader e = events.At(i);
            AnimationEvent ev{e.String("name"), e.Float("time")};
            if (ev.name.empty()) e.Fail("name", "must name a handler");
            if (names && !Contains(names->events, ev.name))
                e.Fail("name", "\"" + ev.name + "\" is not an event anyone handles (known: " + List(names->events) + ")");
            if (ev.time < 0.0f || ev.time > clip->_length) {
                e.Fail("time", Number(ev.time) + " lies outside the clip (0 to " + Number(clip->_length) + ")");
            }
            clip->_events.push_back(std::move(ev));
        }
        // Animator::CollectEvents stops at the first event past its range, so it needs this order.
        // Events at the same time keep their order in the data.
        std::stable_sort(clip->_events.begin(), clip->_events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

int AnimationClip::FindCurve(std::string_view bone) const {
    for (std::size_t i = 0; i < _curves.size(); ++i) {
        if (_curves[i].bone == bone) return static_cast<int>(i);
    }
    return -1;
}

float AnimationClip::ClipTime(float seconds) const {
    if (_loop) {
        float t = std::fmod(seconds, _length);
        // fmod keeps the sign of its input: with a length of 2, -0.5 becomes 1.5 and 4.5 becomes
        // 0.5. A time of exactly 2 wraps to 0, whereas a clip that does not loop stays at 2.
        if (t < 0.0f) t += _length;
        return t;
    }
    return std::clamp(seconds, 0.0f, _length);
}

// Expects the clip's own time, as ClipTime gives it; nothing wraps here. A channel without keys
// matches no branch and leaves its part of the pose untouched.
void AnimationClip::SampleCurve(std::size_t curve, float t, BonePose& pose, std::uint16_t* cursor) const {
    const BoneCurve& c = _curves[curve];
    std::uint16_t scratch[2] = {0, 0};
    if (!cursor) cursor = scratch;

    // The ends are settled first, so Seek only gets two or more keys and a time strictly between
    // the first and the last.
    if (const std::size_t n = c.positionTimes.size(); n == 1 || (n > 1 && t <= c.positionTimes.front())) {
        pose.position = c.positions.front();
    } else if (n > 1 && t >= c.positionTimes.back()) {
        pose.position = c.positions.back();
    } else if (n > 1) {
        const std::uint16_t i = cursor[0] = Seek(c.positionTimes, t, cursor[0]);
        const float t0 = c.positionTimes[i], h = c.positionTimes[i + 1] - t0;
        const float u = (t - t0) / h;
        const glm::vec3& p0 = c.positions[i];
        const glm::vec3& p1 = c.positions[i + 1];
        if (c.positionInterpolation == CurveInterpolation::Linear) {
            pose.position = p0 + (p1 - p0) * u;
        } else {
            const float u2 = u * u, u3 = u2 * u;
            // Cubic Hermite blend. Tangents are per second, so h scales them to the segment; at u
            // = 0.5 the weights are 0.5, 0.125h, 0.5 and -0.125h.
            pose.position = (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * h * c.positionTangents[i] +
                            (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * h * c.positionTangents[i + 1];
        }
    }

    if (const std::size_t n = c.rotationTimes.size(); n == 1 || (n > 1 && t <= c.rotationTimes.front())) {
        pose.rotation = c.rotations.front();
    } else if (n > 1 && t >= c.rotationTimes.back()) {
        pose.rotation = c.rotations.back();
    } else if (n > 1) {
        // Rotation keeps its own index, since its key times may differ from those of position.
        const std::uint16_t i = cursor[1] = Seek(c.rotationTimes, t, cursor[1]);
        const float t0 = c.rotationTimes[i];
        const float u = (t - t0) / (c.rotationTimes[i + 1] - t0);
        const glm::quat& q0 = c.rotations[i];
        const glm::quat& q1 = c.rotations[i + 1];
        const float theta = c.rotationAngles[i];
        if (theta < SlerpMinAngle) {
            pose.rotation = glm::normalize(q0 * (1.0f - u) + q1 * u);
        } else {
            const float inv = c.rotationInvSins[i];
            // Slerp weights: for an angle of 60 degrees at u = 0.5, both are 0.5 / 0.866, about
            // 0.577. The result keeps unit length without normalizing.
            pose.rotation = q0 * (SinHalfTurn((1.0f - u) * theta) * inv) + q1 * (SinHalfTurn(u * theta) * inv);
        }
    }
}

}  // namespace platform
