// A figure's renderers, ragdoll bodies and joints filled by field injection
// from its children, as a component on the figure would have them.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/prefabs/Figure.h"
#include "framework/utilities/FieldInjector.h"
#include "platform/core/Engine.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace {

using namespace platform;
using KeldoGames::FieldInjector;
using KeldoGames::From;
using KeldoGames::IHasInjectedFields;
using KeldoGames::InjectFieldAttribute;

// Stands in for a game component on the figure's root: InjectFields asks for its three lists from
// the children, and Awake notes how much was there by then.
struct RagdollRefs : Component, IHasInjectedFields {
    std::vector<Ref<MeshRenderer>> _renderers;
    std::vector<Ref<Rigidbody>> _ragdollRigidBodies;
    std::vector<Ref<CharacterJoint>> _ragdollJoints;
    // Stays 0 if injection runs after Awake, which the test would catch.
    std::size_t bodiesInAwake = 0;

    void InjectFields(FieldInjector& in) override {
        in.Inject(_renderers, InjectFieldAttribute(From::Children));
        in.Inject(_ragdollRigidBodies, InjectFieldAttribute(From::Children));
        in.Inject(_ragdollJoints, InjectFieldAttribute(From::Children));
    }
    void Awake() override { bodiesInAwake = _ragdollRigidBodies.size(); }
};

// Compares by address and ignores order, as the injected lists and the figure's own may be sorted
// differently. Both sides are sorted, so a missing or doubled entry still shows.
template <class T>
bool SameSet(const std::vector<Ref<T>>& refs, std::vector<T*> expected) {
    std::vector<T*> got;
    for (const Ref<T>& r : refs) got.push_back(r.Get());
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    return got == expected;
}

TEST(FigureInjectionTest, FiguresPartsAreFilledFromItsChildren) {
    Engine engine;
    // The component is added while the prefab is built, and the wrapper makes instances get their
    // fields injected.
    const Prefab prefab = FieldInjector::WithInjection(
        Figure::MakePrefab([](GameObject& root, const FigureParts&) { root.AddComponent<RagdollRefs>(); }));
    GameObject& figure = engine.Instantiate(prefab);
    // The figure's own record of its parts is the reference that the injected lists are held
    // against.
    const FigureParts parts = Figure::Find(figure);
    const RagdollRefs& refs = *figure.GetComponent<RagdollRefs>();

    EXPECT_EQ(refs.bodiesInAwake, static_cast<std::size_t>(FigureRig::BoneCount));
    EXPECT_TRUE(SameSet(refs._ragdollRigidBodies, {parts.bodies.begin(), parts.bodies.end()}));
    EXPECT_TRUE(SameSet(refs._ragdollJoints, parts.joints));
    EXPECT_TRUE(SameSet(refs._renderers, parts.renderers));
    // A fixed number as well, since two equally short or empty lists would pass the comparison
    // above.
    EXPECT_EQ(refs._ragdollJoints.size(), 10u);
}

}  // namespace
