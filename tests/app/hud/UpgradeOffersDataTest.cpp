/*
 * Loads upgrade offers from JSON on disk, first the shipped asset and then small broken files
 * written to a temporary folder. Both tests read the same result object: it tests true when offers
 * were loaded, and otherwise carries an error text. The broken cases share one path, so each is
 * written and loaded before the next replaces it.
 */
#include "app/hud/UpgradeOffersData.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/prefs/TempDataFolder.h"

TEST(UpgradeOffersData, TheShippedOffersLoad) {
    UpgradeOffersResult result = LoadUpgradeOffers(std::filesystem::path(GOBBLE_ASSETS_DIR) / "upgrades" / "offers.json");
    ASSERT_TRUE(result) << result.error;
    // A lower bound leaves room for more offers, but the first entry is pinned, so reordering the
    // asset fails here.
    EXPECT_GE(result.offers->size(), 10u);
    EXPECT_EQ(result.offers->front().type, HoleUpgradeType::Speed);
    EXPECT_EQ(result.offers->front().name, "Hole Speed");
}

TEST(UpgradeOffersData, AFaultIsOneLineNamingFileAndField) {
    struct Case {
        const char* text;
        const char* error;  // after "<file>: "
    };
    // Each row breaks one rule and keeps the rest valid, so the expected error is the one
    // reported. In the last row Size needs one finished upgrade, and BallSize does not count as
    // open even with no minimum given.
    const Case cases[] = {
        {"{", "line 1"},
        {R"({"offers": []})", "offers: the list is empty"},
        {R"({"offers": [{"type": "Jump", "name": "J", "icon": "Speed"}]})", "offers[0].type: \"Jump\" is not an upgrade"},
        {R"({"offers": [{"type": "Speed", "name": "", "icon": "Speed"}]})", "offers[0].name: must not be empty"},
        {R"({"offers": [{"type": "Speed", "name": "S", "icon": "Cat"}]})", "offers[0].icon: \"Cat\" is not an icon"},
        {R"({"offers": [{"type": "Speed", "name": "S", "icon": "Speed", "typeIcon": "Dog"}]})",
         "offers[0].typeIcon: \"Dog\" is not an icon"},
        {R"({"offers": [{"type": "Speed", "name": "S", "icon": "Speed", "minDoneUpgradesCount": -1}]})",
         "offers[0].minDoneUpgradesCount: must not be negative"},
        {R"({"offers": [{"type": "Speed", "name": "S", "icon": "Speed", "minDoneUpgradesCount": "x"}]})",
         "offers[0].minDoneUpgradesCount"},
        {R"({"offers": [{"type": "Speed", "name": "S", "icon": "Speed", "minDoneUpgrades": 3}]})",
         "offers[0].minDoneUpgrades: is not a known field"},
        {R"({"offer": [], "offers": [{"type": "Speed", "name": "S", "icon": "Speed"}]})", "offer: is not a known field"},
        {R"({"offers": [{"type": "BallSize", "name": "B", "icon": "Ball"}, {"type": "Size", "name": "S", "icon": "Size", "minDoneUpgradesCount": 1}]})",
         "offers: no offer is open to a new player"},
    };
    TempDataFolder folder;
    const std::filesystem::path file = folder.Path() / "offers.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load.
        std::ofstream(file) << c.text;
        UpgradeOffersResult result = LoadUpgradeOffers(file);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error.find(file.string() + ": "), 0u) << result.error;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    }
}
