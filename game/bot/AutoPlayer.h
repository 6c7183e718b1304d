#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/ext/vector_int2.hpp>

#include "game/bot/BotBrain.h"
#include "game/bot/CasualHand.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class GameObject;
class ScriptedInput;
}  // namespace platform

// The bot: plays the game through the pointer, as a person would. It looks at
// what is on the screen only (the hole and the figures where they stand, at
// their sizes; which popup or panel shows and where its buttons are; the
// buttons' labels) and acts by scheduling pointer changes for the next frame:
// it holds the pointer after frame 30 and works the floating joystick toward
// the crowd its brain picks, clicks an offer when the upgrade panel opens, and
// next-level or replay on the popups. A casual bot puts a player's thumb
// (CasualHand) between the brain and the pointer.
class AutoPlayer : public platform::Component {
public:
    // Strong: reacts at once and aims true. Casual: a typical phone player's
    // reaction, wobble, pauses and upgrade choice (see CasualHand).
    enum class Skill { Strong, Casual };

    struct Settings {
        Skill skill = Skill::Strong;
        // Outcomes (wins and losses) to play; 0 plays on without end.
        int levels = 1;
        // One-based level whose first outcome ends the run instead, replays
        // of lost levels included on the way; 0: `levels` decides.
        int untilLevel = 0;
        // Offers by their label, the first that shows and is not maxed is taken.
        std::vector<std::string> upgradePreference{"Hole Size", "Hole Speed", "Magnet",      "Balls",
                                                   "Rockets",   "Lightning",  "Ball Size",   "Ball Speed",
                                                   "Rocket Blast", "Shock Range"};
        // Seconds a popup or the panel shows before the strong bot clicks it
        // (a casual one takes CasualHand's reading time).
        float readSeconds = 0.6f;
        BotBrain::Settings brain;
    };

    // Raised once, when the last outcome asked for has shown.
    platform::Event<> DoneEvent;

    void Configure(platform::ScriptedInput* input, Settings settings);
    bool IsDone() const { return _done; }
    // The outcome now showing (or about to) is the run's last.
    void EndAtThisOutcome() { _endAtOutcome = true; }
    int Outcomes() const { return _outcomes; }
    int UpgradesChosen() const { return _upgrades; }

    void Start() override;
    void Update() override;

private:
    enum class View { Loading, Play, Won, Failed, Upgrade };
    View Look();
    void Play(float now);
    bool ClickUpgrade();
    void Click(platform::Button* button);
    void Press(glm::vec2 at);
    void Release();
    void Schedule();
    glm::vec2 Anchor() const;
    float Reach() const;

    platform::ScriptedInput* _input = nullptr;  // an engine system: it outlives the scene
    Settings _settings;
    BotBrain _brain;
    CasualHand _hand{0};  // seeded at Start from the run's seed

    platform::Ref<platform::GameObject> _levelUp, _gameOver, _loading, _upgradePanel;
    platform::Ref<platform::Button> _next, _replay;

    View _screen = View::Loading;
    float _screenSince = 0.0f;
    float _readFor = 0.0f;  // seconds the screen showing is read before a click
    bool _held = false;
    glm::vec2 _pressAt{0.0f};      // where the held press went down: the joystick's centre
    glm::ivec2 _pressScreen{0};    // the screen's size then
    float _landAt = 0.0f;          // a casual thumb lifted for a pause lands again then
    int _busyUntil = 0;  // frame of the last scheduled change
    float _lastClick = -1e9f;
    int _outcomes = 0;
    int _upgrades = 0;
    bool _done = false;
    bool _endAtOutcome = false;
    std::vector<BotFigure> _seen;
    float _checkDistance = 0.0f;  // from the hole to the goal at the last check
    float _checkTime = 0.0f;
};
