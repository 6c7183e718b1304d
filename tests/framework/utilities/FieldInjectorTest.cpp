// Marked reference fields filled from the scopes they name, and the two type
// helpers the filling uses.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "framework/utilities/FieldInjector.h"
#include "platform/core/Engine.h"

namespace {

using namespace platform;
using namespace KeldoGames;

// The label identifies a component in the expected strings, which lets a whole search result be
// compared as one word.
struct Part : Component {
    std::string label;
};
// A separate type that the fixture never creates, so a test decides for itself whether a search
// can find one.
struct OtherPart : Component {};

// root(r) > mid(m, owner) > a(a) > g(g); mid > b(b, inactive); root > s(s);
// other root x(x); p(p) in the persistent scene.
class FieldInjectorTest : public ::testing::Test {
protected:
    // Creation order is part of the expected results: siblings are found in the order they were
    // made, so a comes before b under m, and m before s under r. Moving these calls changes the
    // strings in the scope table.
    FieldInjectorTest() {
        root = &Make("r", nullptr);
        mid = &Make("m", root);
        Make("g", &Make("a", mid));
        Make("b", mid).SetActive(false);
        Make("s", root);
        Make("x", nullptr);
        GameObject& p = Make("p", nullptr);
        // Moving p to the persistent scene takes it out of the Scene scope. Only Any reaches it,
        // after the objects of the active scene.
        engine.DontDestroyOnLoad(p);
    }
    GameObject& Make(const std::string& label, GameObject* parent) {
        GameObject& go = engine.CreateGameObject(label, parent ? &parent->GetTransform() : nullptr);
        go.AddComponent<Part>().label = label;
        return go;
    }
    // Joins labels without sorting or removing repeats, so a wrong order or a component found
    // twice makes the comparison fail.
    static std::string Labels(const std::vector<Part*>& parts) {
        std::string out;
        for (const Part* p : parts) out += p->label;
        return out;
    }
    // Declared before the pointers and built before the constructor body, which already needs it
    // to create objects.
    Engine engine;
    GameObject* root;
    GameObject* mid;
};

// Searches start at m. Children walks depth first and leaves m out: a, then its child g, then b.
// Combined scopes append in turn and skip what is already there: Children gives agb, and Root,
// which alone gives rmagbs, then adds only r, m and s. The active-only flag drops b.
TEST_F(FieldInjectorTest, EachScopeFindsItsComponentsInOrder) {
    struct Case {
        InjectFieldAttribute mark;
        const char* expected;
    };
    const Case cases[] = {
        {InjectFieldAttribute(), "m"},
        {InjectFieldAttribute(From::Children), "agb"},
        {InjectFieldAttribute(From::Children, true), "ag"},
        {InjectFieldAttribute(From::Parent), "r"},
        {InjectFieldAttribute(From::Self | From::Parent), "mr"},
        {InjectFieldAttribute(From::Root), "rmagbs"},
        {InjectFieldAttribute(From::Root, true), "rmags"},
        {InjectFieldAttribute(From::Scene), "rmagbsx"},
        {InjectFieldAttribute(From::Any), "rmagbsxp"},
        {InjectFieldAttribute(From::Children | From::Root), "agbrms"},  // each once
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Labels(FieldInjector::Find<Part>(*mid, c.mark)), c.expected)
            << "scope " << static_cast<int>(c.mark.From()) << " active only " << c.mark.ActiveFieldsOnly();
    }
}

// Has one field of each supported shape: lists and single values, each held as raw pointers and as
// Ref. InjectFields pairs every field with its scope, and Awake records how many children were
// already present at that moment.
struct Owner : Component, IHasInjectedFields {
    std::vector<Part*> children;
    std::vector<Ref<Part>> parents;
    Ref<Part> firstChild;
    Part* self = nullptr;
    Ref<OtherPart> missing;
    std::size_t childrenSeenInAwake = 0;

    // A list receives every match, while a single field takes the first, so firstChild ends up as
    // a even though the same scope also yields g and b.
    void InjectFields(FieldInjector& in) override {
        in.Inject(children, InjectFieldAttribute(From::Children));
        in.Inject(parents, InjectFieldAttribute(From::Parent));
        in.Inject(firstChild, InjectFieldAttribute(From::Children));
        in.Inject(self, InjectFieldAttribute());
        in.Inject(missing, InjectFieldAttribute(From::Any));
    }
    void Awake() override { childrenSeenInAwake = children.size(); }
};

TEST_F(FieldInjectorTest, FieldsOfEveryKindAreFilled) {
    Owner& owner = mid->AddComponent<Owner>();
    owner.missing = &root->AddComponent<OtherPart>();  // a stale value is replaced
    root->GetComponent<OtherPart>()->SetEnabled(false);
    // The result is 1 for the single Owner under the root. It does not count the five fields that
    // were filled.
    EXPECT_EQ(FieldInjector::InjectHierarchy(*root), 1);
    EXPECT_EQ(Labels(owner.children), "agb");
    ASSERT_EQ(owner.parents.size(), 1u);
    EXPECT_EQ(owner.parents[0]->label, "r");
    ASSERT_TRUE(owner.firstChild);
    EXPECT_EQ(owner.firstChild->label, "a");
    ASSERT_NE(owner.self, nullptr);
    EXPECT_EQ(owner.self->label, "m");
    // Disabled components still count; only the object's active flag does.
    EXPECT_TRUE(owner.missing);
}

// The object has no Part, parent or children. The reference set beforehand must be cleared, since
// keeping it would leave the field pointing at a component outside its scope.
TEST_F(FieldInjectorTest, SingleFieldWithNothingFoundIsEmptied) {
    GameObject& lonely = engine.CreateGameObject("lonely");
    Owner& alone = lonely.AddComponent<Owner>();
    alone.firstChild = mid->GetComponent<Part>();
    FieldInjector::InjectHierarchy(lonely);
    EXPECT_FALSE(alone.firstChild);
    EXPECT_EQ(alone.self, nullptr);
    EXPECT_TRUE(alone.children.empty());
}

// The builder adds Owner before the children exist, so injecting as soon as the component is added
// would find none. The fields have to be filled once the whole hierarchy is built but before Awake
// runs, and the count of 3 recorded there proves that order.
TEST_F(FieldInjectorTest, PrefabBuildFillsFieldsBeforeAwake) {
    const Prefab prefab = FieldInjector::WithInjection(Prefab("Marked", [](GameObject& r) {
        r.AddComponent<Owner>();
        for (int i = 0; i < 3; ++i) {
            Engine::Current().CreateGameObject("child", &r.GetTransform()).AddComponent<Part>().label = "c";
        }
    }));
    GameObject& built = engine.Instantiate(prefab);
    Owner* owner = built.GetComponent<Owner>();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->childrenSeenInAwake, 3u);
    EXPECT_EQ(Labels(owner->children), "ccc");
}

// The type check ignores const and references and accepts classes derived from the template, while
// a different container or another template does not match. These checks run at compile time, so a
// regression stops the build.
TEST(ReflectionUtilsTest, GenericInterfaceAndListFromComponents) {
    struct DerivedList : std::vector<int> {};
    static_assert(ReflectionUtils::ImplementsGenericInterface<std::vector<Ref<Part>>, std::vector>());
    static_assert(ReflectionUtils::ImplementsGenericInterface<const DerivedList&, std::vector>());
    static_assert(!ReflectionUtils::ImplementsGenericInterface<std::list<int>, std::vector>());
    static_assert(!ReflectionUtils::ImplementsGenericInterface<Ref<Part>, std::vector>());

    Engine engine;
    Part& a = engine.CreateGameObject("a").AddComponent<Part>();
    Part& b = engine.CreateGameObject("b").AddComponent<Part>();
    OtherPart& o = engine.CreateGameObject("o").AddComponent<OtherPart>();
    // The input is deliberately not in creation order, so the result shows that the list keeps the
    // order it was given.
    std::vector<Component*> parts{&b, &a};
    const auto list = ReflectionUtils::ComponentToList<std::vector<Ref<Part>>>(parts);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Get(), &b);
    EXPECT_EQ(list[1].Get(), &a);
    std::vector<Component*> mixed{&a, &o};
    // A component of the wrong type rejects the whole conversion instead of leaving a null entry
    // in the list.
    EXPECT_THROW(ReflectionUtils::ComponentToList<std::vector<Part*>>(mixed), std::invalid_argument);
}

}  // namespace
