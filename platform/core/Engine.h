#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Prefab.h"
#include "platform/core/RandomGenerator.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"

namespace platform {

struct EngineConfig {
    // Headless engines advance a fixed frame time, so runs are deterministic.
    bool headless = true;
    float fixedFrameDelta = 1.0f / 60.0f;
    std::filesystem::path dataDir;  // where the preference store lives; empty: no store
    // Another process holds dataDir: read it, write nothing to it (the store
    // and the analytics keep their changes in memory).
    bool dataReadOnly = false;
    // Seed of the one random generator; without one, a fresh seed each run.
    std::optional<std::uint64_t> seed;
    int screenWidth = 1080;
    int screenHeight = 1920;
};

using SceneBuilder = std::function<void(Scene&)>;

// Owns the scenes, the clocks, input, routines and the engine systems, and runs
// the frame loop. One engine is current at a time (tests make one each).
//
// Frame order (RunFrame):
//   1. clocks advance; systems' OnFrameStart; input (systems' OnInput)
//   2. 0..n physics steps, each: pending Starts, FixedUpdate, systems'
//      OnPhysicsStep (the physics world steps and delivers trigger and
//      collision callbacks), routines waiting for the physics step
//   3. pending Starts, then Update
//   4. routines (next frame, seconds, conditions, other routines)
//   5. systems' OnAfterRoutines (the tween runtime, a system of its own)
//   6. LateUpdate
//   7. systems' OnAfterUpdate, then OnRender
//   8. end of frame: destructions that are due, a requested scene load,
//      systems' OnEndOfFrame, routine frames freed
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineConfig& Config() const { return _config; }

    // --- frame loop
    // Runs one frame. `realDelta` is the measured frame time of a windowed run;
    // headless engines ignore it and use config.fixedFrameDelta.
    void RunFrame(float realDelta = -1.0f);
    void RunFrames(int count);
    // Asks the loop to end (the app checks IsQuitRequested after each frame).
    void Quit() { _quitRequested = true; }
    bool IsQuitRequested() const { return _quitRequested; }
    // Application quit: OnApplicationQuit for every awake component, then
    // every object destroyed. Runs once; the destructor calls it too.
    void Shutdown();

    FrameClock& Clock() { return _clock; }
    InputState& GetInput() { return _input; }
    RoutineScheduler& Routines() { return _routines; }
    RandomGenerator& GetRandom() { return _random; }
    // The preference store of config.dataDir (in memory only when it is empty);
    // current for PlayerPrefs while this engine is, written out at Shutdown.
    Prefs& GetPrefs() { return *_prefs; }

    // --- scenes
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    // Loads at the end of the current frame.
    void LoadScene(int buildIndex);
    // Loads now (start-up, tests). Not allowed while a frame is running.
    void LoadSceneImmediate(int buildIndex);
    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    void DontDestroyOnLoad(GameObject& object);

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // Destroys at the end of this frame, or once `delaySeconds` of game time
    // have passed. Destroying an object destroys its children.
    void Destroy(Object& object, float delaySeconds = 0.0f);
    // Whether the object is going: asked to be destroyed now or after a delay.
    bool IsDestroyPending(const Object& object) const;
    // Destroys right now. For scene unloading and shutdown; game code uses Destroy.
    void DestroyImmediate(Object& object);
    // Destroys these right now, sweeping the scenes' memory once for all of
    // them: a level's crowd replaced at a load, whose memory the next crowd
    // is to take. Objects already gone are skipped.
    void DestroyImmediate(const std::vector<GameObject*>& objects);

    // Gives back memory kept for reuse: the systems' spare room, empty slab
    // chunks, and the heap's free pages. For a quiet moment, such as between
    // levels when one crowd has gone and the next is not built yet: a crowd
    // bigger than any before grows what is kept, and without this the
    // process would hold that peak for the rest of the run.
    void ReleaseUnusedMemory();

    template <class T>
    T* FindFirstObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;

    // --- systems
    EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* FindSystem() const;
    template <class T, class... Args>
    T& GetOrAddSystem(Args&&... args);
    const std::vector<std::unique_ptr<EngineSystem>>& Systems() const { return _systems; }

    // --- building (prefabs and scenes): Awake/OnEnable wait for the end
    void BeginBuild() { ++_buildDepth; }
    void EndBuild();
    bool IsBuilding() const { return _buildDepth > 0; }

    std::size_t TickCount(TickHook hook) const;

    // Goes up every time an object or component is destroyed. A system that
    // caches raw pointers into the scene checks its handles again only when
    // this has moved, instead of every frame.
    std::uint64_t DestructionCount() const { return _destructionCount; }

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;

    // lifecycle, called by GameObject / Component
    void WakeComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RegisterTicks(Component& c);
    // Takes a dying component out of the lists of Starts to run.
    void Unlist(Component& c);
    void UnregisterTicks(Component& c);
    void QueueWake(GameObject& object) { _wakeQueue.push_back(object.GetLifeToken()); }
    void NotifyLayerChanged(GameObject& object);

    // By index: a system may be added during a hook (the tween runtime joins
    // at the first tween); it runs from the next hook on.
    template <class F>
    void ForEachSystem(F&& f) {
        for (std::size_t i = 0, n = _systems.size(); i < n; ++i) f(*_systems[i]);
    }
    void RunStarts();
    void RunTickList(int list);
    void CompactTickList(int list);
    void ProcessDestroys();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void DestroyAllObjects(Scene& scene);
    void UnloadActiveScene();

    EngineConfig _config;
    FrameClock _clock;
    InputState _input;
    RoutineScheduler _routines{_clock};
    RandomGenerator _random;
    std::unique_ptr<Prefs> _prefs;
    // Destroyed after the scenes' objects (Shutdown), so systems such as the
    // tween runtime outlive the components that hold their handles.
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    // Systems found by type so far: physics is asked for many times a step,
    // and a cast over the list each time added up. Systems are only added.
    mutable std::vector<std::pair<const void*, EngineSystem*>> _foundSystems;

    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::map<int, SceneEntry> _sceneBuilders;
    int _pendingSceneLoad = -1;

    std::vector<Component*> _ticks[3];
    bool _tickHoles[3] = {false, false, false};
    std::vector<Component*> _pendingStarts;
    std::vector<Component*> _startBatch;

    struct PendingDestroy {
        std::shared_ptr<LifeToken> target;
        double dueTime;
    };
    std::vector<PendingDestroy> _destroyQueue;  // due at end of frame or later
    std::vector<PendingDestroy> _destroyBatch;
    // DestroyObjectNow's lists, one set per nesting level (a destroy hook may
    // destroy another object at once), kept with their room.
    struct DestroyScratch {
        std::vector<GameObject*> subtree, dying;
        std::vector<Transform*> stack;
    };
    std::vector<std::unique_ptr<DestroyScratch>> _destroyScratch;
    std::size_t _destroyDepth = 0;
    std::vector<Transform*> _markStack;  // Destroy's walk of the children it marks
    std::vector<std::shared_ptr<LifeToken>> _wakeQueue;
    int _buildDepth = 0;
    std::uint64_t _destructionCount = 0;

    double _time = 0.0, _unscaledTime = 0.0, _fixedTime = 0.0;
    std::chrono::steady_clock::time_point _startedAt;
    bool _inFrame = false;
    bool _quitRequested = false;
    bool _shutDown = false;
    Engine* _previous = nullptr;
};

template <class T>
T* Engine::FindFirstObjectOfType() const {
    if (_active) {
        if (T* t = _active->FindFirstObjectOfType<T>()) return t;
    }
    return _persistent ? _persistent->FindFirstObjectOfType<T>() : nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
    std::vector<T*> out;
    if (_active) out = _active->FindObjectsOfType<T>();
    if (_persistent) {
        for (T* t : _persistent->FindObjectsOfType<T>()) out.push_back(t);
    }
    return out;
}

namespace detail {
// One address per system type: the key of Engine::_foundSystems.
template <class T>
inline constexpr char SystemKey = 0;
}  // namespace detail

template <class T>
T* Engine::FindSystem() const {
    const void* key = &detail::SystemKey<T>;
    for (const auto& [k, system] : _foundSystems)
        if (k == key) return static_cast<T*>(system);
    for (const auto& s : _systems) {
        if (auto* t = dynamic_cast<T*>(s.get())) {
            _foundSystems.emplace_back(key, t);
            return t;
        }
    }
    return nullptr;
}

template <class T, class... Args>
T& Engine::GetOrAddSystem(Args&&... args) {
    if (T* t = FindSystem<T>()) return *t;
    return static_cast<T&>(AddSystem(std::make_unique<T>(std::forward<Args>(args)...)));
}

// Free helpers in the engine's own words, acting on the current engine.
inline void Destroy(Object& object, float delaySeconds = 0.0f) { Engine::Current().Destroy(object, delaySeconds); }
inline void Destroy(Object* object, float delaySeconds = 0.0f) {
    if (object) Engine::Current().Destroy(*object, delaySeconds);
}
inline GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(prefab, parent);
}
inline GameObject& Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent = nullptr) {
    return Engine::Current().Instantiate(prefab, position, rotation, parent);
}
template <class T>
T* FindFirstObjectOfType() {
    return Engine::Current().FindFirstObjectOfType<T>();
}
inline void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

class SceneManager {
public:
    static void LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
    static Scene& GetActiveScene() { return Engine::Current().ActiveScene(); }
};

}  // namespace platform
