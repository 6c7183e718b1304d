// A figure of one level's crowd renewed for the next is a new figure, state
// by state: every object, component and setting of a fresh copy, nothing of
// what its life left on it, and it plays on as a fresh one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <typeinfo>

#include "app/prefabs/GroundPrefab.h"
#include "app/prefabs/HoleTargetPrefab.h"
#include "game/flow/LevelData.h"
#include "game/targets/HoleTargetsGrid.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenSystem.h"

using namespace platform;
using S = HoleTargetState;

namespace {

std::string Num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", static_cast<double>(v) == 0.0 ? 0.0 : static_cast<double>(v));
    return b;
}
std::string Vec(const glm::vec3& v) { return Num(v.x) + "," + Num(v.y) + "," + Num(v.z); }
std::string Quat(const glm::quat& q) {
    const glm::quat c = q.w < 0.0f ? -q : q;  // one sign for one turn
    return Num(c.w) + "," + Num(c.x) + "," + Num(c.y) + "," + Num(c.z);
}

// Everything a caller can read of a figure, one line per object and component.
std::string Describe(GameObject& root) {
    std::string out;
    auto line = [&out](const std::string& s) { out += s + "\n"; };
    std::vector<Transform*> stack{&root.GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& o = t->GetGameObject();
        line(o.GetName() + " active " + std::to_string(o.IsActiveSelf()) + "/" + std::to_string(o.IsActiveInHierarchy()) +
             " layer " + std::to_string(o.GetLayer()) + " parent " + (t->GetParent() ? t->GetParent()->GetGameObject().GetName() : "-") +
             " at " + Vec(t->GetLocalPosition()) + " turn " + Quat(t->GetLocalRotation()) + " scale " + Vec(t->GetLocalScale()) +
             " children " + std::to_string(t->ChildCount()));
        for (const auto& c : o.GetAllComponents()) {
            std::string d = std::string("  ") + typeid(*c).name() + " enabled " + std::to_string(c->IsEnabled());
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) {
                d += " kinematic " + std::to_string(rb->IsKinematic()) + " mass " + Num(rb->GetMass()) + " drag " +
                     Num(rb->GetDrag()) + "/" + Num(rb->GetAngularDrag()) + " friction " + Num(rb->GetFriction()) + "/" +
                     Num(rb->GetRollingFriction()) + " gravity " + std::to_string(rb->GetUseGravity()) + " v " +
                     Vec(rb->GetVelocity()) + " w " + Vec(rb->GetAngularVelocity()) + " in world " + std::to_string(rb->IsInWorld());
            } else if (auto* cc = dynamic_cast<CapsuleCollider*>(c.get())) {
                d += " trigger " + std::to_string(cc->IsTrigger()) + " centre " + Vec(cc->GetCenter()) + " r " +
                     Num(cc->GetRadius()) + " h " + Num(cc->GetHeight()) + " dir " + std::to_string(cc->GetDirection());
            } else if (auto* j = dynamic_cast<CharacterJoint*>(c.get())) {
                d += " to " + (j->GetConnectedBody() ? j->GetConnectedBody()->GetGameObject().GetName() : "-") + " axes " +
                     Vec(j->axis) + " " + Vec(j->swingAxis) + " limits " + Num(j->lowTwistLimit) + " " + Num(j->highTwistLimit) +
                     " " + Num(j->swing1Limit) + " " + Num(j->swing2Limit) + " acting " + std::to_string(j->IsActing());
            } else if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
                d += " material " + (r->GetSharedMaterial() ? r->GetSharedMaterial()->GetName() : "-");
            } else if (auto* f = dynamic_cast<ConstantForce*>(c.get())) {
                d += " force " + Vec(f->force) + " " + Vec(f->relativeForce) + " torque " + Vec(f->torque) + " " +
                     Vec(f->relativeTorque);
            } else if (auto* s = dynamic_cast<BlobShadow*>(c.get())) {
                d += " r " + Num(s->radius) + " strength " + Num(s->strength) + " fade " + Num(s->fadeHeight) + " follows " +
                     s->Followed().GetGameObject().GetName();
            } else if (auto* a = dynamic_cast<Animator*>(c.get())) {
                d += " state " + std::string(a->GetCurrentStateName()) + " t " + Num(a->GetCurrentStateNormalizedTime()) +
                     " fading " + std::to_string(a->IsInTransition()) + " speed " + Num(a->GetFloat("Speed")) + " shaking " +
                     std::to_string(a->GetBool("Shaking"));
            } else if (auto* h = dynamic_cast<HoleTarget*>(c.get())) {
                d += " state " + std::to_string(static_cast<int>(h->State())) + " points " + std::to_string(h->Points()) +
                     " collected " + std::to_string(h->IsCollected()) + " visible " + std::to_string(h->IsVisible()) +
                     " pushed " + std::to_string(h->HasDownwardForce()) + " fleeing " + std::to_string(h->IsFleeing()) +
                     " pulled " + std::to_string(h->IsBeingPulled()) + " parts " + std::to_string(h->RagdollCollidersCount()) +
                     " main " + (h->MainRigidBody() ? h->MainRigidBody()->GetGameObject().GetName() : "-");
                for (const auto& b : h->StandUpBoneTransforms()) d += " " + Vec(b.position) + " " + Quat(b.rotation);
                d += " colliders";  // in order: the ragdoll's parts are told by their place in it
                for (const auto* c : h->RagdollColliders()) d += " " + c->GetGameObject().GetName();
            }
            line(d);
        }
        for (int i = t->ChildCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
    }
    return out;
}

class FigureRenewTest : public ::testing::Test {
protected:
    FigureRenewTest() : engine(EngineConfig{.seed = 3}) {
        engine.Instantiate(GroundPrefab::Make());
        engine.RunFrames(10);
    }
    // As the grid makes a copy: placed, initialised, switched off and on.
    HoleTarget& Place(GameObject& copy, glm::vec3 at, int points, float size, MaterialPtr material) {
        copy.GetTransform().SetPosition(at);
        HoleTarget& t = *copy.GetComponent<HoleTarget>();
        t.Init(points, size, std::move(material));
        copy.SetActive(false);
        copy.SetActive(true);
        return t;
    }
    void RunSeconds(float s) { engine.RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    std::size_t Tweens() { return engine.GetOrAddSystem<TweenSystem>().Manager().ActiveCount(); }

    Engine engine;
    Prefab prefab = HoleTargetPrefab::Make();
    MaterialPtr first = Material::Create("First", {0.9f, 0.3f, 0.2f});
    MaterialPtr second = Material::Create("Second", {0.2f, 0.3f, 0.9f});
};

TEST_F(FigureRenewTest, ARenewedFigureIsStateByStateAFreshOne) {
    // A life that leaves a mark on everything: knocked down and pushed, up
    // again and caught mid-blend, then knocked down again and collected
    // (another layer, a downward force), hidden by the count optimizer and
    // carried by something else.
    GameObject& used = engine.Instantiate(prefab);
    HoleTarget& old = Place(used, {4, 0, 2}, 5, 1.6f, first);
    Ref<HoleTarget> oldHandle(old);
    old.BecomeRagdoll(false);
    old.MainRigidBody()->SetVelocity({3, 2, 1});
    old.StandUp(0.0f);
    RunSeconds(2.2f);
    ASSERT_EQ(old.State(), S::StandingUp);
    old.BecomeRagdoll(false);
    old.MarkAsCollected();
    old.MakeInvisible();
    GameObject& carrier = engine.CreateGameObject("Carrier");
    carrier.GetTransform().SetPosition({1, 0, 1});
    used.GetTransform().SetParent(&carrier.GetTransform(), true);
    RunSeconds(0.3f);
    ASSERT_TRUE(old.HasDownwardForce());

    prefab.renew(used);
    EXPECT_FALSE(oldHandle) << "the old target is gone, as after a destruction";
    HoleTarget& renewed = Place(used, {-3, 0, 7}, 20, 0.8f, second);
    HoleTarget& fresh = Place(engine.Instantiate(prefab), {-3, 0, 7}, 20, 0.8f, second);
    EXPECT_EQ(Describe(used), Describe(fresh.GetGameObject()));
    EXPECT_EQ(renewed.State(), S::Idle);

    // And it lives on as a fresh one does: the same pose frame by frame
    // while it stands, and the same fall and rise, ending idle.
    RunSeconds(0.5f);
    EXPECT_EQ(Describe(used), Describe(fresh.GetGameObject()));
    for (HoleTarget* t : {&renewed, &fresh}) {
        t->BecomeRagdoll(false);
        t->StandUp(0.0f);
    }
    RunSeconds(12.0f);
    EXPECT_EQ(renewed.State(), S::Idle);
    EXPECT_EQ(fresh.State(), S::Idle);
    EXPECT_FALSE(renewed.HasDownwardForce());
}

TEST_F(FigureRenewTest, NothingOfTheOldLifeRunsOnAfterTheRenewal) {
    GameObject& used = engine.Instantiate(prefab);
    HoleTarget& old = Place(used, {0, 0, 0}, 5, 1.0f, first);
    old.BecomeRagdoll(false);
    old.StandUp(0.0f);  // a pending stand-up: a tween that would call back into the old target
    ASSERT_GT(Tweens(), 0u);
    prefab.renew(used);
    EXPECT_EQ(Tweens(), 0u);
    HoleTarget& renewed = Place(used, {0, 0, 0}, 5, 1.0f, first);
    RunSeconds(4.0f);
    EXPECT_EQ(renewed.State(), S::Idle);
    EXPECT_TRUE(renewed.GetAnimator()->IsEnabled());
    EXPECT_TRUE(renewed.MainRigidBody()->IsKinematic());
}

TEST_F(FigureRenewTest, WhatTheOldTargetWorkedOutOfItsFigureServesTheNextOneAsIfWorkedOutAgain) {
    // Through the grid, which hands the bones, the stand-up pose and the
    // ragdoll's parts from the old target to the new one.
    auto& grid = engine.CreateGameObject("Grid").AddComponent<HoleTargetsGrid>();
    LevelData level;
    level.targetTemplates = {prefab};
    level.targtsParameters = {HoleTargetParameters{1, 1.0f, 1, {first}}};
    level.gridElementSize = 2.0f;
    grid.Generate(level);
    HoleTarget& old = *grid.Targets().at(0);
    GameObject& figure = old.GetGameObject();
    old.BecomeRagdoll(false);
    old.StandUp(0.0f);
    RunSeconds(2.2f);  // up again, caught mid-blend
    ASSERT_EQ(old.State(), S::StandingUp);

    grid.Generate(level);
    ASSERT_EQ(&grid.Targets().at(0)->GetGameObject(), &figure);
    HoleTarget& renewed = *grid.Targets()[0];
    HoleTarget& fresh = Place(engine.Instantiate(prefab), figure.GetTransform().GetPosition(), 1, 1.0f, first);
    EXPECT_EQ(Describe(figure), Describe(fresh.GetGameObject()));

    // Down again: each part takes the mass its level of detail gives it.
    auto masses = [](HoleTarget& t) {
        std::string out;
        for (auto* rb : t.GetGameObject().GetComponentsInChildren<Rigidbody>()) out += Num(rb->GetMass()) + " ";
        for (auto* c : t.RagdollColliders()) out += std::to_string(c->IsEnabled());
        return out;
    };
    for (HoleTarget* t : {&renewed, &fresh}) {
        t->SetRagdollDetail(RagdollDetail::Stiff);
        t->BecomeRagdoll(false);
    }
    EXPECT_EQ(masses(renewed), masses(fresh));
    for (HoleTarget* t : {&renewed, &fresh}) t->SetRagdollDetail(RagdollDetail::Reduced);
    EXPECT_EQ(masses(renewed), masses(fresh));
}

TEST_F(FigureRenewTest, ANewLevelTakesTheOldCrowdsFiguresBuildsWhatItLacksAndDropsTheRest) {
    auto& grid = engine.CreateGameObject("Grid").AddComponent<HoleTargetsGrid>();
    auto level = [this](int columns) {
        LevelData l;
        l.targetTemplates = {prefab};
        l.targtsParameters = {HoleTargetParameters{1, 1.0f, 1, {first}}};
        l.gridElementSize = 2.0f;
        l.columnsCount = columns;
        return l;
    };
    auto figures = [&grid] {
        std::vector<GameObject*> out;
        for (const auto& t : grid.Targets()) out.push_back(&t->GetGameObject());
        return out;
    };
    grid.Generate(level(4));
    const std::vector<GameObject*> before = figures();
    // One on its way out (collected, going in half a second) is not taken.
    Ref<GameObject> going(before[1]);
    grid.Targets()[1]->MarkAsCollected();
    Destroy(*before[1], 0.5f);

    grid.Generate(level(5));
    const std::vector<GameObject*> bigger = figures();
    ASSERT_EQ(bigger.size(), 5u);
    EXPECT_FALSE(going) << "destroyed with the old crowd";
    EXPECT_EQ(bigger[0], before[0]);
    EXPECT_EQ(bigger[1], before[2]);
    EXPECT_EQ(bigger[2], before[3]);
    for (GameObject* f : bigger) EXPECT_FALSE(f->GetComponent<HoleTarget>()->IsCollected());

    // Fewer figures: the rest go at once, not beside the new crowd.
    std::vector<Ref<GameObject>> old(bigger.begin(), bigger.end());
    grid.Generate(level(2));
    EXPECT_EQ(figures(), (std::vector<GameObject*>{bigger[0], bigger[1]}));
    for (std::size_t i = 2; i < old.size(); ++i) EXPECT_FALSE(old[i]) << i;
    EXPECT_EQ(engine.FindObjectsOfType<HoleTarget>().size(), 2u);
}

}  // namespace

// A level whose draw varies: row 0 holds single figures, the other two rows
// a random block of one or four per cell, all alike in points, size and colour.
class ReadyFiguresTest : public FigureRenewTest {
protected:
    ReadyFiguresTest() : grid(engine.CreateGameObject("Grid").AddComponent<HoleTargetsGrid>()) {
        level.targetTemplates = {prefab};
        level.targtsParameters = {HoleTargetParameters{1, 1.0f, 1, {first}}, HoleTargetParameters{1, 1.0f, 2, {first}}};
        level.gridElementSize = 2.0f;
        level.rowsCount = 3;
        level.columnsCount = 2;
    }
    // Every figure of the template in the scene, in play or not.
    std::vector<GameObject*> AllFigures() {
        std::vector<GameObject*> out;
        for (const auto& o : engine.ActiveScene().Objects())
            if (o->GetName() == prefab.name && !o->IsDestroyRequested()) out.push_back(o.get());
        return out;
    }
    std::vector<GameObject*> Crowd() {
        std::vector<GameObject*> out;
        for (const auto& t : grid.Targets()) out.push_back(&t->GetGameObject());
        return out;
    }
    std::size_t Pool() { return grid.Targets().size() + grid.ReadyFigures(); }

    HoleTargetsGrid& grid;
    LevelData level;
};

TEST_F(ReadyFiguresTest, TheLikelyCrowdIsThreeStandardDeviationsAboveTheMeanDraw) {
    // Row 0: 2 figures; rows 1 and 2: four cells of 1 or 4 (mean 2.5, variance 2.25 each).
    EXPECT_DOUBLE_EQ(HoleTargetsGrid::Spread(level).mean, 12.0);
    EXPECT_DOUBLE_EQ(HoleTargetsGrid::Spread(level).variance, 9.0);
    EXPECT_EQ(HoleTargetsGrid::LikelyCrowd(level), 21);
    LevelData fixed = level;
    fixed.targtsParameters.resize(1);
    EXPECT_EQ(HoleTargetsGrid::LikelyCrowd(fixed), 6);  // a draw that cannot vary needs no spares
}

TEST_F(ReadyFiguresTest, TheFramesAfterALoadReadyTheLikelyCrowdAndTheNextLoadBuildsNothing) {
    grid.Generate(level);
    const std::size_t drawn = grid.Targets().size();
    RunSeconds(1.0f);
    EXPECT_EQ(Pool(), 21u);
    EXPECT_EQ(grid.RenewedReadyFigures(), grid.ReadyFigures());
    EXPECT_EQ(engine.FindObjectsOfType<HoleTarget>().size(), drawn) << "the ready ones are out of play";
    RunSeconds(1.0f);
    EXPECT_EQ(Pool(), 21u) << "no more than the likely crowd";

    // Most of the crowd swallowed and gone: the next load takes ready figures.
    const std::vector<GameObject*> crowd = Crowd();
    const std::vector<GameObject*> all = AllFigures();
    engine.DestroyImmediate(std::vector<GameObject*>(crowd.begin() + 1, crowd.end()));
    grid.Generate(level);
    const std::vector<GameObject*> next = Crowd();
    int builtAhead = 0;
    for (GameObject* f : next) {
        ASSERT_NE(std::find(all.begin(), all.end(), f), all.end()) << "a figure built at the load";
        if (std::find(crowd.begin(), crowd.end(), f) != crowd.end()) continue;
        ++builtAhead;
        // As a fresh copy placed and initialised alike.
        HoleTarget& fresh = Place(engine.Instantiate(prefab), f->GetTransform().GetPosition(), 1, 1.0f, first);
        EXPECT_EQ(Describe(*f), Describe(fresh.GetGameObject()));
        engine.DestroyImmediate(fresh.GetGameObject());
    }
    EXPECT_GT(builtAhead, 0);
    RunSeconds(1.0f);
    EXPECT_EQ(Pool(), 21u) << "the destroyed ones made good";
}

TEST_F(ReadyFiguresTest, NoTargetOfTheOldCrowdOutlivesTheLoadOnAFigureTakenOrKept) {
    // Forty-eight figures, then a level of at most nine that keeps some of them.
    LevelData big = level;
    big.targtsParameters = {level.targtsParameters[1]};
    big.columnsCount = 4;
    grid.Generate(big);
    RunSeconds(1.0f);
    const std::vector<Ref<HoleTarget>> old(grid.Targets().begin(), grid.Targets().end());
    ASSERT_EQ(old.size(), 48u);
    LevelData small = level;
    small.columnsCount = 1;
    grid.Generate(small);
    EXPECT_GT(grid.ReadyFigures(), 0u);
    for (const auto& t : old) EXPECT_FALSE(t);
    EXPECT_EQ(engine.FindObjectsOfType<HoleTarget>().size(), grid.Targets().size());
}

TEST_F(ReadyFiguresTest, LaterOnlyAFrameThatCollectsReadiesMore) {
    grid.Generate(level);
    RunSeconds(1.0f);
    const std::size_t ready = grid.ReadyFigures();
    HoleTarget& swallowed = *grid.Targets().at(0);
    swallowed.MarkAsCollected();
    Destroy(swallowed.GetGameObject(), 0.5f);
    engine.RunFrame();
    EXPECT_EQ(grid.ReadyFigures(), ready + 1) << "the collected figure's stand-in";
    RunSeconds(1.0f);
    EXPECT_EQ(grid.ReadyFigures(), ready + 1);
    EXPECT_EQ(Pool(), 21u);
}
