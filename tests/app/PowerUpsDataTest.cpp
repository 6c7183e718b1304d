// The power-ups' and the presentation's designer values: the shipped files
// load, and a fault is one line naming file and field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/PowerUpsData.h"
#include "app/hud/PresentationData.h"
#include "platform/core/DataFile.h"
#include "platform/prefs/TempDataFolder.h"

namespace {

using nlohmann::json;
const std::filesystem::path Assets = GOBBLE_ASSETS_DIR;

// Parses the file afresh on each call, so a caller can edit its copy without affecting the next
// case. If the file cannot be opened, json::parse meets empty input and throws.
json Shipped(const char* name) {
    std::ifstream in(Assets / name);
    return json::parse(in);
}

// One fault: `edit` spoils a valid document in one place, and `error` is the complaint expected
// for it.
struct Case {
    std::function<void(json&)> edit;
    const char* error;  // after "<file>: "
};

// Writes each edited copy into a temporary folder under the shipped name and expects `load` to
// throw a DataError with the full path and the case's text. The rest of the copy is as shipped, so
// the shipped file must itself be valid or its own fault could be reported instead. `Load` is a
// template parameter because the two loaders return different types; the result is dropped.
template <class Load>
void ExpectEachFault(const char* name, const std::vector<Case>& cases, Load load) {
    TempDataFolder folder;
    const std::filesystem::path file = folder.Path() / name;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        json value = Shipped(name);
        c.edit(value);
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before `load` reads it. Opening it also empties the file left by the previous case.
        std::ofstream(file) << value.dump();
        try {
            load(file);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const platform::DataError& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + ": " + c.error);
        }
    }
}

}  // namespace

TEST(PowerUpsData, TheShippedValuesLoad) {
    const PowerUpsSettings s = LoadPowerUpsSettings(Assets / "powerups.json");
    EXPECT_GT(s.magnetPeriod, 0);
    EXPECT_GT(s.magnetDuration, 0);
    EXPECT_GT(s.rocketSpeed, 0.0f);
    EXPECT_GT(s.ballRadius, 0.0f);
    EXPECT_GT(s.mainLightningWidth, s.otherLightningsWidth);  // the bolt from the sky reads as the main one
    const PresentationSettings p = LoadPresentationSettings(Assets / "presentation.json");
    EXPECT_FALSE(p.cheers.empty());
    EXPECT_FALSE(p.groundColours.empty());
    // The file gives a colour as [r, g, b], so the alpha does not come from it; a loaded colour
    // must still be opaque.
    EXPECT_FLOAT_EQ(p.groundColours[0].Ground.a, 1.0f);
}

// Period 0 and duration 121 each lie one step outside the range 1 to 120. The "magnets" case
// copies the section and leaves "magnet" in place, so the unknown name is the only fault. Messages
// for unknown fields list the known ones, so adding a setting means updating those lists here.
TEST(PowerUpsData, AFaultIsOneLineNamingFileAndField) {
    ExpectEachFault("powerups.json",
                    {
                        {[](json& d) { d["magnet"]["period"] = 0; }, "magnet.period: must be from 1 to 120, not 0"},
                        {[](json& d) { d["magnet"]["period"] = 2.5; },
                         "magnet.period: must be a whole number, not a number"},
                        {[](json& d) { d["magnet"]["duration"] = 121; },
                         "magnet.duration: must be from 1 to 120, not 121"},
                        {[](json& d) { d["rockets"]["speed"] = -18; }, "rockets.speed: must be from 1 to 200, not -18"},
                        {[](json& d) { d["balls"]["radius"] = 30; }, "balls.radius: must be from 0.1 to 3, not 30"},
                        {[](json& d) { d["lightnings"]["mainWidth"] = 0; },
                         "lightnings.mainWidth: must be from 0.01 to 5, not 0"},
                        {[](json& d) { d["lightnings"].erase("otherWidth"); }, "lightnings.otherWidth: is missing"},
                        {[](json& d) { d["balls"]["count"] = 3; }, "balls.count: is not a known field (known: radius)"},
                        {[](json& d) { d["magnets"] = d["magnet"]; },
                         "magnets: is not a known field (known: magnet, rockets, balls, lightnings)"},
                    },
                    LoadPowerUpsSettings);
}

// Faults in arrays are named by index, down to a single channel: groundColours[0][1] is the green
// of the first colour. nlohmann fills a gap with nulls when an index is past the end, so the edit
// of groundColours[2] counts on at least two shipped colours. There {0.5, 0.5} becomes an array of
// two numbers, one short of a colour.
TEST(PresentationData, AFaultIsOneLineNamingFileAndField) {
    ExpectEachFault("presentation.json",
                    {
                        {[](json& d) { d["cheers"] = json::array(); }, "cheers: must hold 1 to 32 texts, not 0"},
                        {[](json& d) { d["cheers"][1] = ""; }, "cheers[1]: must be 1 to 12 characters, not 0"},
                        {[](json& d) { d["cheers"][0] = "MAGNIFICENT!!"; },
                         "cheers[0]: must be 1 to 12 characters, not 13"},
                        {[](json& d) { d["cheers"][0] = 7; }, "cheers[0]: must be a text"},
                        {[](json& d) { d["groundColours"][2] = {0.5, 0.5}; }, "groundColours[2]: must be [r, g, b]"},
                        {[](json& d) { d["groundColours"][0][1] = 1.5; },
                         "groundColours[0][1]: must be a number from 0 to 1"},
                        {[](json& d) { d["groundColors"] = d["groundColours"]; },
                         "groundColors: is not a known field (known: cheers, groundColours, lights)"},
                        {[](json& d) { d["lights"].erase("dusk"); }, "lights.dusk: is missing"},
                        {[](json& d) { d["lights"]["noon"] = d["lights"]["day"]; },
                         "lights.noon: is not a known field (known: day, dusk, night)"},
                        {[](json& d) { d["lights"]["night"]["sunIntensity"] = 4; },
                         "lights.night.sunIntensity: must be from 0 to 3, not 4"},
                        {[](json& d) { d["lights"]["day"]["sunElevation"] = 90; },
                         "lights.day.sunElevation: must be from 5 to 85, not 90"},
                        {[](json& d) { d["lights"]["dusk"]["ambient"] = -0.5; },
                         "lights.dusk.ambient: must be from 0 to 2, not -0.5"},
                        {[](json& d) { d["lights"]["night"]["skyTop"] = {0.1, 0.1}; },
                         "lights.night.skyTop: must be [r, g, b]"},
                        {[](json& d) { d["lights"]["day"].erase("horizon"); }, "lights.day.horizon: is missing"},
                        {[](json& d) { d["lights"]["day"]["fog"] = 1; }, "lights.day.fog: is not a known field (known: sun, sunIntensity, sunElevation, sunHeading, "
                         "ambientSky, ambientGround, ambient, skyTop, horizon, propSaturation)"},
                        {[](json& d) { d["lights"]["night"]["propSaturation"] = 1.2; },
                         "lights.night.propSaturation: must be from 0 to 1, not 1.2"},
                    },
                    LoadPresentationSettings);
    // Characters are counted, not bytes: twelve accented letters fit.
    TempDataFolder folder;
    json value = Shipped("presentation.json");
    // É takes two bytes in UTF-8, so this cheer is 24 bytes long but 12 characters, exactly the
    // limit. A count of bytes would refuse it.
    value["cheers"][0] = "ÉÉÉÉÉÉÉÉÉÉÉÉ";
    std::ofstream(folder.Path() / "p.json") << value.dump();
    EXPECT_EQ(LoadPresentationSettings(folder.Path() / "p.json").cheers[0], "ÉÉÉÉÉÉÉÉÉÉÉÉ");
}
