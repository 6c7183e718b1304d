/*
 * Checks when the engine calls a component's hooks and when objects really go, mostly by logging
 * the hooks and comparing the log. Recorder writes entries such as a.Start@1, made of the object's
 * name, the hook and the frame count. The count is 0 until the first RunFrame, so @0 marks a hook
 * that ran straight from the test's own call. Small components local to a test change the scene
 * from inside a hook, where the order of effects matters. The fixture owns the log and lends it to
 * the hooks through a global pointer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

using namespace platform;

namespace {

// Null outside the fixture's tests; Log then drops the entry.
std::vector<std::string>* g_log = nullptr;
void Log(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

// Records every hook with its object's name and the frame it ran in.
class Recorder : public Component {
public:
    void Awake() override { Log(Tag("Awake")); }
    void OnEnable() override { Log(Tag("OnEnable")); }
    void Start() override { Log(Tag("Start")); }
    void Update() override { Log(Tag("Update")); }
    void LateUpdate() override { Log(Tag("LateUpdate")); }
    void OnDisable() override { Log(Tag("OnDisable")); }
    void OnDestroy() override { Log(Tag("OnDestroy")); }
    void OnApplicationQuit() override { Log(Tag("Quit")); }
    std::string Tag(const char* hook) const {
        return GetGameObject().GetName() + "." + hook + "@" + std::to_string(Time::FrameCount());
    }
};

// Overrides no hook, so it leaves no entry in the log and needs no tick.
class Quiet : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // The engines are locals of the test bodies, so their shutdown hooks have already run by now
    // and could still reach the log.
    void TearDown() override { g_log = nullptr; }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
    Engine engine;
    GameObject& a = engine.CreateGameObject("a");
    // Awake and OnEnable run inside this call, hence their @0 below; Start waits for the first
    // frame.
    a.AddComponent<Recorder>();
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake@0", "a.OnEnable@0", "a.Start@1", "a.Update@1",
                                             "a.LateUpdate@1", "a.Update@2", "a.LateUpdate@2"}));
}

TEST_F(LifecycleTest, SceneBuildRunsEveryAwakeBeforeAnyStartAndSeesBuiltFields) {
    Engine engine;
    struct Reader : Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Reader* reader = nullptr;
    // The hooks of everything built here are held back until the builder returns. That is why
    // "built" comes first in the log and the reader's Awake sees 7 instead of 0.
    engine.RegisterScene(1, "Game", [&](Scene& scene) {
        scene.CreateGameObject("x").AddComponent<Recorder>();
        reader = &scene.CreateGameObject("r").AddComponent<Reader>();
        reader->value = 7;  // set after AddComponent: Awake must still see it
        scene.CreateGameObject("y").AddComponent<Recorder>();
        Log("built");
    });
    engine.LoadSceneImmediate(1);
    engine.RunFrame();
    EXPECT_EQ(reader->seenInAwake, 7);
    // Has to stop the test on failure, because the lines below index into the log.
    ASSERT_GE(log.size(), 7u);
    EXPECT_EQ(log[0], "built");
    // Awake and OnEnable run in pairs, object by object, so entry 2 is x's OnEnable and y's Awake
    // follows as entry 3.
    EXPECT_EQ(log[1], "x.Awake@0");
    EXPECT_EQ(log[3], "y.Awake@0");
    EXPECT_EQ(log[5], "x.Start@1");
    EXPECT_EQ(log[6], "y.Start@1");
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallsUntilActivated) {
    Engine engine;
    GameObject& parent = engine.CreateGameObject("p");
    GameObject& child = engine.CreateGameObject("c", &parent.GetTransform());
    // Switched off before the component is added, so even Awake is held back. The child itself
    // stays active; its parent's state is what counts.
    parent.SetActive(false);
    child.AddComponent<Recorder>();
    engine.RunFrames(2);
    EXPECT_TRUE(log.empty());
    // Wakes the child within this call, still in frame 2; Start and the updates follow in frame 3.
    parent.SetActive(true);
    EXPECT_TRUE(child.IsActiveInHierarchy());
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake@2", "c.OnEnable@2", "c.Start@3", "c.Update@3",
                                             "c.LateUpdate@3"}));
    log.clear();
    // OnDisable also runs within the call, hence @3; the frame after it adds nothing.
    parent.SetActive(false);
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable@3"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyWhenEnabled) {
    Engine engine;
    GameObject& a = engine.CreateGameObject("a");
    auto& r = a.AddComponent<Recorder>();
    // By now Awake and OnEnable have run, so disabling can only hold back Start and the updates.
    r.SetEnabled(false);
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake@0", "a.OnEnable@0", "a.OnDisable@0"}));
    log.clear();
    // OnEnable runs again at once, in frame 1, but Awake does not; the delayed Start comes in
    // frame 2, before the first Update.
    r.SetEnabled(true);
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnEnable@1", "a.Start@2", "a.Update@2", "a.LateUpdate@2"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesTestEmpty) {
    Engine engine;
    GameObject& a = engine.CreateGameObject("a");
    GameObject& child = engine.CreateGameObject("kid", &a.GetTransform());
    // Handles to a component and to a child, neither of which is destroyed by name: both must turn
    // empty when the object above them goes.
    Ref<Recorder> r = a.AddComponent<Recorder>();
    Ref<GameObject> kid = child;
    engine.RunFrame();
    log.clear();

    struct Killer : Component {
        Ref<GameObject> target;
        void Update() override {
            if (target) Destroy(*target);
        }
    };
    // The target can be set after AddComponent because Update, its only reader, does not run
    // before the next frame.
    engine.CreateGameObject("k").AddComponent<Killer>().target = a;
    engine.RunFrame();  // Killer starts and destroys a during Update; a still updates this frame
    EXPECT_FALSE(r);
    EXPECT_FALSE(kid);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update@2", "a.LateUpdate@2", "a.OnDisable@2", "a.OnDestroy@2"}));
    // Only the killer's object is left; the child went with its parent.
    EXPECT_EQ(engine.ActiveScene().ObjectCount(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    Engine engine;  // 1/60 s frames
    Ref<GameObject> a = engine.CreateGameObject("a");
    Destroy(*a, 0.5f);
    engine.RunFrames(29);  // t = 29/60 < 0.5
    EXPECT_TRUE(a);
    engine.RunFrame();  // t = 0.5 from the frame it was asked (t = 0)
    EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, DestroyComponentLeavesObject) {
    Engine engine;
    GameObject& a = engine.CreateGameObject("a");
    auto& r = a.AddComponent<Recorder>();
    engine.RunFrame();
    log.clear();
    Destroy(r);
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);  // searches skip it at once
    // Although searches no longer find it, the component gets its updates once more and goes at
    // the end of this frame.
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update@2", "a.LateUpdate@2", "a.OnDisable@2", "a.OnDestroy@2"}));
    EXPECT_TRUE(a.GetAllComponents().empty());
}

TEST_F(LifecycleTest, TickingIsOptIn) {
    Engine engine;
    for (int i = 0; i < 5; ++i) engine.CreateGameObject("q").AddComponent<Quiet>();
    auto& r = engine.CreateGameObject("a").AddComponent<Recorder>();
    engine.RunFrame();
    // Six components exist, but only the one that overrides Update is counted. None overrides
    // FixedUpdate, so that count is 0.
    EXPECT_EQ(engine.TickCount(TickUpdate), 1u);
    EXPECT_EQ(engine.TickCount(TickFixedUpdate), 0u);
    // Stops Update alone: LateUpdate goes on, and there is no OnDisable as there would be with
    // SetEnabled(false).
    r.SetUpdateEnabled(false);
    log.clear();
    engine.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a.LateUpdate@2"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
    Engine engine;
    struct Spawner : Component {
        int spawned = 0;
        void Update() override {
            // The counter limits the spawning to the first three updates. Two frames run here, so
            // two objects named s are made, one in each.
            if (spawned++ < 3) GetGameObject().GetScene().CreateGameObject("s").AddComponent<Recorder>();
        }
    };
    engine.CreateGameObject("sp").AddComponent<Spawner>();
    engine.RunFrame();
    engine.RunFrame();
    // The first spawn (frame 1) wakes at once, starts and updates in frame 2.
    auto at = [&](const std::string& entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
    EXPECT_EQ(at("s.Awake@1"), 0);
    // The helper gives the log's size for an entry it does not find.
    EXPECT_EQ(at("s.Update@1"), static_cast<long>(log.size()));  // not in the frame it was made
    EXPECT_LT(at("s.Start@2"), at("s.Update@2"));
}

TEST_F(LifecycleTest, QuitCallsEveryAwakeComponentThenDestroys) {
    {
        // The engine dies at the end of this block, and its destructor makes the calls under test.
        // The log belongs to the fixture and outlives it.
        Engine engine;
        engine.CreateGameObject("a").AddComponent<Recorder>();
        engine.RunFrame();
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a.Quit@1", "a.OnDisable@1", "a.OnDestroy@1"}));
}

TEST_F(LifecycleTest, SceneChangeKeepsPersistentObjects) {
    Engine engine;
    engine.RegisterScene(0, "Boot", [](Scene& s) { s.CreateGameObject("boot"); });
    engine.RegisterScene(1, "Game", [](Scene& s) { s.CreateGameObject("game"); });
    engine.LoadSceneImmediate(0);
    Ref<GameObject> keeper = engine.CreateGameObject("keeper");
    GameObject& kid = engine.CreateGameObject("kid", &keeper->GetTransform());
    DontDestroyOnLoad(kid);  // moves the whole hierarchy
    // Taken before the change is asked for, so the handle can show exactly when the old scene
    // goes.
    Ref<GameObject> boot = engine.ActiveScene().Find("boot");
    ASSERT_TRUE(boot);
    // Only records the request, unlike LoadSceneImmediate; the old scene stays until the end of
    // the next frame.
    SceneManager::LoadScene(1);
    EXPECT_TRUE(boot);  // not before the end of the frame
    engine.RunFrame();
    EXPECT_FALSE(boot);
    EXPECT_TRUE(keeper);
    // The keeper moved although only its child was passed to DontDestroyOnLoad.
    EXPECT_EQ(&keeper->GetScene(), &engine.PersistentScene());
    EXPECT_EQ(engine.ActiveScene().GetBuildIndex(), 1);
    EXPECT_NE(engine.ActiveScene().Find("game"), nullptr);
}

TEST_F(LifecycleTest, PrefabInstantiateWakesAfterBuildAndUnderParent) {
    Engine engine;
    GameObject& parent = engine.CreateGameObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    // The hooks of the root and of the objects made below it wait until this function returns;
    // then they run object by object, the root first.
    Prefab prefab("thing", [](GameObject& root) {
        root.AddComponent<Recorder>();
        Log("built");
        root.GetScene().CreateGameObject("part", &root.GetTransform()).AddComponent<Recorder>();
    });
    GameObject& a = Instantiate(prefab, &parent.GetTransform());
    // The parent stands at x = 10 and the new object has no offset of its own, so its world
    // position is the parent's.
    EXPECT_EQ(a.GetTransform().GetPosition(), glm::vec3(10, 0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"built", "thing.Awake@0", "thing.OnEnable@0", "part.Awake@0",
                                             "part.OnEnable@0"}));
    // This form takes a position and a rotation in place of a parent, so the object stands at the
    // top of the scene.
    GameObject& b = Instantiate(prefab, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(b.GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(b.GetTransform().GetParent(), nullptr);
}

TEST_F(LifecycleTest, FindFirstObjectOfTypeSkipsInactive) {
    Engine engine;
    GameObject& off = engine.CreateGameObject("off");
    off.AddComponent<Quiet>();
    off.SetActive(false);
    GameObject& on = engine.CreateGameObject("on");
    auto& q = on.AddComponent<Quiet>();
    // The inactive object was made first, so the search has to pass over it to reach this one.
    EXPECT_EQ(FindFirstObjectOfType<Quiet>(), &q);
    on.SetActive(false);
    EXPECT_EQ(FindFirstObjectOfType<Quiet>(), nullptr);
}

TEST(EngineTest, SeedMakesTheRandomSourceRepeatable) {
    // Random::Range takes no engine: building an Engine with a seed is what sets the shared
    // source. Each draw therefore needs an engine of its own, made before the first number is
    // taken.
    auto draw = [](std::uint64_t seed) {
        EngineConfig config;
        config.seed = seed;
        Engine engine(config);
        std::vector<int> values;
        for (int i = 0; i < 8; ++i) values.push_back(Random::Range(0, 1000));
        return values;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST_F(LifecycleTest, ChangesDuringTheUpdateWalkApplySafely) {
    Engine engine;
    // Its object is created before b and c, so its Update comes before theirs and its changes meet
    // the walk halfway through.
    struct Meddler : Component {
        Ref<GameObject> deactivate, destroy;
        int frames = 0;
        void Update() override {
            // Acts in its first update only; later the destroyed object's handle would be empty.
            if (++frames != 1) return;
            deactivate->SetActive(false);  // later in the walk: skipped this frame
            Destroy(*destroy);             // still updates this frame, gone after it
            GetGameObject().GetScene().CreateGameObject("late").AddComponent<Recorder>();
        }
    };
    auto& meddler = engine.CreateGameObject("m").AddComponent<Meddler>();
    GameObject& b = engine.CreateGameObject("b");
    b.AddComponent<Recorder>();
    GameObject& c = engine.CreateGameObject("c");
    c.AddComponent<Recorder>();
    meddler.deactivate = b;
    meddler.destroy = c;
    engine.RunFrame();
    std::vector<std::string> updates;
    // The other hooks of b, c and late are in the log as well, so only the updates are picked out.
    for (const auto& entry : log) {
        if (entry.find(".Update@") != std::string::npos) updates.push_back(entry);
    }
    // Of the three, only c updates: b was switched off before its turn, and late was made during
    // the walk and has to wait for the next frame.
    EXPECT_EQ(updates, (std::vector<std::string>{"c.Update@1"}));
    EXPECT_EQ(engine.ActiveScene().Find("c"), nullptr);
    EXPECT_NE(engine.ActiveScene().Find("late"), nullptr);
}

TEST_F(LifecycleTest, DestroyFromOnDestroyCascadesWithinTheFrame) {
    Engine engine;
    struct Chain : Component {
        Ref<GameObject> next;
        // Runs while the engine is already carrying out the frame's destroys, so this new request
        // has to be taken up in the same pass. One RunFrame must be enough for both objects.
        void OnDestroy() override {
            if (next) Destroy(*next);
        }
    };
    Ref<GameObject> a = engine.CreateGameObject("a");
    Ref<GameObject> b = engine.CreateGameObject("b");
    a->AddComponent<Chain>().next = b;
    Destroy(*a);
    engine.RunFrame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

// A list destroyed at once: every hook runs now, an object that an earlier
// one's hook took along is skipped, and the memory of all goes in one sweep.
TEST_F(LifecycleTest, AListDestroyedAtOnceGoesBeforeTheNextLine) {
    Engine engine;
    // Destroys another object of the same list from inside its own OnDestroy, so the list still
    // holds a pointer to an object that has already been taken down.
    struct Taker : Component {
        Ref<GameObject> other;
        void OnDestroy() override {
            if (other) DestroyImmediateOther();
        }
        void DestroyImmediateOther() { Engine::Current().DestroyImmediate(*other); }
    };
    GameObject& keep = engine.CreateGameObject("keep");
    std::vector<GameObject*> list;
    std::vector<Ref<GameObject>> handles;
    for (const char* name : {"a", "b", "c"}) {
        GameObject& go = engine.CreateGameObject(name);
        go.AddComponent<Recorder>();
        // The children carry no Recorder, so they do not add to the count of OnDestroy entries
        // below.
        engine.CreateGameObject(std::string(name) + ".child", &go.GetTransform());
        list.push_back(&go);
        handles.emplace_back(&go);
    }
    list[0]->AddComponent<Taker>().other = handles[1];  // a takes b with it
    engine.RunFrame();
    // Drops the entries from waking and the first frame, so what follows comes from the destroy
    // alone.
    log.clear();
    engine.DestroyImmediate(list);
    for (const auto& h : handles) EXPECT_FALSE(h);
    // The three objects went with their children, without a frame in between.
    EXPECT_EQ(engine.ActiveScene().ObjectCount(), 1u);
    EXPECT_EQ(engine.ActiveScene().Objects()[0].get(), &keep);
    // One for each of a, b and c. If b were destroyed again when its turn in the list came, there
    // would be four.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.find("OnDestroy") != std::string::npos; }), 3);
}

TEST_F(LifecycleTest, ObjectsThatDestroyHooksHangBelowOrMoveAwayGoWithTheirParent) {
    Engine engine;
    // Hooks of a dying child: hang a new object below it, add a component,
    // and move the dying child itself out to the scene's root.
    struct Spawner : Component {
        void OnDisable() override {
            // The parent is still active at this point, so the newcomer wakes at once and must
            // then be taken down along with it.
            GetGameObject().GetScene().CreateGameObject("late", &GetTransform()).AddComponent<Recorder>();
            GetGameObject().AddComponent<Quiet>();
        }
        // Leaves the dying hierarchy and enters the scene's list of roots, where its entry must
        // not outlive it.
        void OnDestroy() override { GetTransform().SetParent(nullptr); }
    };
    GameObject& root = engine.CreateGameObject("root");
    engine.CreateGameObject("child", &root.GetTransform()).AddComponent<Spawner>();
    // The one object that must survive, both in the scene's objects and in its list of roots.
    engine.CreateGameObject("bystander");
    Destroy(root);
    engine.RunFrame();
    // The newcomer had its hooks and went; no root entry or object is left
    // pointing at freed memory (ASan would stop the walk below).
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake@1", "late.OnEnable@1", "late.OnDisable@1",
                                              "late.OnDestroy@1"}));
    ASSERT_EQ(engine.ActiveScene().ObjectCount(), 1u);
    ASSERT_EQ(engine.ActiveScene().RootList().size(), 1u);
    for (Transform* t : engine.ActiveScene().RootList()) EXPECT_EQ(t->GetGameObject().GetName(), "bystander");
}

TEST(EngineTest, ImmediateSceneLoadIsRefusedInsideAFrame) {
    Engine engine;
    engine.RegisterScene(1, "Game", [](Scene&) {});
    // Asks for an immediate load from inside Update, while the engine is still walking the
    // components of the scene that would be replaced. The exception is caught here, so the frame
    // runs on to its end.
    struct Loader : Component {
        bool refused = false;
        void Update() override {
            try {
                Engine::Current().LoadSceneImmediate(1);
            } catch (const std::logic_error&) {
                refused = true;
            }
        }
    };
    Loader& loader = engine.CreateGameObject("l").AddComponent<Loader>();
    engine.RunFrame();
    // The loader can still be read after the frame because the refused load left its scene in
    // place.
    EXPECT_TRUE(loader.refused);
}
