/*
 * Reads the list of upgrade offers from a data file and checks it entry by entry, then once as a
 * whole. A failed check ends the reading through a DataError, which is turned into the result's
 * error text, so the caller tests the result and needs no handler for bad data. Offers keep the
 * order they have in the file.
 */
#include "app/hud/UpgradeOffersData.h"

#include "game/upgrades/HoleUpgradeButton.h"
#include "platform/core/DataFile.h"

namespace {

// Compares exact text, so "speed" does not find Speed. An unknown name gives nullopt and leaves
// the error to the caller.
std::optional<HoleUpgradeType> TypeByName(const std::string& name) {
    for (HoleUpgradeType type : AllHoleUpgradeTypes)
        if (HoleUpgradeTypeName(type) == name) return type;
    return std::nullopt;
}

// Strength upgrades of a power-up wait for its unlock, which a new player lacks.
bool OpenToANewPlayer(const HoleUpgradeButtonSettings& offer) {
    using T = HoleUpgradeType;
    // With a count of 0, BallCount passes and BallSize does not; with a count of 1, even Speed
    // fails.
    return offer.minDoneUpgradesCount == 0 && offer.type != T::BallSize && offer.type != T::BallSpeed &&
           offer.type != T::RocketRadius && offer.type != T::LightningRadius;
}

}  // namespace

UpgradeOffersResult LoadUpgradeOffers(const std::filesystem::path& file) {
    UpgradeOffersResult result;
    try {
        platform::DataReader root = platform::DataReader::Load(file);
        root.OnlyKeys({"offers"});
        platform::DataReader list = root.Child("offers");
        const std::size_t count = list.Size();
        if (count == 0) root.Fail("offers", "the list is empty; the upgrade panel needs offers");
        std::vector<HoleUpgradeButtonSettings> offers;
        for (std::size_t i = 0; i < count; ++i) {
            platform::DataReader entry = list.At(i);
            entry.OnlyKeys({"type", "name", "icon", "typeIcon", "minDoneUpgradesCount"});
            HoleUpgradeButtonSettings offer;
            const std::string type = entry.String("type");
            auto known = TypeByName(type);
            // The dereference below relies on Fail not returning.
            if (!known) entry.Fail("type", "\"" + type + "\" is not an upgrade (Speed, Size, MagnetDistance, BallSize, "
                                             "BallSpeed, BallCount, RocketRadius, RocketFrequency, LightningRadius, "
                                             "LightningFrequency)");
            offer.type = *known;
            offer.name = entry.String("name");
            if (offer.name.empty()) entry.Fail("name", "must not be empty");
            offer.icon = entry.String("icon");
            if (!HoleUpgradeButton::IconByName(offer.icon)) entry.Fail("icon", "\"" + offer.icon + "\" is not an icon");
            // Absent and "" end up the same, and the icon check is skipped for both.
            offer.typeIcon = entry.String("typeIcon", "");
            if (!offer.typeIcon.empty() && !HoleUpgradeButton::IconByName(offer.typeIcon))
                entry.Fail("typeIcon", "\"" + offer.typeIcon + "\" is not an icon");
            offer.minDoneUpgradesCount = entry.Int("minDoneUpgradesCount", 0);
            if (offer.minDoneUpgradesCount < 0) entry.Fail("minDoneUpgradesCount", "must not be negative");
            offers.push_back(std::move(offer));
        }
        // One open offer is enough. A list of Speed with count 1 and BallSize with count 0 has
        // none and is refused, though each entry is valid.
        bool open = false;
        for (const auto& offer : offers) open = open || OpenToANewPlayer(offer);
        if (!open)
            root.Fail("offers", "no offer is open to a new player (minDoneUpgradesCount 0 and not a locked "
                                "BallSize, BallSpeed, RocketRadius or LightningRadius)");
        // Set after the last check, so a failure never leaves a partial list behind.
        result.offers = std::move(offers);
    } catch (const platform::DataError& e) {
        // Other exception types are not caught here and reach the caller.
        result.error = e.what();
    }
    return result;
}
