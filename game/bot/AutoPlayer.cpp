#include "game/bot/AutoPlayer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/hole/Hole.h"
#include "game/targets/HoleTarget.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/ScriptedInput.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

constexpr int StartFrame = 30;     // play starts on the first frame after it with the pointer held
constexpr int FramesPerAim = 4;    // a person re-aims a few times a second, not every frame
constexpr float CheckSeconds = 1.5f;  // how often headway toward the goal is judged

bool Shows(const Ref<GameObject>& go) { return go && go->IsActiveInHierarchy(); }

Button* PopupButton(GameObject* popup) {
    if (!popup) return nullptr;
    Transform* t = popup->GetTransform().Find("Card/Button");
    return t ? t->GetGameObject().GetComponent<Button>() : nullptr;
}

}  // namespace

void AutoPlayer::Configure(ScriptedInput* input, Settings settings) {
    _input = input;
    _settings = std::move(settings);
    _brain = BotBrain(_settings.brain);
}

void AutoPlayer::Start() {
    // The hand's own generator follows the run's seed, so a seed replays the same hand.
    _hand = CasualHand(platform::Random::Current().Seed());
    // The screens the bot reads, found once by the names they show under.
    for (const auto& go : Engine::Current().ActiveScene().Objects()) {
        const std::string& name = go->GetName();
        if (name == "LevelUp") _levelUp.Reset(go.get());
        else if (name == "GameOver") _gameOver.Reset(go.get());
        else if (name == "Loading") _loading.Reset(go.get());
        else if (name == "UpgradePanel") _upgradePanel.Reset(go.get());
    }
    _next.Reset(PopupButton(_levelUp.Get()));
    _replay.Reset(PopupButton(_gameOver.Get()));
}

glm::vec2 AutoPlayer::Anchor() const {
    return {0.5f * static_cast<float>(platform::Screen::Width()), 0.36f * static_cast<float>(platform::Screen::Height())};
}

// Pixels from the press to full deflection, at any screen size (the canvas
// scales with the screen; a longer pull is clamped).
float AutoPlayer::Reach() const {
    return 200.0f * std::max(static_cast<float>(platform::Screen::Width()) / 1080.0f, static_cast<float>(platform::Screen::Height()) / 1920.0f);
}

void AutoPlayer::Schedule() {
    // Only the next frame is ever scheduled: what came before is spent.
    if (Time::FrameCount() > _busyUntil) _input->Clear();
}

void AutoPlayer::Press(glm::vec2 at) {
    Schedule();
    _input->Press(Time::FrameCount() + 1, at);
    _held = true;
    _pressAt = at;
    _pressScreen = {platform::Screen::Width(), platform::Screen::Height()};
    _busyUntil = Time::FrameCount() + 1;
    // Headway is judged from the press: a lifted thumb made none, and that is
    // no reason to give up a crowd.
    _checkTime = Time::GetTime();
    _checkDistance = 1e30f;
}

void AutoPlayer::Release() {
    if (!_held) return;
    Schedule();
    _input->Release(Time::FrameCount() + 1);
    _held = false;
    _busyUntil = Time::FrameCount() + 1;
}

void AutoPlayer::Click(Button* button) {
    if (!button) return;
    RectTransform* rect = button->GetGameObject().GetComponent<RectTransform>();
    if (!rect) return;
    Schedule();
    const int f = Time::FrameCount();
    _input->Press(f + 1, rect->GetScreenPosition());
    _input->Release(f + 3);
    _held = false;
    _busyUntil = f + 3;
    _lastClick = Time::GetTime();
}

AutoPlayer::View AutoPlayer::Look() {
    if (Shows(_loading)) return View::Loading;
    if (Shows(_levelUp)) return View::Won;
    if (Shows(_gameOver)) return View::Failed;
    if (_upgradePanel && !_upgradePanel->GetComponentsInChildren<Button>().empty()) return View::Upgrade;
    return View::Play;
}

namespace {

bool ShowsMaxed(Button* card) {
    Transform* offer = card->GetTransform().GetParent();
    Transform* cover = offer ? offer->Find("MaxedCover") : nullptr;
    return cover && cover->GetGameObject().IsActiveInHierarchy();
}

}  // namespace

bool AutoPlayer::ClickUpgrade() {
    // Each offer is a card button; its label and its maxed cover sit beside it.
    std::vector<Button*> cards = _upgradePanel->GetComponentsInChildren<Button>();
    if (cards.empty()) return false;
    if (_settings.skill == Skill::Casual) {
        // Any card, as it comes: a maxed one does nothing, and the next look picks again.
        Button* card = cards[static_cast<std::size_t>(_hand.PickCard(static_cast<int>(cards.size())))];
        Click(card);
        return !ShowsMaxed(card);
    }
    Button* chosen = nullptr;
    std::size_t rank = _settings.upgradePreference.size();
    for (Button* card : cards) {
        Transform* offer = card->GetTransform().GetParent();
        if (!offer || ShowsMaxed(card)) continue;
        Transform* label = offer->Find("Name");
        const Text* text = label ? label->GetGameObject().GetComponent<Text>() : nullptr;
        const std::string name = text ? text->GetText() : std::string();
        const auto& order = _settings.upgradePreference;
        const std::size_t r = static_cast<std::size_t>(std::find(order.begin(), order.end(), name) - order.begin());
        if (!chosen || r < rank) chosen = card, rank = r;
    }
    if (!chosen) return false;
    Click(chosen);
    return true;
}

void AutoPlayer::Update() {
    if (!_input) return;
    const int frame = Time::FrameCount();
    const float now = Time::GetTime();
    if (frame <= StartFrame || frame <= _busyUntil) return;

    const View screen = Look();
    if (screen != _screen) {
        _screen = screen;
        _screenSince = now;
        _readFor = _settings.skill == Skill::Casual ? _hand.ReadSeconds() : _settings.readSeconds;
        if (screen == View::Won || screen == View::Failed) {
            ++_outcomes;
            const bool last = _settings.untilLevel > 0 ? _endAtOutcome
                                                       : _settings.levels > 0 && _outcomes >= _settings.levels;
            if (last && !_done) {
                _done = true;
                Release();
                DoneEvent.Raise();
            }
        }
        if (screen == View::Play) _checkTime = now, _checkDistance = 1e30f, _landAt = now;
    }
    if (_done) return;

    const bool read = now - _screenSince >= _readFor;
    const bool retry = now - _lastClick >= 1.0f;  // a click the screen did not take yet
    switch (screen) {
        case View::Loading: Release(); return;
        case View::Won:
        case View::Failed:
            Release();
            if (read && retry && frame > _busyUntil) {
                Click(screen == View::Won ? _next.Get() : _replay.Get());
                _brain.Reset();
                _hand.Forget();
            }
            return;
        case View::Upgrade:
            Release();
            if (read && retry && frame > _busyUntil && ClickUpgrade()) ++_upgrades;
            return;
        case View::Play: Play(now); return;
    }
}

void AutoPlayer::Play(float now) {
    Hole* hole = Hole::Instance();
    HoleTargetsGrid* grid = HoleTargetsGrid::Instance();
    if (!hole || !grid) return;
    const int frame = Time::FrameCount();
    const bool casual = _settings.skill == Skill::Casual;
    // The joystick's centre is where the press went down: when the screen
    // changes under a held press, the anchor moves and the centre does not, so
    // the bot lets go and presses again where its thumb now rests.
    if (_held && _pressScreen != glm::ivec2(platform::Screen::Width(), platform::Screen::Height())) {
        Release();
        return;
    }
    if (casual && _held && _hand.WantsToLift(now)) {
        Release();
        _landAt = _hand.Rest(now);
        return;
    }
    if (!_held) {
        if (casual && now < _landAt) return;
        Press(casual ? Anchor() + _hand.Land(now) * Reach() : Anchor());
        return;
    }
    if (frame % FramesPerAim != 0) return;

    // The figures on the ground, where they stand and at their sizes; those
    // already dropping into the hole are gone from view.
    _seen.clear();
    for (const auto& target : grid->Targets()) {
        const HoleTarget* t = target.Get();
        if (!t) continue;
        const glm::vec3 p = t->GetTransform().GetPosition();
        if (p.y < -0.3f) continue;
        _seen.push_back({{p.x, p.z}, t->GetTransform().GetLossyScale().x});
    }
    const glm::vec3 at = hole->Position();
    const float size = hole->HoleRealSize();

    // No headway toward a goal still away from the hole for a while (a crowd
    // pressed into a corner the hole cannot reach, say): try another crowd.
    const glm::vec2 here(at.x, at.z);
    if (now - _checkTime >= CheckSeconds) {
        const float distance = _brain.HasGoal() ? glm::distance(here, _brain.Goal()) : 0.0f;
        if (_brain.HasGoal() && distance > 2.0f * size && distance > _checkDistance - 0.5f) _brain.GiveUpGoal(now);
        _checkTime = now;
        _checkDistance = _brain.HasGoal() ? distance : 1e30f;
    }
    const glm::vec2 wanted = _brain.Aim(here, size, _seen, now);
    const glm::vec2 aim = casual ? _hand.Steer(wanted, now) : wanted;
    Schedule();
    // Up the screen is forward (+z) in the world, right is +x.
    _input->Move(frame + 1, _pressAt + aim * Reach());
    _busyUntil = frame + 1;
}
