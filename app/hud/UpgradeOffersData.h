#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/upgrades/HoleUpgradePanel.h"

// The outcome of reading the upgrade panel's offers: the list, or the
// one-line error that start-up prints before exiting with status 1.
struct UpgradeOffersResult {
    std::optional<std::vector<HoleUpgradeButtonSettings>> offers;
    std::string error;
    explicit operator bool() const { return offers.has_value(); }
};

// Reads assets/upgrades/offers.json:
//   offers                      non-empty list of
//     type                      upgrade name ("Speed", ..., "LightningFrequency")
//     name                      display name, not empty
//     icon                      icon name ("Speed", "Size", "Magnet", "Ball", "Rocket", "Lightning", "Star")
//     typeIcon                  optional badge icon name; "" or absent: no badge
//     minDoneUpgradesCount      optional whole number >= 0, default 0
// Any other field is refused, so a misspelt one is caught. A new player (no upgrade done) must be offered something, or the bar
// would never lead anywhere.
UpgradeOffersResult LoadUpgradeOffers(const std::filesystem::path& file);
