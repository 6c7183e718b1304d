/*
 * Runs serializable components inside real engine scenes and checks three things: the fields they
 * end up with, the text in the preference store, and the order of their load and save events. The
 * fixture's engine keeps its store in a temporary folder; a test fills the store, builds a scene
 * whose creation may already load, then steps frames. Event handlers append to one global journal,
 * which is cleared before each test. Much of the checking turns on the first frame: events of work
 * done before it are held back until then, later ones are raised at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/serialization/ISerializableComponent.h"
#include "framework/serialization/SerializationCenter.h"
#include "framework/serialization/SerializationEventsCaller.h"
#include "framework/serialization/SerializationUtils.h"
#include "framework/serialization/WaitForLoading.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/TempDataFolder.h"

#include <nlohmann/json.hpp>

using namespace KeldoGames::Serialization;
using platform::Engine;
using platform::EngineConfig;
using platform::GameObject;
using platform::PlayerPrefs;
using platform::Scene;
using SU = SerializationUtils;

namespace {

// Everything the tests watch, in the order it happened.
std::vector<std::string> g_journal;

// A serializable component with one field of several kinds, stored in declaration order.
class Sample : public platform::Component, public ISerializableComponent {
public:
    int _count = 0;
    // Starts as real text rather than null, so a test can tell an untouched field from one that
    // was loaded as Nil.
    std::optional<std::string> _name = "default";
    glm::vec3 _position{0.0f};
    std::vector<int> _marks;

    // Filled in by AddSample after the component is added, so the key has to be set before Awake
    // and the first load need it.
    SerializationSettings _serializationSettings;

    const SerializationSettings& GetSerializationSettings() const override { return _serializationSettings; }

    // The order of the Add calls is the order of the stored record, which the tests compare as
    // literal text. The names must match those looked up in SetSerializableStates, or a saved
    // field would not come back.
    StatesDictionary GetSerializableStates() const override {
        StatesDictionary states;
        states.Add("_count", SU::FromObjectToString(_count));
        states.Add("_name", SU::FromObjectToString(_name));
        states.Add("_position", SU::FromObjectToString(_position));
        states.Add("_marks", SU::FromCollectionToString(_marks));
        return states;
    }
    void SetSerializableStates(const StatesDictionary& states) override {
        // Keeps two cases apart: a name absent from the record yields nullopt and leaves the field
        // alone, while a name present without a value yields the null text, which is then parsed
        // like any other.
        auto text = [&](const char* name) -> std::optional<std::string> {
            const auto* found = states.Find(name);
            return found ? std::optional(found->value_or(SU::NullValue)) : std::nullopt;
        };
        // Each field is parsed and assigned in turn, so a parse that throws leaves the earlier
        // fields changed and the later ones untouched. The malformed-state test depends on this
        // order: a bad _position comes after _count and _name but before _marks.
        if (auto t = text("_count")) _count = SU::FromStringToObject<int>(*t);
        if (auto t = text("_name")) _name = SU::FromStringToObject<std::optional<std::string>>(*t);
        if (auto t = text("_position")) _position = SU::FromStringToObject<glm::vec3>(*t);
        if (auto t = text("_marks")) _marks = SU::FromStringToList<int>(*t);
    }

    void Awake() override {
        // The key is read when the event is raised, not when the handler is subscribed, so the
        // journal shows the settings in force at that moment.
        LoadEvent.Subscribe([this] { g_journal.push_back("load " + GetSerializationSettings().Key()); });
        SaveEvent.Subscribe([this] { g_journal.push_back("save " + GetSerializationSettings().Key()); });
    }
};

// Hears a Sample's load from another object, subscribing in its own creation handler.
class Listener : public platform::Component {
public:
    void Awake() override {
        // The result is dereferenced unchecked, so a Sample must already exist in the scene when
        // this Awake runs.
        platform::FindFirstObjectOfType<Sample>()->LoadEvent.Subscribe([] { g_journal.push_back("listener"); });
    }
};

class Waiter : public platform::Component {
public:
    bool done = false;
    // Takes the list by value so that the coroutine frame owns it; a reference to a caller's
    // temporary list would dangle once the routine is suspended.
    platform::Routine WaitFor(std::vector<ISerializableComponent*> components) {
        co_await WaitForLoading(std::move(components));
        done = true;
        g_journal.push_back("waited " + std::to_string(platform::Time::FrameCount()));
    }
};

// Inside a scene build the Awakes have not run yet, so the settings assigned here are in place
// before a load at creation looks for its key.
Sample& AddSample(GameObject& object, const std::string& key, bool loadOnAwake = true) {
    Sample& sample = object.AddComponent<Sample>();
    sample._serializationSettings = SerializationSettings(key, loadOnAwake);
    return sample;
}

class SerializableComponents : public testing::Test {
protected:
    void SetUp() override { g_journal.clear(); }

    // Loads a scene made by `build` and returns after its Awakes (no frame run yet).
    void Open(const std::function<void(Scene&)>& build) {
        // Uses scene index 0 of the fixture's engine. Loads at creation happen inside this method,
        // so stored text has to be set before calling it.
        engine.RegisterScene(0, "Test", build);
        engine.LoadSceneImmediate(0);
    }
    template <class T>
    T& Find() {
        // Requires the open scene to hold an active T, as the pointer is dereferenced without a
        // check.
        return *engine.FindFirstObjectOfType<T>();
    }

    // Must be declared before the engine: members are initialised in this order and the engine's
    // configuration reads the path. Destruction runs in reverse, so the engine is gone before the
    // folder object is.
    TempDataFolder data;
    Engine engine{EngineConfig{.dataDir = data.Path()}};
};

}  // namespace

TEST_F(SerializableComponents, ALoadAtCreationRaisesItsEventOnceAtTheFirstEnableMoment) {
    Open([](Scene& scene) {
        GameObject& holder = scene.CreateGameObject("holder");
        holder.AddComponent<SerializationEventsCaller>();
        AddSample(holder, "SampleKey");
        scene.CreateGameObject("other").AddComponent<Listener>();
    });
    Sample& sample = Find<Sample>();
    EXPECT_TRUE(sample.IsLoaded());  // no stored text: defaults, still loaded
    EXPECT_EQ(sample._name, "default");
    // The load is finished but its event is still pending, which is what lets a Listener on a
    // later object subscribe in time to hear it.
    EXPECT_THAT(g_journal, testing::IsEmpty());

    engine.RunFrame();
    EXPECT_THAT(g_journal, testing::ElementsAre("load SampleKey", "listener"));
    engine.RunFrames(2);
    EXPECT_EQ(g_journal.size(), 2u);

    // After the first-enable moment each load raises its event at once.
    sample.Load();
    sample.Load();
    // One deferred event from creation plus one for each of the two direct loads makes three.
    EXPECT_EQ(std::count(g_journal.begin(), g_journal.end(), "listener"), 3);
    EXPECT_FALSE(sample.IsSaved());
    sample.Save(false);
    EXPECT_TRUE(sample.IsSaved());
    EXPECT_EQ(g_journal.back(), "save SampleKey");
}

TEST_F(SerializableComponents, DeferredEventsComeLoadFirstAndReachDisabledComponents) {
    Open([](Scene& scene) {
        GameObject& holder = scene.CreateGameObject("holder");
        holder.AddComponent<SerializationEventsCaller>();
        AddSample(holder, "On");
        AddSample(holder, "Off").SetEnabled(false);  // the caller walks disabled ones too
    });
    auto samples = engine.FindFirstObjectOfType<SerializationEventsCaller>()->GetGameObject().GetComponents<Sample>();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_TRUE(samples[1]->IsLoaded());
    samples[0]->Save(false);  // before the first-enable moment: deferred, as the load is
    EXPECT_THAT(g_journal, testing::IsEmpty());
    engine.RunFrame();
    // The events are grouped by component: the first one's load and save both come before the
    // second one's load, rather than all loads before all saves.
    EXPECT_THAT(g_journal, testing::ElementsAre("load On", "save On", "load Off"));
}

TEST_F(SerializableComponents, DefaultSettingsUseTheUndefinedKeyAndLoadAtCreation) {
    const SerializationSettings settings;
    EXPECT_EQ(settings.Key(), "Undefined");
    EXPECT_EQ(settings.Key(), SU::UndefinedPrefsKey);
    EXPECT_TRUE(settings.LoadOnAwake());
}

TEST_F(SerializableComponents, StoredStatesAreAppliedByNameAndOthersKeepTheirValues) {
    // Holds one name the component does not know and leaves out _name and _marks, so ignoring
    // extra entries and keeping defaults are both exercised.
    PlayerPrefs::SetString("SampleKey", "_unknown!zzz;_count!5;_position!(1.0000000, 2.0000000, 3.0000000);");
    Open([](Scene& scene) {
        GameObject& holder = scene.CreateGameObject("holder");
        AddSample(holder, "SampleKey");  // the caller after the component: either order works
        holder.AddComponent<SerializationEventsCaller>();
    });
    Sample& sample = Find<Sample>();
    EXPECT_EQ(sample._count, 5);
    EXPECT_EQ(sample._position, glm::vec3(1, 2, 3));
    EXPECT_EQ(sample._name, "default");

    sample._name = std::nullopt;
    sample._marks = {4, 5};
    sample.Save(true);
    // The record is rebuilt from the component's own states, so _unknown is gone. The null name is
    // written as Nil and the list 4, 5 is joined with "#".
    EXPECT_EQ(PlayerPrefs::GetString("SampleKey"),
              "_count!5;_name!Nil;_position!(1.0000000, 2.0000000, 3.0000000);_marks!4#5;");
    EXPECT_EQ(engine.GetPrefs().FlushCount(), 1);
}

TEST_F(SerializableComponents, WithoutLoadOnAwakeNothingLoadsAndStartRaisesNothing) {
    PlayerPrefs::SetString("SampleKey", "_count!5;");
    Open([](Scene& scene) {
        GameObject& holder = scene.CreateGameObject("holder");
        holder.AddComponent<SerializationEventsCaller>();
        AddSample(holder, "SampleKey", false);
        // Without an events caller a component never loads by itself.
        AddSample(scene.CreateGameObject("alone"), "SampleKey");
    });
    // The two samples fail to load for different reasons: the first has a caller but its settings
    // decline the load, the second asks for the load but has no caller. Both keep _count at 0
    // although the store says 5.
    engine.RunFrames(2);
    for (Sample* sample : engine.FindObjectsOfType<Sample>()) {
        EXPECT_FALSE(sample->IsLoaded());
        EXPECT_EQ(sample->_count, 0);
    }
    EXPECT_THAT(g_journal, testing::IsEmpty());
}

TEST_F(SerializableComponents, AMalformedStateStopsTheLoadWithTheStatesBeforeItApplied) {
    // A vector with one part instead of three. The entries before it are valid and so is _marks
    // after it, which shows exactly where applying stops.
    PlayerPrefs::SetString("Bad", "_count!7;_name!stored;_position!(1);_marks!4#5;");
    PlayerPrefs::SetString("Later", "_count!3;");
    // The repeated name is an error of the record itself, found before any state is handed to the
    // component, so not even the first _count is applied.
    PlayerPrefs::SetString("Record", "_count!7;_count!8;");
    // Capturing has to begin before the scene opens, because the loads that report these errors
    // run while it opens.
    testing::internal::CaptureStderr();
    Open([](Scene& scene) {
        GameObject& holder = scene.CreateGameObject("holder");
        holder.AddComponent<SerializationEventsCaller>();
        AddSample(holder, "Bad");
        AddSample(holder, "Later");  // same object, after the failing one
        GameObject& other = scene.CreateGameObject("other");
        other.AddComponent<SerializationEventsCaller>();
        AddSample(other, "Record");
    });
    engine.RunFrame();
    std::string err = testing::internal::GetCapturedStderr();

    auto samples = engine.FindObjectsOfType<Sample>();
    ASSERT_EQ(samples.size(), 3u);
    // The indexes below rely on the search returning components in creation order: Bad, Later,
    // Record.
    Sample& bad = *samples[0];
    EXPECT_EQ(bad._count, 7);
    EXPECT_EQ(bad._name, "stored");
    EXPECT_EQ(bad._position, glm::vec3(0));
    EXPECT_TRUE(bad._marks.empty());
    EXPECT_FALSE(bad.IsLoaded());
    EXPECT_FALSE(samples[1]->IsLoaded());  // the dispatch ended at the error
    EXPECT_EQ(samples[1]->_count, 0);
    EXPECT_EQ(samples[2]->_count, 0);  // a record error applies nothing
    EXPECT_FALSE(samples[2]->IsLoaded());
    // A failed load raises no event, not even at the first frame, and neither does the component
    // whose load was never reached.
    EXPECT_THAT(g_journal, testing::IsEmpty());
    EXPECT_THAT(err, testing::HasSubstr("\"Bad\""));
    EXPECT_THAT(err, testing::HasSubstr("parts of a glm::vec3"));
    EXPECT_THAT(err, testing::HasSubstr("occurs twice"));
}

// The save after a failed load keeps only what loaded: the whole damaged
// record must already be beside the store by then.
TEST_F(SerializableComponents, ADamagedRecordIsKeptBesideTheStoreBeforeASaveReplacesIt) {
    // One record whose value cannot be parsed and one with a repeated name, since the first fails
    // halfway through applying and the second before it starts.
    const std::string records[] = {"_count!7;_name!stored;_position!(1);_marks!4#5;", "_count!7;_count!8;"};
    for (const std::string& record : records) {
        SCOPED_TRACE(record);
        TempDataFolder folder;
        // Each record gets its own engine and folder, so the count of damaged copies below starts
        // from nothing. The PlayerPrefs calls that follow must act on this engine rather than the
        // fixture's.
        Engine run{EngineConfig{.dataDir = folder.Path()}};
        PlayerPrefs::SetString("Upgrades", record);
        // Puts the record on disk before the scene loads it, so there is a stored original to
        // keep.
        ASSERT_TRUE(PlayerPrefs::Save());
        testing::internal::CaptureStderr();
        run.RegisterScene(0, "Test", [](Scene& scene) {
            GameObject& holder = scene.CreateGameObject("holder");
            holder.AddComponent<SerializationEventsCaller>();
            AddSample(holder, "Upgrades");
        });
        run.LoadSceneImmediate(0);
        const std::string err = testing::internal::GetCapturedStderr();
        Sample& sample = *run.FindFirstObjectOfType<Sample>();
        EXPECT_FALSE(sample.IsLoaded());
        sample.Save(true);

        std::vector<std::string> copies;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the rest of the file name varies.
        for (auto& e : std::filesystem::directory_iterator(folder.Path()))
            if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) copies.push_back(e.path().filename());
        ASSERT_EQ(copies.size(), 1u) << folder.Listing();
        EXPECT_EQ(nlohmann::json::parse(folder.Read(copies[0]))["Upgrades"], record);
        EXPECT_THAT(err, testing::HasSubstr(copies[0]));
        EXPECT_THAT(err, testing::HasSubstr("\"Upgrades\""));
        // A new Prefs on the same folder reads what is on disk, so this compares the file after
        // the save and not the values in memory.
        EXPECT_NE(platform::Prefs(folder.Path()).GetString("Upgrades"), record) << "the save went ahead";
    }
}

TEST_F(SerializableComponents, TheCenterSavesEveryComponentWithOneFlushAndLoadsInactiveOnes) {
    Open([](Scene& scene) {
        scene.CreateGameObject("center").AddComponent<SerializationCenter>();
        AddSample(scene.CreateGameObject("a"), "A", false)._count = 1;
        GameObject& hidden = scene.CreateGameObject("hidden");
        AddSample(hidden, "B", false)._count = 2;
        hidden.SetActive(false);
    });
    SerializationCenter& center = *SerializationCenter::Instance();
    EXPECT_EQ(center.GetAllSerializableComponents().size(), 2u);
    // Taken as a baseline so that the checks count just the flushes made by the two SaveAll calls.
    const int flushes = engine.GetPrefs().FlushCount();
    center.SaveAll(false);
    EXPECT_EQ(engine.GetPrefs().FlushCount(), flushes);
    // The inactive object's component was saved as well, and its empty list is written as a name
    // with no text after the "!".
    EXPECT_EQ(PlayerPrefs::GetString("B"), "_count!2;_name!default;_position!(0.0000000, 0.0000000, 0.0000000);_marks!;");
    // Without an argument SaveAll flushes. Two components are saved yet the count rises by one, so
    // the flush belongs to the whole pass and not to each component.
    center.SaveAll();
    EXPECT_EQ(engine.GetPrefs().FlushCount(), flushes + 1);
    EXPECT_TRUE(center.IsSavedAll());

    PlayerPrefs::SetString("B", "_count!9;");
    center.LoadAll();
    EXPECT_TRUE(center.IsLoadedAll());
    auto samples = engine.FindObjectsOfType<Sample>();  // active ones only
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(center.GetAllSerializableComponents().size(), 2u);
    // B is at index 1 because its object was created after A's. It now holds 9 instead of 2, so
    // the load reached it while inactive.
    EXPECT_EQ(dynamic_cast<Sample*>(center.GetAllSerializableComponents()[1])->_count, 9);
    EXPECT_TRUE(center.GetAllSerializableComponents()[1]->IsLoaded());

    // Events of work done before the center's first-enable moment come then, once, loads first.
    center.LoadAllEvent.Subscribe([] { g_journal.push_back("all loaded"); });
    center.SaveAllEvent.Subscribe([] { g_journal.push_back("all saved"); });
    engine.RunFrame();
    // Two saves and one load came before this frame, yet each kind is reported once. The samples
    // have no events caller, so their own held-back events stay out of the journal.
    EXPECT_THAT(g_journal, testing::ElementsAre("all loaded", "all saved"));
    center.SaveAll(false);
    EXPECT_EQ(g_journal.back(), "all saved");
    center.LoadAll();  // after the first-enable moment: at once
    EXPECT_EQ(g_journal.back(), "all loaded");
}

TEST_F(SerializableComponents, SavedStatesComeBackInTheNextRunThroughTheFile) {
    // Shared by both runs so that the second scene asks for the same key the first one saved
    // under.
    auto build = [](Scene& scene) {
        scene.CreateGameObject("center").AddComponent<SerializationCenter>();
        GameObject& holder = scene.CreateGameObject("holder");
        holder.AddComponent<SerializationEventsCaller>();
        AddSample(holder, "Persisted");
    };
    Open(build);
    engine.RunFrame();
    Sample& sample = Find<Sample>();
    sample._count = 42;
    sample._marks = {1, 2, 3};
    // The default flush matters here: the next engine reads the file, so values left in memory
    // would not reach it.
    SerializationCenter::Instance()->SaveAll();

    Engine nextRun{EngineConfig{.dataDir = data.Path()}};  // a fresh store read from disk
    nextRun.RegisterScene(0, "Test", build);
    nextRun.LoadSceneImmediate(0);
    Sample& restored = *nextRun.FindFirstObjectOfType<Sample>();
    // No frame has been run in the second engine; the values are already back when the scene load
    // returns.
    EXPECT_EQ(restored._count, 42);
    EXPECT_EQ(restored._marks, (std::vector<int>{1, 2, 3}));
}

TEST_F(SerializableComponents, TheCenterSurvivesSceneChangesAndALaterOneRemovesItself) {
    auto withCenter = [](Scene& scene) { scene.CreateGameObject("center").AddComponent<SerializationCenter>(); };
    engine.RegisterScene(1, "Next", withCenter);
    Open(withCenter);
    engine.RunFrame();
    SerializationCenter* first = SerializationCenter::Instance();
    // Being in the persistent scene is what keeps the center alive when the next scene replaces
    // this one.
    EXPECT_EQ(&first->GetGameObject().GetScene(), &engine.PersistentScene());

    engine.LoadScene(1);
    // Gives the scene change and the removal of the second scene's center time to finish before
    // the centers are counted.
    engine.RunFrames(3);
    auto centers = engine.FindObjectsOfType<SerializationCenter>();
    ASSERT_EQ(centers.size(), 1u);
    EXPECT_EQ(centers[0], first);
    EXPECT_EQ(SerializationCenter::Instance(), first);
}

TEST_F(SerializableComponents, WaitForLoadingWaitsForTheCenterOrForEveryComponent) {
    // With neither components to wait for nor a center to ask, the wait is refused on construction
    // instead of hanging forever.
    EXPECT_THAT([] { WaitForLoading none; },
                testing::ThrowsMessage<MissingComponentError>("Serialization Center Was Not Found"));

    Open([](Scene& scene) {
        scene.CreateGameObject("waiter").AddComponent<Waiter>();
        AddSample(scene.CreateGameObject("a"), "A", false);
        AddSample(scene.CreateGameObject("b"), "B", false);
    });
    auto samples = engine.FindObjectsOfType<Sample>();
    Waiter& waiter = Find<Waiter>();
    waiter.StartRoutine(waiter.WaitFor({samples[0], samples[1]}));
    engine.RunFrames(2);
    samples[0]->Load();
    engine.RunFrames(2);
    // One of the two components is loaded, which is not enough to end the wait.
    EXPECT_FALSE(waiter.done);
    samples[1]->Load();
    engine.RunFrame();
    EXPECT_TRUE(waiter.done);

    // With no components it waits for the center's LoadAll.
    engine.CreateGameObject("center").AddComponent<SerializationCenter>();
    Waiter& second = engine.CreateGameObject("second").AddComponent<Waiter>();
    second.StartRoutine(second.WaitFor({}));
    engine.RunFrames(3);
    // Three frames pass without ending the wait, as the new center has not loaded anything yet; a
    // center merely existing does not count.
    EXPECT_FALSE(second.done);
    SerializationCenter::Instance()->LoadAll();
    engine.RunFrame();
    EXPECT_TRUE(second.done);
}
