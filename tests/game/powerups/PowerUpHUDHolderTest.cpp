#include <gtest/gtest.h>

#include "framework/serialization/SerializationEventsCaller.h"
#include "game/powerups/BallsCreater.h"
#include "game/powerups/PowerUpHUD.h"
#include "game/powerups/PowerUpHUDHolder.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/prefs/TempDataFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

using namespace platform;
using T = HoleUpgradeType;

namespace {

// Four values per type leave room for three upgrades above level 0. Level 0 is worth 0, so no
// power-up is unlocked in a fresh folder and the row starts empty.
HoleUpgradesData Uniform() {
    HoleUpgradesData data;
    for (T type : AllHoleUpgradeTypes) data.Values(type) = {0, 1, 2, 3};
    data._ballCounts[0] = 0;
    return data;
}

Prefab IconTemplate() {
    return Prefab("PowerUpIcon", [](GameObject& root) {
        RectTransform& rect = root.AddComponent<RectTransform>();
        rect.SetAnchored({0, 0}, {100, 100}, {120, 120});
        // The picture is created before the fill, and the test relies on that order: it reads the
        // children's images as [0] for the picture and [1] for the fill.
        Image& icon = UIFactory::CreateIcon(root.GetTransform(), "Icon", IconKind::Circle, {0.5f, 0.5f}, {0, 0}, {100, 100});
        Image& fill = UIFactory::CreateIcon(root.GetTransform(), "Fill", IconKind::Circle, {0.5f, 0.5f}, {0, 0}, {120, 120});
        fill.fillMethod = Image::FillMethod::Radial360;
        // Starts empty, so the full fill the test reads later must have been set by the HUD and
        // not by the template.
        fill.SetFillAmount(0.0f);
        root.AddComponent<PowerUpHUD>().SetImages(&icon, &fill);
    });
}

// A game run over a data folder: the upgrade table, a balls creator that
// waits for play (no game manager: it never starts a cooldown), and the row.
struct Row {
    Row(const std::filesystem::path& folder, std::vector<PowerUpSettings> settings)
        : engine(EngineConfig{.dataDir = folder}) {
        engine.RegisterScene(1, "Game", [settings](Scene& scene) {
            GameObject& upgrades = scene.CreateGameObject("HoleUpgrades");
            upgrades.AddComponent<KeldoGames::Serialization::SerializationEventsCaller>();
            upgrades.AddComponent<HoleUpgrades>().SetData(Uniform());
            scene.CreateGameObject("Balls").AddComponent<BallsCreater>();
            Canvas& canvas = UIFactory::CreateCanvas(scene);
            RectTransform& row = UIFactory::CreateRect(canvas.GetTransform(), "Row", {0, 0}, {0, 0}, {600, 140});
            row.GetGameObject().AddComponent<PowerUpHUDHolder>().Configure(IconTemplate(), settings, {140, 0});
        });
        engine.LoadSceneImmediate(1);
        engine.RunFrame();
    }
    PowerUpHUDHolder& Holder() { return *engine.FindFirstObjectOfType<PowerUpHUDHolder>(); }
    std::vector<PowerUpType> Types() {
        std::vector<PowerUpType> types;
        for (auto& icon : Holder().Icons()) types.push_back(icon->Type());
        return types;
    }
    // Icons on show: a kept icon waits switched off until its unlock.
    int Shown() {
        const Transform& row = Holder().GetTransform();
        int shown = 0;
        for (int i = 0; i < row.ChildCount(); ++i) shown += row.GetChild(i)->GetGameObject().IsActiveSelf() ? 1 : 0;
        return shown;
    }
    Engine engine;
};

// Balls sit at index 1, which is the entry the second test erases. The list is built before Row's
// constructor starts its engine, so fetching the icons must work without one.
std::vector<PowerUpSettings> AllPictures() {
    return {{Icons::Get(IconKind::Magnet), PowerUpType::Magnet},
            {Icons::Get(IconKind::Ball), PowerUpType::Balls},
            {Icons::Get(IconKind::Rocket), PowerUpType::Rockets},
            {Icons::Get(IconKind::Lightning), PowerUpType::Lightnings}};
}

}  // namespace

TEST(PowerUpHUDHolder, AddsAnIconPerUnlockedPowerUpOnceAndStartsWithTheStoredOnes) {
    TempDataFolder folder;
    {
        Row row(folder.Path(), AllPictures());
        EXPECT_TRUE(row.Types().empty());
        EXPECT_EQ(row.Shown(), 0);
        const int built = row.Holder().GetTransform().ChildCount();
        HoleUpgrades& table = *HoleUpgrades::Instance();
        for (T type : {T::BallSize, T::RocketRadius, T::Speed}) table.Upgrade(type);
        EXPECT_TRUE(row.Types().empty());
        table.Upgrade(T::LightningFrequency);
        table.Upgrade(T::BallCount);
        table.Upgrade(T::BallCount);
        table.Upgrade(T::MagnetDistance);
        EXPECT_EQ(row.Types(), (std::vector{PowerUpType::Lightnings, PowerUpType::Balls, PowerUpType::Magnet}));
        // The unlocks in play showed icons kept from the set-up, each on show with its own picture.
        EXPECT_EQ(row.Holder().GetTransform().ChildCount(), built);
        EXPECT_EQ(row.Shown(), 3);
        auto& icons = row.Holder().Icons();
        const std::pair<std::size_t, IconKind> pictures[] = {{0, IconKind::Lightning}, {1, IconKind::Ball}, {2, IconKind::Magnet}};
        for (auto [i, kind] : pictures) {
            EXPECT_TRUE(icons[i]->GetGameObject().IsActiveInHierarchy());
            EXPECT_EQ(icons[i]->GetGameObject().GetComponentsInChildren<Image>()[0]->sprite, Icons::Get(kind));
        }
        // Each next icon sits one step further along the row.
        EXPECT_EQ(icons[2]->GetGameObject().GetComponent<RectTransform>()->anchoredPosition, glm::vec2(380, 100));
        // The balls creator has no cooldown yet: its fill is full.
        row.engine.RunFrame();
        EXPECT_EQ(icons[1]->GetGameObject().GetComponentsInChildren<Image>()[1]->GetFillAmount(), 1.0f);
    }
    // The next run starts with the stored unlocks in the fixed order.
    Row next(folder.Path(), AllPictures());
    EXPECT_EQ(next.Types(), (std::vector{PowerUpType::Magnet, PowerUpType::Balls, PowerUpType::Lightnings}));
}

// A power-up without a picture is skipped with a line on stderr; the upgrade
// itself, its save and the later icons go on.
TEST(PowerUpHUDHolder, ATypeWithoutAPictureIsSkippedAndTheUpgradeGoesOn) {
    TempDataFolder folder;
    auto pictures = AllPictures();
    pictures.erase(pictures.begin() + 1);  // no balls picture
    Row row(folder.Path(), pictures);
    HoleUpgrades& table = *HoleUpgrades::Instance();
    int later = 0;
    table.UpgradeEvent.Subscribe([&](T, float) { ++later; });
    testing::internal::CaptureStderr();
    table.Upgrade(T::BallCount);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("power-up"), std::string::npos);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(table.GetLevel(T::BallCount), 1);
    table.Upgrade(T::RocketFrequency);
    EXPECT_EQ(row.Types(), std::vector{PowerUpType::Rockets});
    EXPECT_EQ(row.Shown(), 1);
}
