/*
 * Reads the presentation file into PresentationSettings and checks each part before it is stored.
 * The loader goes through the cheers, the ground colours and the lights in turn, with Rgb and
 * InRange doing the checks for single values. The code after a failed check relies on Fail
 * throwing: there is no return after it, and the lines below use the value as valid. So a caller
 * gets complete settings or an exception, never half of them.
 */
#include "app/hud/PresentationData.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/DataFile.h"

using platform::DataReader;

namespace {

// The designer ranges, in one place (assets/README.md shows them too).
constexpr std::size_t MaxCheers = 32;
// The cheer is drawn at one size, popped to 1.3 times: longer ones run off a
// phone held upright.
constexpr std::size_t MaxCheerLength = 12;
constexpr std::size_t MaxGroundColours = 16;

struct Range {
    const char* field;
    float least, most;
};
// A light's numbers: past these the scene is black, burnt white or lit from
// under the ground.
constexpr Range LightRanges[] = {
    {"sunIntensity", 0.0f, 3.0f},
    {"sunElevation", 5.0f, 85.0f},  // straight down has no heading
    {"sunHeading", -180.0f, 180.0f},
    {"ambient", 0.0f, 2.0f},
    {"propSaturation", 0.0f, 1.0f},
};

// For error texts: std::to_string writes six decimals, so 0.55 arrives as "0.550000" and becomes
// "0.55", and 100 goes from "100.000000" over "100." to "100". The point stops the erasing before
// the zeros of the whole part.
std::string Number(float v) {
    std::string text = std::to_string(v);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

platform::Color Rgb(const DataReader& colour) {
    // The size alone is not enough, since an object can have three members too.
    if (!colour.Json().is_array() || colour.Size() != 3) colour.Fail("", "must be [r, g, b]");
    float rgb[3];
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& v = colour.At(k).Json();
        // Compared as double, before the narrowing: 1.00000001 is refused, though as a float it
        // would round to 1. The negated form also refuses NaN.
        if (!v.is_number() || !(v.get<double>() >= 0.0 && v.get<double>() <= 1.0))
            colour.At(k).Fail("", "must be a number from 0 to 1");
        rgb[k] = v.get<float>();
    }
    return {rgb[0], rgb[1], rgb[2], 1.0f};
}

// Finds the bounds by the key's name, so a key without a row in LightRanges passes unchecked. The
// fallback goes through the same check. A sunElevation of 90 fails with "must be from 5 to 85, not
// 90".
float InRange(const DataReader& light, const char* key, std::optional<float> fallback = std::nullopt) {
    const float v = fallback ? light.Float(key, *fallback) : light.Float(key);
    for (const Range& r : LightRanges)
        if (std::string_view(key) == r.field && !(v >= r.least && v <= r.most))
            light.Fail(key, "must be from " + Number(r.least) + " to " + Number(r.most) + ", not " + Number(v));
    return v;
}

LightLook ReadLight(const DataReader& light) {
    // Comes before the reads so that a misspelt "propSaturation" is reported; otherwise it would
    // pass for a missing one and quietly give 1.
    light.OnlyKeys({"sun", "sunIntensity", "sunElevation", "sunHeading", "ambientSky", "ambientGround", "ambient",
                    "skyTop", "horizon", "propSaturation"});
    LightLook l;
    l.sun = Rgb(light.Child("sun"));
    l.sunIntensity = InRange(light, "sunIntensity");
    l.sunElevation = InRange(light, "sunElevation");
    l.sunHeading = InRange(light, "sunHeading");
    l.ambientSky = Rgb(light.Child("ambientSky"));
    l.ambientGround = Rgb(light.Child("ambientGround"));
    l.ambient = InRange(light, "ambient");
    l.skyTop = Rgb(light.Child("skyTop"));
    l.horizon = Rgb(light.Child("horizon"));
    l.propSaturation = InRange(light, "propSaturation", 1.0f);
    return l;
}

}  // namespace

PresentationSettings LoadPresentationSettings(const std::filesystem::path& file) {
    const DataReader root = DataReader::Load(file);
    root.OnlyKeys({"cheers", "groundColours", "lights"});
    PresentationSettings s;

    const DataReader cheers = root.Child("cheers");
    if (cheers.Size() == 0 || cheers.Size() > MaxCheers)
        root.Fail("cheers", "must hold 1 to " + std::to_string(MaxCheers) + " texts, not " + std::to_string(cheers.Size()));
    for (std::size_t i = 0; i < cheers.Size(); ++i) {
        const DataReader cheer = cheers.At(i);
        if (!cheer.Json().is_string()) cheer.Fail("", "must be a text");
        const std::string text = cheer.Json().get<std::string>();
        // Characters, not bytes: a UTF-8 continuation byte starts none.
        std::size_t length = 0;
        // "é" is the bytes C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does not, so the
        // length is 1. The unsigned type keeps bytes above 7F from turning negative.
        for (unsigned char c : text) length += (c & 0xC0) != 0x80;
        if (length == 0 || length > MaxCheerLength)
            cheer.Fail("", "must be 1 to " + std::to_string(MaxCheerLength) + " characters, not " +
                               std::to_string(length));
        s.cheers.push_back(text);
    }

    const DataReader colours = root.Child("groundColours");
    if (colours.Size() == 0 || colours.Size() > MaxGroundColours)
        root.Fail("groundColours", "must hold 1 to " + std::to_string(MaxGroundColours) + " colours, not " +
                                       std::to_string(colours.Size()));
    for (std::size_t i = 0; i < colours.Size(); ++i) s.groundColours.push_back({Rgb(colours.At(i))});

    const DataReader lights = root.Child("lights");
    // Sized by LevelLightNames, as is the settings' array, so a name added there is both allowed
    // and read here.
    std::array<std::string_view, std::size(LevelLightNames)> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = LevelLightNames[i];
    lights.OnlyKeys(names);
    // Looked up by name, so the order of the lights in the file does not matter and index i still
    // matches LevelLightNames[i].
    for (std::size_t i = 0; i < s.lights.size(); ++i) s.lights[i] = ReadLight(lights.Child(LevelLightNames[i]));
    return s;
}
