/*
 * Builds the race display and the level label out of UI objects and their components, and returns
 * pointers for the caller to wire up. BuildRaceHud always makes both layouts, the single bar and
 * the group of racers, and only switches one of them off, so no pointer in the result is null.
 * BuildRacer makes one row and adds its controller and mark to the lists, so the order of its
 * calls is the order of the racers. The result owns nothing: the pointers hold only while the UI
 * objects exist.
 */
#include "app/hud/RaceHud.h"

#include <string>

#include "app/hud/HudStyle.h"
#include "game/hud/BotProgressGroupValueSetter.h"
#include "game/hud/LevelProgressController.h"
#include "game/hud/LevelText.h"
#include "game/hud/MainPlayerProgressHandler.h"
#include "game/hud/ProgressColorChanger.h"
#include "game/hud/ProgressFirstPlaceChanger.h"
#include "game/hud/ProgressGroupColorChanger.h"
#include "game/hud/ProgressGroupFirstPlaceHandler.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

using platform::UIFactory;

namespace {

// Compact rows: the race reads at a glance and leaves the field ahead open.
constexpr glm::vec2 BarSize{560.0f, 20.0f};
// A bar of 20 and a gap of 12. Four rows make 128, the height given to the root below.
constexpr float RowStep = 32.0f;
constexpr int Racers = 4;

// One racer's bar: track, fill, the tip marker riding the fill's end, and
// the place marks left of it.
LevelProgressController& BuildRacer(platform::Transform& group, int index, RaceHud& hud) {
    // The first row lies half a step under the group's top and each further one a full step lower:
    // -16, -48, -80 and -112.
    platform::Slider& slider = UIFactory::CreateBar(group, "Racer" + std::to_string(index), {0.5f, 1.0f},
                                                    {20.0f, -RowStep * 0.5f - RowStep * static_cast<float>(index)},
                                                    BarSize, HudStyle::Track, platform::Color::White());
    platform::GameObject& bar = slider.GetGameObject();
    auto& controller = bar.AddComponent<LevelProgressController>();
    controller.SetSlider(&slider);

    platform::Transform& fill = slider.fillRect->GetTransform();
    // Anchored to the right edge of the fill, not of the bar, so the marker moves along as the
    // fill grows without any code of its own. At 38 against 26 the ring shows 6 around the tip.
    platform::Image& ring = UIFactory::CreateIcon(fill, "TipRing", platform::IconKind::Ring, {1.0f, 0.5f}, {0, 0}, {38, 38});
    platform::Image& tip = UIFactory::CreateIcon(fill, "Tip", platform::IconKind::Circle, {1.0f, 0.5f}, {0, 0}, {26, 26});
    UIFactory::CreateIcon(tip.GetTransform(), "TipShine", platform::IconKind::Circle, {0.5f, 0.5f}, {0, 0}, {10, 10});
    bar.AddComponent<ProgressColorChanger>().SetImages(slider.fillRect->GetGameObject().GetComponent<platform::Image>(),
                                                      &tip, &ring);

    // The crown and the plain dot share the place left of the bar; the changer gets both objects
    // so that it can switch between them.
    platform::Image& first = UIFactory::CreateIcon(bar.GetTransform(), "FirstPlace", platform::IconKind::FirstPlace,
                                                   {0.0f, 0.5f}, {-36, 3}, {46, 46});
    platform::Image& other = UIFactory::CreateIcon(bar.GetTransform(), "OtherPlace", platform::IconKind::Circle,
                                                   {0.0f, 0.5f}, {-36, 0}, {18, 18}, HudStyle::Track);
    auto& mark = bar.AddComponent<ProgressFirstPlaceChanger>();
    mark.SetIndicators(&first.GetGameObject(), &other.GetGameObject());
    // Row 0 is the player's, here as in the list of bars, so only it gets the label.
    if (index == 0) {
        platform::Text& you = UIFactory::CreateText(bar.GetTransform(), "You", "YOU", {1.0f, 0.5f}, {48, 0}, {84, 32}, 26);
        you.outline = 3.5f;
    }
    // Both lists grow together, which keeps bars[i] and marks[i] on the same racer.
    hud.bars.push_back(&controller);
    hud.marks.push_back(&mark);
    return controller;
}

}  // namespace

RaceHud BuildRaceHud(platform::RectTransform& parent, bool withRivals) {
    RaceHud hud;
    platform::RectTransform& root = UIFactory::CreateRect(parent.GetTransform(), "LevelProgress", {0.5f, 1.0f},
                                                          {0, -249}, {700, RowStep * Racers});
    hud.root = &root;

    platform::Slider& single = UIFactory::CreateBar(root.GetTransform(), "SingleBar", {0.5f, 1.0f}, {0, -40}, {640, 36},
                                                    HudStyle::Track, HudStyle::Player);
    hud.defaultBar = &single.GetGameObject().AddComponent<LevelProgressController>();
    hud.defaultBar->SetSlider(&single);
    // Exactly one layout is active: this takes the opposite of the group's state, set further
    // down.
    single.GetGameObject().SetActive(!withRivals);

    platform::RectTransform& group = UIFactory::CreateRect(root.GetTransform(), "RaceGroup", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Makes the group as large as the root; the rows hang from its top edge, which would otherwise
    // lie in the root's middle.
    group.SetStretched();
    hud.group = &group.GetGameObject();
    for (int i = 0; i < Racers; ++i) BuildRacer(group.GetTransform(), i, hud);
    hud.leader = &group.GetGameObject().AddComponent<ProgressGroupFirstPlaceHandler>();
    // One colour per row in the order of the bars, so the list has to grow if Racers does.
    group.GetGameObject().AddComponent<ProgressGroupColorChanger>().SetColors(
        {HudStyle::Player, HudStyle::Rival1, HudStyle::Rival2, HudStyle::Rival3});
    hud.bots = &group.GetGameObject().AddComponent<BotProgressGroupValueSetter>();
    group.GetGameObject().SetActive(withRivals);

    // Placed on the root, which stays active in both layouts; on the group it would be switched
    // off together with the rivals.
    hud.player = &root.GetGameObject().AddComponent<MainPlayerProgressHandler>();
    // The handler gets the player's bar of each layout. front() needs at least one racer, which
    // Racers ensures.
    hud.player->SetBars(hud.defaultBar, hud.bars.front());
    return hud;
}

LevelText& BuildLevelText(platform::RectTransform& parent) {
    platform::Text& text = UIFactory::CreateText(parent.GetTransform(), "LevelText", "Lv. 1", {0.5f, 1.0f}, {0, -110},
                                                 {360, 84}, 60);
    text.outline = 6.0f;
    text.outlineColor = HudStyle::Ink;
    auto& level = text.GetGameObject().AddComponent<LevelText>();
    // The component gets the text of its own object, so the two live and go together; "Lv. 1"
    // stands there until it writes a level.
    level.SetTextField(&text);
    return level;
}
