// The upgrade panel opens inside a physics step (the bar fills when a target
// reaches the underground trigger), so a showing must stay well inside a
// frame: the draw over the shipped offers, three cards built from the game's
// own template, and the old cards destroyed at the end of the frame.
//  - BM_UpgradePanelShow: one Show, Hide and frame per iteration.
#include <benchmark/benchmark.h>

#include "app/hud/UpgradeHud.h"
#include "app/hud/UpgradeOffersData.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

using namespace platform;

namespace {

void BM_UpgradePanelShow(benchmark::State& state) {
    UpgradeOffersResult offers = LoadUpgradeOffers(std::filesystem::path(GOBBLE_ASSETS_DIR) / "upgrades" / "offers.json");
    if (!offers) {
        state.SkipWithError(offers.error.c_str());
        return;
    }
    Engine engine(EngineConfig{.seed = 2});
    engine.BeginBuild();
    HoleUpgradesData table;
    for (HoleUpgradeType t : AllHoleUpgradeTypes) table.Values(t) = {1, 2, 3, 4};
    table._ballCounts = {0, 1, 2, 3};
    table._serializationSettings = KeldoGames::Serialization::SerializationSettings("Bench", false);
    engine.ActiveScene().CreateGameObject("HoleUpgrades").AddComponent<HoleUpgrades>().SetData(table);
    Canvas& canvas = UIFactory::CreateCanvas(engine.ActiveScene());
    RectTransform& root = UIFactory::CreateRect(canvas.GetTransform(), "Hud", {0.5f, 0.5f}, {0, 0}, {0, 0});
    root.SetStretched();
    UpgradePanelHud panel = BuildUpgradePanel(root, *offers.offers);
    engine.EndBuild();
    // Every power-up unlocked: all ten offers take part in the draw.
    for (HoleUpgradeType t : {HoleUpgradeType::BallCount, HoleUpgradeType::RocketFrequency,
                              HoleUpgradeType::LightningFrequency, HoleUpgradeType::Size})
        HoleUpgrades::Instance()->Upgrade(t);
    for (auto _ : state) {
        panel.panel->Show();
        panel.panel->Hide();
        engine.RunFrame();
    }
}
BENCHMARK(BM_UpgradePanelShow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
