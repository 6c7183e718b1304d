#pragma once

namespace platform {

class GameObject;
struct InputState;

// A part of the engine that the frame loop drives (physics world, window and
// renderer, scripted input, ...). Hooks run in this order within a frame:
//   OnFrameStart, OnInput, [OnPhysicsStep per physics step], OnAfterRoutines,
//   OnAfterUpdate, OnRender, OnEndOfFrame.
// Systems run in the order they were added; one added during a hook joins from
// the next hook on. A hook may change the scene; such changes follow the same
// deferral rules as component code.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameStart() {}
    // Write this frame's input (window events, a script).
    virtual void OnInput(InputState&) {}
    // One fixed physics step of `dt` seconds, after every FixedUpdate of it.
    virtual void OnPhysicsStep(float /*dt*/) {}
    // After Update and the routines, before LateUpdate (the tween runtime steps here).
    virtual void OnAfterRoutines() {}
    // After LateUpdate, before rendering.
    virtual void OnAfterUpdate() {}
    virtual void OnRender() {}
    // After pending destructions have been applied.
    virtual void OnEndOfFrame() {}
    // The active scene was unloaded (its objects are gone).
    virtual void OnSceneUnloaded() {}
    virtual void OnGameObjectLayerChanged(GameObject&) {}
    // Between levels (Engine::ReleaseUnusedMemory, from game code): let go
    // of what is kept only for reuse, scratch lists and pools at the size of
    // the biggest moment so far. It may come from inside this system's own
    // callbacks (a handler that loads a level); skip what is in use then.
    virtual void OnReleaseMemory() {}
    // Called just before the engine shuts down, while every object still exists.
    virtual void OnShutdown() {}
};

}  // namespace platform
