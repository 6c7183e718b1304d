/*
 * Turns joystick deflection into movement of the player's hole while a game is started. The speed
 * is read from the upgrades on the first enable and then kept current by their event. A full
 * progress bar opens the upgrade panel and stops Update; the panel's close event resets the bar
 * and lets Update run again. The subscriptions are made once and last as long as their sources.
 */
#include "game/hole/HoleControl.h"

#include "game/flow/GameManager.h"
#include "game/flow/UIController.h"
#include "game/hole/Hole.h"
#include "game/hole/HoleTargetMainTrigger.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/upgrades/HoleUpgradePanel.h"
#include "game/upgrades/HoleUpgradeProgressBar.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Time.h"
#include "platform/ui/FloatingJoystick.h"

using namespace platform;

void HoleControl::Configure(Hole* hole, FloatingJoystick* joystick, float sensitivity) {
    _hole.Reset(hole);
    _joystick.Reset(joystick);
    _sensitivity = sensitivity;
}

float HoleControl::ClampAxis(float value, float lower, float upper) {
    if (value < lower) return lower;
    if (value > upper) return upper;
    return value;
}

glm::vec3 HoleControl::ClampToBorders(const glm::vec3& point, const KeldoGames::FloatRange& horizontal,
                                      const KeldoGames::FloatRange& vertical, float r) {
    // Borders of -10 and 10 with r = 2 leave -9 to 9 for the centre. Borders of 0 and 1 with the
    // same r give a lower bound of 1 above an upper bound of 0, and the result is then 1 or 0.
    const float half = r / 2.0f;
    return {ClampAxis(point.x, horizontal.min + half, horizontal.max - half), point.y,
            ClampAxis(point.z, vertical.min + half, vertical.max - half)};
}

void HoleControl::OnEnable() {
    // Later enables must not add second handlers. The flag is set whether or not the singletons
    // below exist, so they have to be there by the first enable.
    if (_subscribed) return;
    _subscribed = true;
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) {
        _speed = upgrades->GetValue(HoleUpgradeType::Speed);
        // The handler is not unsubscribed, so it holds a checked reference: once this component is
        // gone, the event finds nothing to call.
        upgrades->UpgradeEvent.Subscribe([self = Ref<HoleControl>(this)](HoleUpgradeType type, float value) {
            if (HoleControl* c = self.Get()) c->OnUpgrade(type, value);
        });
    }
    if (HoleUpgradeProgressBar* bar = HoleUpgradeProgressBar::Instance()) {
        bar->FillEvent.Subscribe([self = Ref<HoleControl>(this)] {
            if (HoleControl* c = self.Get()) c->OnFill();
        });
    }
}

void HoleControl::OnUpgrade(HoleUpgradeType type, float value) {
    if (type == HoleUpgradeType::Speed) _speed = value;
}

void HoleControl::OnFill() {
    if (UIController* ui = UIController::Instance()) {
        // Has to come before the IsShown test, which tells whether the request really opened the
        // panel.
        ui->ShowUpgradePanel();
        // With no offer left to show the panel stays closed and no close will come: keep moving.
        if (HoleUpgradePanel* panel = HoleUpgradePanel::Instance(); panel && !panel->IsShown()) return;
    }
    // Once for the whole run: a subscription per fill would multiply the closes.
    if (!_closeSubscribed) {
        if (HoleUpgradePanel* panel = HoleUpgradePanel::Instance()) {
            panel->CloseEvent.Subscribe([self = Ref<HoleControl>(this)] {
                if (HoleControl* c = self.Get()) c->OnPanelClose();
            });
            _closeSubscribed = true;
        }
    }
    // Only Update is held back; Steer does not look at the pause, so code that calls it directly
    // has to check IsPaused.
    SetUpdateEnabled(false);
    _paused = true;
}

void HoleControl::OnPanelClose() {
    if (HoleUpgradeProgressBar* bar = HoleUpgradeProgressBar::Instance()) bar->ResetProgress();
    SetUpdateEnabled(true);
    _paused = false;
}

void HoleControl::Update() {
    GameManager* game = GameManager::Instance();
    // Before the game starts the joystick is not read, so an early drag moves nothing.
    if (!game || !game->IsGameStarted()) return;
    if (FloatingJoystick* joystick = _joystick.Get()) Steer(joystick->Horizontal(), joystick->Vertical(), Time::DeltaTime());
}

void HoleControl::Steer(float h, float v, float dt) {
    Hole* hole = Hole::Instance();
    if (!hole) return;
    // Scaling by dt makes the pace independent of the frame rate: sensitivity 1.5, speed 4 and
    // 0.02 seconds give a step of 0.12 at full deflection.
    const float step = _sensitivity * _speed * dt;
    glm::vec3 p = hole->Position() + glm::vec3(h * step, 0.0f, v * step);
    Hole* own = _hole.Get();
    // The margin comes from the configured hole; without one it is 0, and the centre may reach the
    // border itself.
    const float r = own ? own->HoleRealSize() : 0.0f;
    // Without a grid there are no borders, and the move goes through unclamped.
    if (HoleTargetsGrid* grid = HoleTargetsGrid::Instance()) {
        p = ClampToBorders(p, grid->GridHorizontalBorders(), grid->GridVerticalBorders(), r);
    }
    hole->SetPosition(p);
}
