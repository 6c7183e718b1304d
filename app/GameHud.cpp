#include "app/GameHud.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "app/hud/HudStyle.h"

#include "game/flow/SwipeTutorialHandController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

using namespace platform;

namespace {

const Color Ink{0.22f, 0.14f, 0.36f, 1.0f};
const Color Shade{0.12f, 0.08f, 0.22f, 0.55f};
const Color Muted{0.45f, 0.4f, 0.55f, 1};
constexpr float TimerLineY = -360.0f;  // under the race's four compact rows

// A panel stretched over its whole parent.
Image& FullScreen(Transform& root, const char* name, Color color) {
    // Created with no size at the centre; the anchors set below then span the parent's corners,
    // and the zero sizeDelta adds nothing to that area, so the panel follows the parent's size.
    Image& panel = UIFactory::CreatePanel(root, name, {0.5f, 0.5f}, {0, 0}, {0, 0}, color);
    RectTransform* rect = panel.GetGameObject().GetComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return panel;
}

struct Popup {
    GameObject* root;
    Button* button;
    std::vector<Text*> stats;  // the figures, one per column
};

// An opaque card in the middle of the screen over a backdrop that catches
// taps beside it: a title, a line under it, a row of figures with their
// labels, and one big button. The win card has no dim, so the confetti and the
// cheer around it are seen in full colour.
Popup MakePopup(Transform& root, const char* name, const char* title, const char* line, const char* label,
                IconKind icon, Color accent, Color backdropColor, std::initializer_list<const char*> statLabels) {
    Image& backdrop = FullScreen(root, name, backdropColor);
    backdrop.raycastTarget = true;  // a tap beside the card does nothing
    Transform& b = backdrop.GetTransform();
    UIFactory::CreatePanel(b, "CardShadow", {0.5f, 0.5f}, {0, 44}, {880, 900}, {0.1f, 0.06f, 0.2f, 0.35f}, 70)
        .raycastTarget = false;
    Image& card = UIFactory::CreatePanel(b, "Card", {0.5f, 0.5f}, {0, 60}, {860, 900}, {1, 1, 1, 1}, 64);
    Transform& c = card.GetTransform();
    Image& badge = UIFactory::CreateIcon(c, "Badge", IconKind::Circle, {0.5f, 1.0f}, {0, 0}, {260, 260}, accent);
    badge.raycastTarget = false;
    UIFactory::CreateIcon(badge.GetTransform(), "Icon", icon, {0.5f, 0.5f}, {0, 0}, {170, 170}).raycastTarget = false;
    Text& t = UIFactory::CreateText(c, "Title", title, {0.5f, 1.0f}, {0, -250}, {800, 130}, 96, Ink);
    t.bestFit = true;
    Text& l = UIFactory::CreateText(c, "Line", line, {0.5f, 1.0f}, {0, -370}, {760, 90}, 54, Muted);
    l.bestFit = true;
    Popup popup{&backdrop.GetGameObject(), nullptr, {}};
    const float columns = static_cast<float>(statLabels.size());
    const float width = 760.0f / columns;
    float x = -380.0f + width * 0.5f;
    for (const char* statLabel : statLabels) {
        Image& cell = UIFactory::CreatePanel(c, std::string(name) + " " + statLabel, {0.5f, 1.0f}, {x, -515},
                                             {width - 24, 140}, HudStyle::CardShade, 28);
        cell.raycastTarget = false;
        Text& figure = UIFactory::CreateText(cell.GetTransform(), "Figure", "", {0.5f, 0.5f}, {0, 18}, {width - 40, 80},
                                             68, Ink);
        figure.bestFit = true;
        UIFactory::CreateText(cell.GetTransform(), "Label", statLabel, {0.5f, 0.5f}, {0, -42}, {width - 40, 40}, 32,
                              Muted);
        popup.stats.push_back(&figure);
        x += width;
    }
    popup.button = &UIFactory::CreateButton(c, "Button", label, {0.5f, 0.0f}, {0, 150}, {560, 170}, accent);
    backdrop.GetGameObject().SetActive(false);
    return popup;
}

}  // namespace

GameScreens BuildGameScreens(Transform& root) {
    GameScreens s;

    // The countdown and the points share one line under the race, so the
    // field ahead of the hole stays open: the timer in a pill pulsing in the
    // last seconds, the points beside it.
    Image& pill = UIFactory::CreatePanel(root, "TimerPill", {0.5f, 1.0f}, {-105, TimerLineY}, {210, 82},
                                         {1, 1, 1, 0.92f}, 41);
    pill.raycastTarget = false;
    HudStyle::Lift(pill);
    s.timerPulse = &pill.GetTransform();
    s.timer = &UIFactory::CreateText(pill.GetTransform(), "Timer", "1:00", {0.5f, 0.5f}, {0, 0}, {210, 82}, 60, Ink);
    s.points = &UIFactory::CreateText(root, "Points", "0/0", {0.5f, 1.0f}, {125, TimerLineY}, {230, 64}, 46);
    s.points->outline = 4;
    s.points->bestFit = true;

    // The tutorial: a hand swinging over the lower half and what to do.
    Image& tutorial = FullScreen(root, "Tutorial", Color::Clear());
    tutorial.raycastTarget = false;
    Image& hand = UIFactory::CreateIcon(tutorial.GetTransform(), "Hand", IconKind::TutorialHand, {0.5f, 0.0f}, {0, 620},
                                        {220, 220});
    hand.raycastTarget = false;
    hand.GetGameObject().AddComponent<SwipeTutorialHandController>();
    Text& how = UIFactory::CreateText(tutorial.GetTransform(), "HowTo", "Drag to move the hole", {0.5f, 0.0f}, {0, 960},
                                      {900, 110}, 68);
    how.outline = 6;
    how.raycastTarget = false;
    s.tutorial = &tutorial.GetGameObject();

    const Popup win = MakePopup(root, "LevelUp", "Level complete!", "The crowd is yours.", "Next", IconKind::Star,
                                {0.36f, 0.78f, 0.38f, 1}, Color::Clear(), {"points", "coins", "place"});
    s.levelUp = win.root;
    s.nextLevel = win.button;
    s.winPoints = win.stats[0];
    s.winCoins = win.stats[1];
    s.winPlace = win.stats[2];
    const Popup fail = MakePopup(root, "GameOver", "Time's up!", "So close. Try again?", "Retry", IconKind::Ring,
                                 {1.0f, 0.45f, 0.4f, 1}, Shade, {"points"});
    s.gameOver = fail.root;
    s.replay = fail.button;
    s.failPoints = fail.stats[0];

    // The loading cover: drawn over everything while a level is replaced.
    Image& cover = FullScreen(root, "Loading", {0.42f, 0.33f, 0.78f, 1});
    cover.raycastTarget = true;
    UIFactory::CreateText(cover.GetTransform(), "Label", "Loading...", {0.5f, 0.5f}, {0, 0}, {800, 120}, 72);
    s.loading = &cover.GetGameObject();
    return s;
}
