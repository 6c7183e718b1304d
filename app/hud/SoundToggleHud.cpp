/*
 * Builds the sound switch on the HUD and, through BuildGameSound, the scene objects that play the
 * sound. The switch is a disc with two notes in the same spot, one for on and one for off, and
 * both are handed to the Toggle and SoundToggle components on the disc. BuildSoundToggle alone
 * makes no sound manager; a scene that needs the whole set calls BuildGameSound.
 */
#include "app/hud/SoundToggleHud.h"

#include "app/hud/HudStyle.h"

#include "framework/services/SoundManager.h"
#include "game/sound/GameSounds.h"
#include "game/sound/SoundToggle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIFactory.h"

using namespace platform;

namespace {

// The haptics switch's look: a slate glyph while on, grey and struck through in red while off.
constexpr Color OnInk{0.29f, 0.31f, 0.41f, 1.0f};
constexpr Color OffInk{0.55f, 0.56f, 0.64f, 1.0f};
constexpr Color Strike{1.0f, 0.29f, 0.29f, 1.0f};
constexpr glm::vec2 Size{124, 124};
// Escaped as UTF-8 bytes, so it does not depend on the encoding of the source file.
constexpr const char* Note = "\xE2\x99\xAA";  // a musical note

}  // namespace

SoundToggleHud BuildSoundToggle(RectTransform& parent) {
    SoundToggleHud hud;
    // Beside the haptics switch (at -95 from the right), one switch's width and a gap to its left.
    Image& bg = UIFactory::CreateIcon(parent.GetTransform(), "SoundToggle", IconKind::Circle, {1.0f, 1.0f}, {-235, -110},
                                      Size, {1, 1, 1, 0.92f});
    // The centres of the two switches are 235 - 95 = 140 apart, which leaves 16 between discs of
    // 124.
    HudStyle::Lift(bg);
    Text& offNote = UIFactory::CreateText(bg.GetTransform(), "Off", Note, {0.5f, 0.5f}, {0, 4}, Size, 78.0f, OffInk);
    offNote.outline = 0.0f;
    // A child of the off note, so it shows and hides with it. Its -4 cancels the note's +4 and
    // centres the stroke on the disc.
    Image& strike = UIFactory::CreatePanel(offNote.GetTransform(), "Strike", {0.5f, 0.5f}, {0, -4}, {92, 12}, Strike, 6);
    strike.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -45.0f});
    Text& onNote = UIFactory::CreateText(bg.GetTransform(), "On", Note, {0.5f, 0.5f}, {0, 4}, Size, 78.0f, OnInk);
    onNote.outline = 0.0f;

    Toggle& toggle = bg.GetGameObject().AddComponent<Toggle>();
    toggle.graphic = &onNote.GetGameObject();
    // The state is told by swapping the notes, so the toggle's own tint is not wanted.
    toggle.tint = false;
    hud.toggle = &toggle;
    hud.on = &onNote.GetGameObject();
    hud.off = &offNote.GetGameObject();
    bg.GetGameObject().AddComponent<SoundToggle>().Configure(hud.toggle, hud.on, hud.off);
    return hud;
}

SoundToggleHud BuildGameSound(Scene& scene, RectTransform& hudRoot) {
    // The manager comes first, so it is already there when the sounds and the switch are set up.
    scene.CreateGameObject("SoundManager").AddComponent<KeldoGames::SoundManager>();
    scene.CreateGameObject("GameSounds").AddComponent<GameSounds>();
    return BuildSoundToggle(hudRoot);
}
