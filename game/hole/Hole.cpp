/*
 * Runs the hole through a level: its size, its points, its rim pulse, its magnet and its extra
 * copies. Upgrade events rescale it, and targets entering the underground trigger add points and
 * pulse the rim. Configure has to come before Awake, because Awake subscribes to the trigger that
 * Configure stores. The player's hole and the copies are shared through static handles.
 */
#include "game/hole/Hole.h"

#include <algorithm>

#include "game/flow/LevelCompleteDetector.h"
#include "game/hole/Helper.h"
#include "game/hole/HoleControl.h"
#include "game/hole/HoleTargetMainTrigger.h"
#include "game/hole/HoleTargetWarningTrigger.h"
#include "game/hole/UnderGroundTargetTrigger.h"
#include "game/targets/HoleTarget.h"
#include "game/targets/HoleTargetsGrid.h"
#include "game/upgrades/HoleUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/render/GroundOpening.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {
Ref<Hole>& InstanceRef() {
    static Ref<Hole> instance;
    return instance;
}
// Handles of destroyed copies can stay in this list, so a reader tests each one before use, as
// ForEach does.
std::vector<Ref<Hole>>& CopiesList() {
    static std::vector<Ref<Hole>> copies;
    return copies;
}
constexpr float RimPulseWidth = 2.2f;  // times the rim at rest, at the start of a pulse
constexpr float RimPulseTime = 0.25f;
}  // namespace

void Hole::Configure(const Wiring& wiring) {
    _holeTargetMainTrigger.Reset(wiring.mainTrigger);
    _holeTargetWarningTrigger.Reset(wiring.warningTrigger);
    _underGroundTargetTrigger.Reset(wiring.underGroundTrigger);
    _magnetEffect.Reset(wiring.magnetEffect);
    _opening.Reset(wiring.opening);
    _copyTemplate = wiring.copyTemplate;
    // Read here, before any pulse, because PulseRim overwrites the opening's own value and needs
    // the resting width to return to.
    if (wiring.opening) _rimWidth = wiring.opening->rimWidth;
}

Hole* Hole::Instance() {
    Ref<Hole>& instance = InstanceRef();
    // The found hole is kept, and the search runs again only when the handle is empty or its hole
    // is gone.
    if (!instance && Engine::HasCurrent()) instance.Reset(FindFirstObjectOfType<Hole>());
    return instance.Get();
}

const std::vector<Ref<Hole>>& Hole::Copies() { return CopiesList(); }

void Hole::Awake() {
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) {
        _upgradeSubscription = upgrades->UpgradeEvent.Subscribe(
            [this](HoleUpgradeType type, float value) { OnUpgrade(type, value); });
    }
    if (UnderGroundTargetTrigger* trigger = _underGroundTargetTrigger.Get()) {
        _enterSubscription = trigger->HoleTargetEnterEvent.Subscribe([this](HoleTarget& t) { OnHoleTargetEnter(t); });
    }
}

void Hole::Start() {
    // The event reports only upgrades made after subscribing, so the size already reached is
    // applied here.
    if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) ApplySize(upgrades->GetValue(HoleUpgradeType::Size));
}

// Both handlers capture this hole, so they must be unsubscribed before it goes; either source may
// already be gone, hence the checks.
void Hole::OnDestroy() {
    _rimPulse.Kill();
    if (_upgradeSubscription) {
        if (HoleUpgrades* upgrades = HoleUpgrades::Instance()) upgrades->UpgradeEvent.Unsubscribe(_upgradeSubscription);
    }
    if (UnderGroundTargetTrigger* trigger = _underGroundTargetTrigger.Get()) {
        trigger->HoleTargetEnterEvent.Unsubscribe(_enterSubscription);
    }
}

void Hole::OnUpgrade(HoleUpgradeType type, float value) {
    if (type == HoleUpgradeType::Size) ApplySize(value);
}

void Hole::ApplySize(float size) { GetTransform().SetLocalScale(glm::vec3(size)); }

void Hole::OnHoleTargetEnter(HoleTarget& target) {
    int goal = 0;
    if (LevelCompleteDetector* detector = LevelCompleteDetector::Instance()) goal = detector->PointsCountToWin();
    // Points stop at the level's goal: with a goal of 100, a 10 point target taken at 95 gives
    // 100. Without a detector the goal is 0, so the total cannot rise above 0.
    _accumulatedPoints = std::min(_accumulatedPoints + target.Points(), goal);
    PulseRim();
}

void Hole::PulseRim() {
    GroundOpening* opening = _opening.Get();
    if (!opening) return;
    // The running pulse is stopped first, and the new one starts from the resting width rather
    // than the current one, so quick swallows do not widen the rim further and further. A rest of
    // 0.1 jumps to 0.22 and shrinks back.
    _rimPulse.Kill();
    opening->rimWidth = _rimWidth * RimPulseWidth;
    // The tween holds a handle, not the pointer, since the opening may be destroyed while the
    // pulse runs.
    Ref<GroundOpening> handle(opening);
    const float rest = _rimWidth;
    _rimPulse = Tweens::Virtual(_rimWidth * RimPulseWidth, rest, RimPulseTime, [handle](float w) {
        if (GroundOpening* o = handle.Get()) o->rimWidth = w;
    });
    _rimPulse.SetLink(*this);
}

// Gives 0 without a trigger; HoleViewClearer then falls back to its own configured radius.
float Hole::HoleRealSize() const {
    HoleTargetMainTrigger* trigger = _holeTargetMainTrigger.Get();
    return trigger ? trigger->RealSize() : 0.0f;
}

glm::vec3 Hole::Position() const { return GetTransform().GetPosition(); }

void Hole::SetPosition(const glm::vec3& position) {
    Transform& t = GetTransform();
    glm::vec3 current = t.GetPosition();
    t.SetPosition({position.x, current.y, position.z});
}

void Hole::ActivateMagnet() {
    if (HoleTargetMainTrigger* trigger = _holeTargetMainTrigger.Get()) trigger->ActivateMagnet();
    if (ParticleSystem* effect = _magnetEffect.Get()) effect->Play();
}

void Hole::DeactivateMagnet() {
    if (HoleTargetMainTrigger* trigger = _holeTargetMainTrigger.Get()) trigger->DeactivateMagnet();
    if (ParticleSystem* effect = _magnetEffect.Get()) effect->Stop();
}

void Hole::Init() {
    _accumulatedPoints = 0;
    float z = 0.0f;
    // A near border at -20 puts the hole at z -18; without a grid it starts at z 0.
    if (HoleTargetsGrid* grid = HoleTargetsGrid::Instance()) z = grid->GridVerticalBorders().min + StartAboveGridEdge;
    // The y given here has no effect, because SetPosition keeps the current height.
    SetPosition({0.0f, 0.0f, z});
}

// Returns null when there is no template or the built object carries no Hole, so callers must
// check.
Hole* Hole::CreateCopy() {
    if (!_copyTemplate) return nullptr;
    Transform& t = GetTransform();
    GameObject& copy = Instantiate(_copyTemplate, t.GetPosition(), t.GetRotation());
    Hole* hole = copy.GetComponent<Hole>();
    if (!hole) return nullptr;
    // A copy neither steers nor scares.
    if (HoleControl* control = copy.GetComponent<HoleControl>()) {
        // Disabled before being destroyed, so it stops acting whenever the destruction itself
        // takes effect.
        control->SetEnabled(false);
        Destroy(*control);
    }
    if (HoleTargetWarningTrigger* warning = hole->WarningTrigger()) {
        warning->SetEnabled(false);
        Destroy(*warning);
    }
    hole->SetPosition(Helper::GetVisibleRandomPositionOnGround());
    // From here on ForEach reaches the copy as well.
    CopiesList().push_back(Ref<Hole>(hole));
    return hole;
}
