/*
 * Runs a world of scenes, objects and components: wakes and starts components, ticks them frame by
 * frame and destroys them at fixed points. An enabled component that has not started waits in
 * _pendingStarts; RunStarts starts it and enters it in the tick lists that RunTickList walks.
 * Destroy queues a request that ProcessDestroys carries out after rendering, while
 * DestroyImmediate acts on the spot. Hooks may change these lists during a walk, so tick entries
 * are set to null and closed up later. Engines nest: a new one becomes current and its destructor
 * rebinds the one before, so they must end in reverse order.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

#include "platform/core/HeapTrim.h"
#include "platform/core/Random.h"
#include "platform/core/SlabAllocator.h"
#include "platform/prefs/PlayerPrefs.h"

namespace platform {

namespace {
// The engine that Time, Input, Random and PlayerPrefs currently serve; each engine keeps the one
// it replaced in _previous.
Engine* g_current = nullptr;
// Bounds the catching up after a slow frame, so that physics work cannot pile up from frame to
// frame. With a step of 0.02 s a frame makes up 0.16 s at most.
constexpr int kMaxPhysicsStepsPerFrame = 8;
}  // namespace

// _previous reads g_current before the body overwrites it. The body hands out addresses of this
// engine's own members, so the engine has to stay where it was built.
Engine::Engine(EngineConfig config)
    : _config(std::move(config)),
      _random(_config.seed ? *_config.seed : RandomGenerator::EntropySeed()),
      _startedAt(std::chrono::steady_clock::now()),
      _previous(g_current) {
    g_current = this;
    Random::SetCurrent(&_random);
    Time::Bind(&_clock);
    Input::Bind(&_input);
    _routines.MakeCurrent();
    // The read-only setting matters only when there is a data folder; without one Prefs is built
    // with no path.
    _prefs = _config.dataDir.empty()
                 ? std::make_unique<Prefs>()
                 : std::make_unique<Prefs>(_config.dataDir,
                                           _config.dataReadOnly ? Prefs::Access::ReadOnly : Prefs::Access::ReadWrite);
    PlayerPrefs::SetCurrent(_prefs.get());
    _input.screenWidth = _config.screenWidth;
    _input.screenHeight = _config.screenHeight;
    // Index -1 marks a scene that no registered builder made.
    _persistent = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    _active = std::make_unique<Scene>(*this, "Untitled", -1);
    // Room made up front to spare ordinary frames the growth; these numbers are not limits.
    for (auto& list : _ticks) list.reserve(1024);
    _pendingStarts.reserve(256);
    _startBatch.reserve(256);
    _destroyQueue.reserve(256);
    _destroyBatch.reserve(256);
}

Engine::~Engine() {
    // Comes first, while the bindings still point here, so quit and destroy hooks reach this
    // engine's own clock, input and prefs.
    Shutdown();
    _foundSystems.clear();
    _systems.clear();
    g_current = _previous;
    if (g_current) {
        Time::Bind(&g_current->_clock);
        Input::Bind(&g_current->_input);
        g_current->_routines.MakeCurrent();
        Random::SetCurrent(&g_current->_random);
        PlayerPrefs::SetCurrent(g_current->_prefs.get());
    } else {
        Random::SetCurrent(nullptr);
        Time::Bind(nullptr);
        Input::Bind(nullptr);
        PlayerPrefs::SetCurrent(nullptr);
    }
}

// Throws when there is no engine; ask HasCurrent first where that can happen.
Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("No engine is running.");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- lifecycle

void Engine::WakeComponent(Component& c) {
    if (c.IsDestroyRequested()) return;
    // Set before the call, so an Awake that leads back here does not run a second time.
    if (!c._awoken) {
        c._awoken = true;
        c.Awake();
    }
    // Everything is tested after Awake, which may have disabled, deactivated or destroyed the
    // component, or already brought it live.
    if (c._enabled && c._gameObject->IsActiveInHierarchy() && !c._live && !c.IsDestroyRequested()) {
        EnableComponent(c);
    }
}

void Engine::EnableComponent(Component& c) {
    if (c._live) return;
    // Set before OnEnable, so a nested call for the same component returns at once.
    c._live = true;
    if (!c._started) {
        // Enabling, disabling and enabling again before Start leaves two entries in the list.
        // RunStarts acts on the first, which clears _pendingStart, and skips the second;
        // _startListings counts both so that Unlist knows what there is to find.
        if (!c._pendingStart) {
            c._pendingStart = true;
            _pendingStarts.push_back(&c);
            ++c._startListings;
        }
    } else {
        RegisterTicks(c);
    }
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    if (!c._live) return;
    // Cleared before OnDisable, for the same reason as in EnableComponent. The ticks are gone by
    // then too.
    c._live = false;
    c._pendingStart = false;  // the list entry is skipped; Start waits for the next enable
    UnregisterTicks(c);
    c.OnDisable();
}

void Engine::RegisterTicks(Component& c) {
    // Bits 0, 1 and 2 stand for FixedUpdate, Update and LateUpdate. A component joins a list when
    // its class overrides the hook and it wants the tick: 110 and 011 leave 010, Update alone.
    // Bits already registered are passed over, so calling this again does no harm.
    std::uint8_t want = c._overriddenTicks & c._wantedTicks;
    for (int list = 0; list < 3; ++list) {
        std::uint8_t bit = static_cast<std::uint8_t>(1u << list);
        if ((want & bit) && !(c._registeredTicks & bit)) {
            // The slot lets UnregisterTicks find the entry without a search; CompactTickList must
            // keep it true.
            c._tickSlot[list] = static_cast<int>(_ticks[list].size());
            _ticks[list].push_back(&c);
            c._registeredTicks |= bit;
        }
    }
}

void Engine::UnregisterTicks(Component& c) {
    for (int list = 0; list < 3; ++list) {
        std::uint8_t bit = static_cast<std::uint8_t>(1u << list);
        if (c._registeredTicks & bit) {
            // Nulled, not erased: RunTickList may be in the middle of this list, and erasing would
            // shift entries under it and spoil the slots of others.
            _ticks[list][static_cast<std::size_t>(c._tickSlot[list])] = nullptr;
            _tickHoles[list] = true;
            c._tickSlot[list] = -1;
            c._registeredTicks &= static_cast<std::uint8_t>(~bit);
        }
    }
}

std::size_t Engine::TickCount(TickHook hook) const {
    // Skips the null entries that may remain until the next compaction.
    int list = hook == TickFixedUpdate ? 0 : hook == TickUpdate ? 1 : 2;
    return static_cast<std::size_t>(
        std::count_if(_ticks[list].begin(), _ticks[list].end(), [](Component* c) { return c != nullptr; }));
}

void Engine::RunStarts() {
    // Starts may enable more components; keep going until none is pending.
    while (!_pendingStarts.empty()) {
        // Starts add to _pendingStarts while the batch is walked, so the two must be separate
        // lists. Swapping also keeps the memory of both for reuse.
        _startBatch.swap(_pendingStarts);
        _pendingStarts.clear();
        for (std::size_t i = 0; i < _startBatch.size(); ++i) {
            Component* c = _startBatch[i];
            if (!c) continue;  // destroyed since it was listed
            --c->_startListings;
            // Disabled since it was listed, or a second entry for a component that an earlier
            // entry has started.
            if (!c->_pendingStart) continue;
            c->_pendingStart = false;
            // Set before Start, so a Start that disables and re-enables its component registers
            // ticks instead of asking for another Start.
            c->_started = true;
            c->Start();
            // Start may have disabled it; then EnableComponent registers the ticks when it comes
            // back.
            if (c->_live) RegisterTicks(*c);
        }
        _startBatch.clear();
    }
}

void Engine::RunTickList(int list) {
    std::vector<Component*>& ticks = _ticks[list];
    const std::size_t n = ticks.size();  // added during the walk: next frame
    // By index, because a hook may append to this list and so move its storage.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = ticks[i];
        if (!c) continue;
        switch (list) {
            case 0: c->FixedUpdate(); break;
            case 1: c->Update(); break;
            default: c->LateUpdate(); break;
        }
    }
    // The walk is over, so entries may move now.
    CompactTickList(list);
}

void Engine::CompactTickList(int list) {
    if (!_tickHoles[list]) return;
    _tickHoles[list] = false;
    std::vector<Component*>& ticks = _ticks[list];
    std::size_t out = 0;
    // Keeps the order: [A, null, B] becomes [A, B] and the slot of B goes from 2 to 1.
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        if (Component* c = ticks[i]) {
            c->_tickSlot[list] = static_cast<int>(out);
            ticks[out++] = c;
        }
    }
    ticks.resize(out);
}

void Engine::NotifyLayerChanged(GameObject& object) {
    ForEachSystem([&](EngineSystem& s) { s.OnGameObjectLayerChanged(object); });
}

// ---------------------------------------------------------------- building

void Engine::EndBuild() {
    assert(_buildDepth > 0);
    // Builds nest, and only the outermost one wakes what was made.
    if (--_buildDepth > 0) return;
    // Wake in creation order; objects created by these Awakes wake themselves.
    std::vector<std::shared_ptr<LifeToken>> batch;
    batch.swap(_wakeQueue);
    for (auto& token : batch) {
        auto* object = static_cast<GameObject*>(token->object);
        // Cleared for the whole batch before the first Awake, so an Awake that reaches a later
        // object finds it no longer marked as waiting.
        if (object) object->_wakePending = false;
    }
    for (auto& token : batch) {
        auto* object = static_cast<GameObject*>(token->object);
        // An earlier Awake may have destroyed or deactivated this object; the token then holds
        // null or the checks fail.
        if (!object || !object->IsActiveInHierarchy() || object->IsDestroyRequested()) continue;
        // Index loop, since an Awake may add components to its own object.
        for (std::size_t i = 0; i < object->_components.size(); ++i) {
            WakeComponent(*object->_components[i]);
            if (!object->IsActiveInHierarchy()) break;
        }
    }
}

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
    return _active->CreateGameObject(std::move(name), parent);
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    BeginBuild();
    GameObject* root = nullptr;
    try {
        root = &_active->CreateGameObject(prefab.name, parent);
        if (prefab.build) prefab.build(*root);
    } catch (...) {
        // The depth must come back down on failure too, or no later build would reach zero and
        // wake its objects.
        EndBuild();
        throw;
    }
    EndBuild();
    return *root;
}

GameObject& Engine::Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    // Place the root before anything wakes, so Awake sees the final pose.
    BeginBuild();
    GameObject* root = nullptr;
    try {
        root = &_active->CreateGameObject(prefab.name, parent);
        root->GetTransform().SetPositionAndRotation(position, rotation);
        if (prefab.build) prefab.build(*root);
        // Placed a second time because prefab.build may have moved the root; the first placing
        // lets build work from the wanted pose.
        root->GetTransform().SetPositionAndRotation(position, rotation);
    } catch (...) {
        EndBuild();
        throw;
    }
    EndBuild();
    return *root;
}

// ---------------------------------------------------------------- destruction

void Engine::Destroy(Object& object, float delaySeconds) {
    if (object.IsDestroyRequested()) return;
    // -1 means due at the next ProcessDestroys. A delay counts in scaled game time: asked for at
    // 10 with a delay of 2 it falls due at 12, and a time scale of 0 holds it back. A delayed
    // object stays unmarked, so an immediate request can still overtake it.
    double due = delaySeconds > 0.0f ? _time + delaySeconds : -1.0;
    if (due < 0.0) {
        object.MarkDestroyRequested();
        if (auto* go = dynamic_cast<GameObject*>(&object)) {
            // Children go with their parent; mark them so searches skip them
            // (a walk that calls no hook, so one kept list serves every call).
            std::vector<Transform*>& stack = _markStack;
            stack.assign(1, &go->GetTransform());
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->GetGameObject().MarkDestroyRequested();
                for (int i = 0; i < t->ChildCount(); ++i) stack.push_back(t->GetChild(i));
            }
        }
    }
    // Queued by token, so an object that dies by another route first leaves a harmless dead entry.
    _destroyQueue.push_back({object.GetLifeToken(), due});
}

void Engine::ProcessDestroys() {
    // Destroy handlers may destroy more; repeat while something is due, with a
    // bound so that a handler that always destroys one more cannot hang us.
    bool destroyedAny = false;
    for (int round = 0; round < 64 && !_destroyQueue.empty(); ++round) {
        _destroyBatch.clear();
        bool any = false;
        for (auto& entry : _destroyQueue) {
            if (!entry.target->object) continue;
            if (entry.dueTime < 0.0 || entry.dueTime <= _time) {
                // Due entries move to a batch of their own, because destroy hooks may push onto
                // _destroyQueue. The reset marks the entry as taken for the erase below.
                _destroyBatch.push_back(entry);
                entry.target.reset();
                any = true;
            }
        }
        _destroyQueue.erase(std::remove_if(_destroyQueue.begin(), _destroyQueue.end(),
                                           [](const PendingDestroy& e) { return !e.target || !e.target->object; }),
                            _destroyQueue.end());
        // What is left is delayed and not yet due.
        if (!any) break;
        destroyedAny = true;
        for (auto& entry : _destroyBatch) {
            Object* target = entry.target->object;
            // An earlier entry of this batch may have taken this one with it.
            if (!target) continue;
            // Memory is swept once below, not per object.
            if (auto* go = dynamic_cast<GameObject*>(target)) {
                DestroyObjectNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                DestroyComponentNow(*c);
            }
        }
        _destroyBatch.clear();
    }
    // The sweep walks every object: skip it in the many frames that destroy nothing.
    if (!destroyedAny) return;
    _active->RemoveDestroyed();
    _persistent->RemoveDestroyed();
}

bool Engine::IsDestroyPending(const Object& object) const {
    if (object.IsDestroyRequested()) return true;
    // Only delayed ones are unmarked; there are few of those at a time.
    for (const PendingDestroy& entry : _destroyQueue)
        if (entry.target && entry.target->object == &object) return true;
    return false;
}

void Engine::DestroyImmediate(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyObjectNow(*go);
        // The object's memory lasts until this sweep, so asking for its scene after the destroy is
        // still valid. Pointers to the object or its children are dead afterwards.
        go->GetScene().RemoveDestroyed();
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*c);
    }
}

void Engine::DestroyImmediate(const std::vector<GameObject*>& objects) {
    // Every token is taken before the first destroy; null pointers in the list are skipped. One
    // sweep of each scene at the end serves them all.
    std::vector<std::shared_ptr<LifeToken>> tokens;
    tokens.reserve(objects.size());
    for (GameObject* go : objects) {
        if (go) tokens.push_back(go->GetLifeToken());
    }
    // By token: one object's destroy hooks may take another of the list with it.
    for (const auto& token : tokens) {
        if (auto* go = static_cast<GameObject*>(token->object)) DestroyObjectNow(*go);
    }
    _active->RemoveDestroyed();
    _persistent->RemoveDestroyed();
}

void Engine::ReleaseUnusedMemory() {
    for (const auto& s : _systems) s->OnReleaseMemory();
    ReleaseEmptySlabChunks();
    ReturnFreeHeapPages();
}

void Engine::DestroyObjectNow(GameObject& root) {
    // Already destroyed, its memory just not swept yet.
    if (!root.GetLifeToken()->object) return;
    ++_destructionCount;
    root.MarkDestroyRequested();
    // Disable the subtree first (OnDisable everywhere), then OnDestroy, then
    // cut every handle, children before their parent's memory goes.
    if (_destroyDepth == _destroyScratch.size()) _destroyScratch.push_back(std::make_unique<DestroyScratch>());
    DestroyScratch& scratch = *_destroyScratch[_destroyDepth++];
    // Gives the depth back on every way out, a throwing hook included.
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{_destroyDepth};
    std::vector<GameObject*>& subtree = scratch.subtree;
    std::vector<Transform*>& stack = scratch.stack;
    subtree.clear();
    stack.assign(1, &root.GetTransform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(&t->GetGameObject());
        // Pushed last to first so that they pop first to last: a parent comes before its children,
        // and the first child's whole branch before the second child.
        for (int i = t->ChildCount() - 1; i >= 0; --i) stack.push_back(t->GetChild(i));
    }
    // Index loops throughout: the hooks may add components and objects.
    auto runHooks = [this, &subtree](std::size_t from) {
        // All marked before any hook runs: a hook sees the whole subtree as going.
        for (std::size_t n = from; n < subtree.size(); ++n) subtree[n]->MarkDestroyRequested();
        for (std::size_t n = from; n < subtree.size(); ++n) {
            GameObject* go = subtree[n];
            for (std::size_t i = 0; i < go->_components.size(); ++i) {
                Component& c = *go->_components[i];
                DisableComponent(c);
                c.StopAllRoutines();
            }
        }
        for (std::size_t n = from; n < subtree.size(); ++n) {
            GameObject* go = subtree[n];
            for (std::size_t i = 0; i < go->_components.size(); ++i) {
                Component& c = *go->_components[i];
                // A nested destroy from an earlier hook has already finished this component;
                // OnDestroy must not run twice.
                if (c._awoken && !c.GetLifeToken()->object) continue;
                // A component that never had its Awake gets no OnDestroy.
                if (c._awoken) c.OnDestroy();
                // Once more, since the hooks may have started new routines.
                c.StopAllRoutines();
            }
        }
    };
    // The hooks may hang new objects under dying ones: those go too, their
    // own hooks run in turn (bounded, like the destroy rounds), so no object
    // that lives on keeps a parent whose memory is freed.
    std::vector<GameObject*>& dying = scratch.dying;  // sorted, for lookups
    // How many entries of subtree have had their hooks run. If 3 objects die and a hook hangs a
    // new one under them, subtree grows to 4 and the second round covers the last one alone.
    std::size_t hooked = 0;
    for (int round = 0; round < 64 && hooked < subtree.size(); ++round) {
        runHooks(hooked);
        hooked = subtree.size();
        dying.assign(subtree.begin(), subtree.end());
        std::sort(dying.begin(), dying.end());
        // The list grows while it is walked, so the children of a newly found object are picked up
        // in the same pass.
        for (std::size_t n = 0; n < subtree.size(); ++n) {
            Transform& t = subtree[n]->GetTransform();
            for (int i = 0; i < t.ChildCount(); ++i) {
                GameObject* child = &t.GetChild(i)->GetGameObject();
                if (!std::binary_search(dying.begin(), dying.end(), child)) subtree.push_back(child);
            }
        }
    }
    // Rebuilt so that the lookups below also know the objects added in the last round.
    dying.assign(subtree.begin(), subtree.end());
    std::sort(dying.begin(), dying.end());
    // Every dying object whose parent lives on leaves that parent's child list
    // (or the scene's root list): the root, and any that a hook moved away.
    for (GameObject* go : subtree) {
        Transform* parent = go->GetTransform().GetParent();
        if (parent && std::binary_search(dying.begin(), dying.end(), &parent->GetGameObject())) continue;
        go->GetTransform().DetachFromParentList();
        go->GetTransform()._parent = nullptr;
    }
    for (GameObject* go : subtree) {
        for (auto& c : go->_components) {
            // Tokens are cut only after all hooks have run, so hooks could still reach the rest of
            // the subtree by handle. Ticks and start entries are dropped again in case a hook
            // re-enabled something: the lists hold raw pointers that must not outlive the
            // component.
            UnregisterTicks(*c);
            c->_pendingStart = false;
            Unlist(*c);
            c->ClearLifeToken();
        }
        go->ClearLifeToken();
    }
    // Memory is released by the scene's RemoveDestroyed sweep.
}

void Engine::Unlist(Component& c) {
    // Only a listed component is looked for: a level's crowd goes at once,
    // and searching the lists for each of its components adds up.
    if (c._startListings == 0) return;
    // _pendingStarts is not being walked, so its entries can go; _startBatch may be, by index in
    // RunStarts, so there they turn into null.
    std::erase(_pendingStarts, &c);
    std::replace(_startBatch.begin(), _startBatch.end(), &c, static_cast<Component*>(nullptr));
    c._startListings = 0;
}

void Engine::DestroyComponentNow(Component& c) {
    if (!c.GetLifeToken()->object) return;
    ++_destructionCount;
    c.MarkDestroyRequested();
    DisableComponent(c);
    if (c._awoken) c.OnDestroy();
    c.StopAllRoutines();
    UnregisterTicks(c);
    Unlist(c);
    c.ClearLifeToken();
    // Kept last: the owner lets go of the component here, and c must not be used afterwards.
    c._gameObject->RemoveComponent(c);
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // Registering an index again replaces the earlier scene.
    _sceneBuilders[buildIndex] = SceneEntry{std::move(name), std::move(builder)};
}

void Engine::LoadScene(int buildIndex) {
    // Checked at the request, so a wrong index fails at the call that made it and not at the end
    // of the frame.
    if (!_sceneBuilders.count(buildIndex)) {
        throw std::out_of_range("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
    }
    // RunFrame does the loading late in the frame, and the last request before that wins. It reads
    // a negative value as no request, so indexes to be loaded this way start at 0.
    _pendingSceneLoad = buildIndex;
}

void Engine::DestroyAllObjects(Scene& scene) {
    // Root objects in order; each takes its subtree. Tokens, because a destroy
    // handler may destroy another root first.
    std::vector<std::shared_ptr<LifeToken>> roots;
    for (Transform* t : scene.RootList()) roots.push_back(t->GetGameObject().GetLifeToken());
    for (auto& token : roots) {
        if (token->object) DestroyObjectNow(*static_cast<GameObject*>(token->object));
    }
    scene.RemoveDestroyed();
}

void Engine::UnloadActiveScene() {
    DestroyAllObjects(*_active);
    // Leaves no active scene, also while the systems hear of it. The caller must put a new one in
    // place, as LoadSceneImmediate and Shutdown do.
    _active.reset();
    ForEachSystem([&](EngineSystem& s) { s.OnSceneUnloaded(); });
}

void Engine::LoadSceneImmediate(int buildIndex) {
    // Mid-frame the loop is still walking the scene it would free.
    if (_inFrame) throw std::logic_error("LoadSceneImmediate cannot run inside a frame; use LoadScene.");
    // Looked up before anything is unloaded, so an unknown index leaves the current scene
    // standing.
    auto it = _sceneBuilders.find(buildIndex);
    if (it == _sceneBuilders.end()) {
        throw std::out_of_range("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
    }
    UnloadActiveScene();
    _active = std::make_unique<Scene>(*this, it->second.name, buildIndex);
    // Holds every Awake back until the builder is done, so an Awake can look for objects built
    // after its own.
    BeginBuild();
    try {
        it->second.builder(*_active);
    } catch (...) {
        EndBuild();
        throw;
    }
    EndBuild();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // Only whole hierarchies move; a child takes its root along.
    GameObject& root = object.GetTransform().GetRoot().GetGameObject();
    if (&root.GetScene() == _persistent.get()) return;
    // The root list belongs to a scene, so the object leaves the old list before it moves and
    // joins the new one after. UnloadActiveScene then passes it by.
    root.GetTransform().DetachFromParentList();
    root.MoveToScene(*_persistent);
    root.GetTransform().AttachTo(nullptr, -1);
}

// ---------------------------------------------------------------- systems

EngineSystem& Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    _systems.push_back(std::move(system));
    // The system is held by pointer, so this reference stays good when more are added.
    return *_systems.back();
}

// ---------------------------------------------------------------- frame loop

void Engine::RunFrame(float realDelta) {
    _inFrame = true;
    // Headless runs ignore the real time and advance by the same amount each frame, which makes
    // them repeatable; a negative delta asks for that too.
    float dt = _config.headless || realDelta < 0.0f ? _config.fixedFrameDelta : realDelta;
    ++_clock.frameCount;
    _clock.unscaledDeltaTime = dt;
    // The sum is kept apart and cast for the clock, so the rounding to float does not build up.
    _unscaledTime += dt;
    _clock.unscaledTime = static_cast<float>(_unscaledTime);
    // A long stall is cut to maximumDeltaTime before scaling; unscaled time above keeps its full
    // length.
    float scaled = std::min(dt, _clock.maximumDeltaTime) * _clock.timeScale;
    _clock.deltaTime = scaled;
    _time += scaled;
    _clock.time = static_cast<float>(_time);
    _clock.realtimeSinceStartup =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - _startedAt).count();

    ForEachSystem([&](EngineSystem& s) { s.OnFrameStart(); });
    _input.BeginFrame();
    ForEachSystem([&](EngineSystem& s) { s.OnInput(_input); });
    if (_input.quitRequested) _quitRequested = true;

    // Physics steps catch the physics clock up with game time.
    const double step = _clock.fixedDeltaTime;
    // From zero, with a step of 0.02 and game time at 0.05, two steps run and the remaining 0.01
    // waits for a later frame. The 1e-9 forgives rounding: in doubles 0.2 + 0.1 comes out just
    // above 0.3 and would put a due step off by a frame.
    for (int steps = 0; _fixedTime + step <= _time + 1e-9 && steps < kMaxPhysicsStepsPerFrame; ++steps) {
        _fixedTime += step;
        _clock.fixedTime = static_cast<float>(_fixedTime);
        _clock.inFixedStep = true;
        // Inside the loop, so that a component enabled during one step has its Start before its
        // first FixedUpdate in the next.
        RunStarts();
        RunTickList(0);
        ForEachSystem([&](EngineSystem& s) { s.OnPhysicsStep(static_cast<float>(step)); });
        ++_clock.fixedStepsCompleted;
        _routines.RunFixedPhase(_clock.fixedStepsCompleted);
        _clock.inFixedStep = false;
    }
    // With a step of 0.02 and game time at 0.3, eight steps reach 0.16; the other 0.14 is skipped,
    // or each later frame would go on paying for it.
    if (_fixedTime + step <= _time) _fixedTime = _time;  // fell behind: drop the backlog

    // Needed here as well: there may have been no physics step this frame, or the last one enabled
    // something.
    RunStarts();
    RunTickList(1);
    _routines.RunFramePhase();
    ForEachSystem([](EngineSystem& s) { s.OnAfterRoutines(); });
    RunTickList(2);
    ForEachSystem([&](EngineSystem& s) { s.OnAfterUpdate(); });
    ForEachSystem([&](EngineSystem& s) { s.OnRender(); });

    // After rendering, so what was destroyed during the updates is still in place for this frame's
    // picture, and before a scene load.
    ProcessDestroys();
    if (_pendingSceneLoad >= 0) {
        // The request is cleared before loading, so a LoadScene made by the new scene's own Awake
        // is kept for the next frame.
        int index = std::exchange(_pendingSceneLoad, -1);
        // Lowered because LoadSceneImmediate refuses to run inside a frame; no tick list is being
        // walked at this point.
        _inFrame = false;
        LoadSceneImmediate(index);
        _inFrame = true;
    }
    ForEachSystem([&](EngineSystem& s) { s.OnEndOfFrame(); });
    _routines.Sweep();
    // Destroys and a scene load leave gaps outside the walks; they are closed here.
    for (int list = 0; list < 3; ++list) CompactTickList(list);
    _inFrame = false;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !_quitRequested; ++i) RunFrame();
}

void Engine::Shutdown() {
    if (_shutDown) return;
    // Set before the hooks, so a quit hook that calls Shutdown returns at once, as does the
    // destructor's later call.
    _shutDown = true;
    auto quitAll = [](Scene& scene) {
        for (std::size_t i = 0; i < scene.Objects().size(); ++i) {
            GameObject& go = *scene.Objects()[i];
            for (std::size_t j = 0; j < go.GetAllComponents().size(); ++j) {
                Component& c = *go.GetAllComponents()[j];
                if (c.HasAwoken()) c.OnApplicationQuit();
            }
        }
    };
    // Quit hooks run in both scenes before the systems shut down and before anything is destroyed.
    quitAll(*_active);
    quitAll(*_persistent);
    ForEachSystem([&](EngineSystem& s) { s.OnShutdown(); });
    UnloadActiveScene();
    // The destroy hooks of persistent objects may still create objects, and that needs an active
    // scene.
    _active = std::make_unique<Scene>(*this, "Untitled", -1);
    DestroyAllObjects(*_persistent);
    _routines.StopAll();
    _routines.Sweep();
    // Values set without a flush reach the disk when the application quits.
    _prefs->WriteOut();
}

}  // namespace platform
