/*
 * Builds the upgrade part of the HUD: a two-layer progress bar and a panel in which the player
 * picks an offer. Both builders create their widgets under the given parent, attach the component
 * that drives them to their own root, and return plain pointers for the caller to work with. Two
 * templates go along with them, one for the rising text and one for an offer's card; their lambdas
 * hold the recipe, and nothing is created until a template is built into an object. Components are
 * wired last, after the widgets they point to exist.
 */
#include "app/hud/UpgradeHud.h"

#include "app/hud/HudStyle.h"
#include "framework/ui/InGameLinearAbstractProgressBar.h"
#include "game/upgrades/HoleUpgradeButton.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "game/upgrades/TextFlyer.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

using platform::UIFactory;

namespace {

// Label text that may shrink to fit its box. It clears the outline, so a caller that wants one, as
// both titles do, must set it on the returned text afterwards.
platform::Text& Label(platform::Transform& parent, const char* name, const char* text, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size, float fontSize, platform::Color color, platform::TextAnchor align) {
    platform::Text& t = UIFactory::CreateText(parent, name, text, anchor, pos, size, fontSize, color, align);
    t.bestFit = true;
    // The floor follows the asked size: an offer's name at 60 may go down to 36, its level at 40
    // down to 24.
    t.minFontSize = fontSize * 0.6f;
    t.outline = 0.0f;  // dark type on a light card reads clean without one
    return t;
}

}  // namespace

platform::Prefab TextFlyerTemplate() {
    return {"TextFlyer", [](platform::GameObject& root) {
                auto& text = root.AddComponent<platform::TextMesh>();
                text.fontSize = 0.9f;
                text.color = HudStyle::Gold;
                text.outlineColor = HudStyle::Ink;
                text.outline = 0.1f;
                text.sortingOrder = 10;
                // The flyer is handed the address of the mesh on its own object, so the mesh has
                // to be added first.
                root.AddComponent<TextFlyer>().Configure({&text, 2.6f, 0.85f});
            }};
}

UpgradeBarHud BuildUpgradeBar(platform::RectTransform& parent) {
    UpgradeBarHud hud;
    constexpr glm::vec2 size{720, 56};
    platform::RectTransform& root =
        UIFactory::CreateRect(parent.GetTransform(), "UpgradeBar", {0.5f, 0.0f}, {30, 210}, size);
    hud.root = &root;
    // The lagging layer brings the visible track and a nearly opaque white fill.
    platform::Slider& back = UIFactory::CreateBar(root.GetTransform(), "Back", {0.5f, 0.5f}, {0, 0}, size,
                                                  HudStyle::Track, {1, 1, 1, 0.9f});
    // Same place and size as the layer behind it, but with a clear track: a solid one would cover
    // the white fill and the lag could not be seen.
    platform::Slider& front = UIFactory::CreateBar(root.GetTransform(), "Front", {0.5f, 0.5f}, {0, 0}, size,
                                                   platform::Color::Clear(), HudStyle::Gold);
    // At 104 the circle is taller than the 56 bar. The star is its child, so the two move
    // together.
    platform::Image& badge = UIFactory::CreateIcon(root.GetTransform(), "StarBack", platform::IconKind::Circle,
                                                   {0.0f, 0.5f}, {-20, 0}, {104, 104}, HudStyle::Accent);
    UIFactory::CreateIcon(badge.GetTransform(), "Star", platform::IconKind::Star, {0.5f, 0.5f}, {0, 2}, {78, 78});
    platform::Text& title = Label(root.GetTransform(), "Title", "UPGRADE", {0.5f, 1.0f}, {0, 26}, {320, 44}, 34,
                                  platform::Color::White(), platform::TextAnchor::MiddleCenter);
    // This title stands on no card, so it gets back the outline Label took away.
    title.outline = 4.0f;
    title.outlineColor = HudStyle::Ink;
    hud.title = &title;

    // The settings go into the component's constructor, so both sliders must be set before
    // AddComponent.
    KeldoGames::InGameLinearAbstractProgressBar::Settings s;
    s.backSlider = &back;
    s.frontSlider = &front;
    s.fillSpeed = 1.2f;
    s.backSliderDelay = 0.25f;
    hud.widget = &root.GetGameObject().AddComponent<KeldoGames::InGameLinearAbstractProgressBar>(s);
    hud.textFlyerTemplate = TextFlyerTemplate();
    return hud;
}

// An offer's card as a recipe. The texts start empty and both icons start as a star;
// HoleUpgradeButton receives pointers to them through Parts.
platform::Prefab UpgradeButtonTemplate() {
    return {"UpgradeButton", [](platform::GameObject& root) {
                auto& rect = root.AddComponent<platform::RectTransform>();
                // The row is a little larger than its 860 by 330 card: 12 in width and 26 in
                // height.
                rect.sizeDelta = {872, 356};
                platform::Transform& t = root.GetTransform();
                HoleUpgradeButton::Parts parts;
                // A fixed card centred in its row of the panel.
                parts.button = &UIFactory::CreateButton(t, "Card", "", {0.5f, 0.5f}, {0, 0}, {860, 330}, HudStyle::Card);

                // Matches the card's place and size exactly, so that once switched on it covers
                // the whole card; it starts switched off.
                parts.blockedBG = &UIFactory::CreatePanel(t, "MaxedCover", {0.5f, 0.5f}, {0, 0}, {860, 330}, HudStyle::Maxed, 99);
                parts.blockedBG->GetGameObject().SetActive(false);

                platform::Image& iconBack = UIFactory::CreateIcon(t, "IconBack", platform::IconKind::Circle,
                                                                  {0.0f, 0.5f}, {150, 0}, {230, 230}, HudStyle::CardShade);
                parts.icon = &UIFactory::CreateIcon(iconBack.GetTransform(), "Icon", platform::IconKind::Star,
                                                    {0.5f, 0.5f}, {0, 0}, {176, 176});
                // The badge hangs on the icon's lower right corner, pulled 24 inwards on both
                // axes.
                platform::Image& holder = UIFactory::CreateIcon(iconBack.GetTransform(), "Badge", platform::IconKind::Circle,
                                                                {1.0f, 0.0f}, {-24, 24}, {86, 86}, HudStyle::Accent);
                // Parts gets the inner icon, not the circle behind it; code that wants the circle
                // has to go through the icon's parent.
                parts.typeIcon = &UIFactory::CreateIcon(holder.GetTransform(), "BadgeIcon", platform::IconKind::Star,
                                                        {0.5f, 0.5f}, {0, 0}, {62, 62});

                // Name and details share the same x and width, so their left edges line up.
                parts.nameField = &Label(t, "Name", "", {0.0f, 0.5f}, {570, 62}, {540, 76}, 60, HudStyle::Ink,
                                         platform::TextAnchor::MiddleLeft);
                parts.detailsField = &Label(t, "Details", "", {0.0f, 0.5f}, {570, -50}, {540, 64}, 48, HudStyle::Gain,
                                            platform::TextAnchor::MiddleLeft);
                platform::Image& pill = UIFactory::CreatePanel(t, "LevelPill", {1.0f, 1.0f}, {-118, -62}, {180, 64},
                                                               HudStyle::Accent, 32);
                // A child of the pill, 16 narrower and 8 lower than it, which keeps the text off
                // the edge.
                parts.levelField = &Label(pill.GetTransform(), "Level", "", {0.5f, 0.5f}, {0, 0}, {164, 56}, 40,
                                          platform::Color::White(), platform::TextAnchor::MiddleCenter);
                // Comes last, when the pointers above have been filled in.
                root.AddComponent<HoleUpgradeButton>().SetParts(parts);
            }};
}

// Takes the list by value: a caller that is done with its offers can move them in and save a copy.
UpgradePanelHud BuildUpgradePanel(platform::RectTransform& parent, std::vector<HoleUpgradeButtonSettings> offers) {
    UpgradePanelHud hud;
    platform::RectTransform& root = UIFactory::CreateRect(parent.GetTransform(), "UpgradePanel", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The zero size above is a placeholder; stretching makes the root follow its parent. The
    // backdrop does the same within the root.
    root.SetStretched();
    hud.root = &root;

    platform::Image& dim = UIFactory::CreatePanel(root.GetTransform(), "Backdrop", {0.5f, 0.5f}, {0, 0}, {0, 0}, HudStyle::Dim);
    dim.GetComponent<platform::RectTransform>()->SetStretched();
    dim.raycastTarget = true;  // no steering through the panel
    // Card and title are children of the backdrop, so switching `bg` shows or hides them with it.
    platform::Image& card = UIFactory::CreatePanel(dim.GetTransform(), "Card", {0.5f, 0.5f}, {0, -20}, {960, 1380},
                                                   HudStyle::Accent, 64);
    platform::Text& title = Label(card.GetTransform(), "Title", "Pick an upgrade!", {0.5f, 1.0f}, {0, -100}, {860, 110},
                                  80, platform::Color::White(), platform::TextAnchor::MiddleCenter);
    title.outline = 6.0f;
    title.outlineColor = HudStyle::Ink;
    hud.bg = &dim.GetGameObject();

    // The offers' container hangs on the root, not on the backdrop, so it has to be switched
    // separately from `bg`.
    platform::RectTransform& container =
        UIFactory::CreateRect(root.GetTransform(), "Offers", {0.5f, 0.5f}, {0, -90}, {900, 1110});
    hud.container = &container.GetGameObject();
    // Hidden one by one, while the root that carries the panel component is left as it is.
    hud.bg->SetActive(false);
    hud.container->SetActive(false);

    hud.buttonTemplate = UpgradeButtonTemplate();
    hud.panel = &root.GetGameObject().AddComponent<HoleUpgradePanel>();
    HoleUpgradePanel::Settings s;
    s.buttonTemplate = hud.buttonTemplate;
    // `offers` is moved from here, so it must not be read below this line.
    s.settings = std::move(offers);
    s.container = hud.container;
    s.bg = hud.bg;
    // Three rows of 356 with two gaps of 14 come to 1096, which fits the container's height of
    // 1110. Change the row height, the margin or the container with the others in mind.
    s.buttonMargin = 14.0f;
    hud.panel->Configure(s);
    return hud;
}
