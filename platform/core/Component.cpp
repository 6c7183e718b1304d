/*
 * Ties a component to its slab memory and to the engine, which it reaches through its object's
 * scene. Enabling and tick switches are stored as flags first and passed on to the engine only
 * when the component's state allows it.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SlabAllocator.h"

namespace platform {

void* Component::operator new(std::size_t size) { return AllocateBySize(size); }

// The virtual destructor makes `size` that of the most derived class, matching the size given to
// operator new.
void Component::operator delete(void* p, std::size_t size) { FreeBySize(p, size); }

Component::~Component() = default;

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before Awake, or once destruction is requested, only the flag changes.
    if (!_gameObject || !_awoken || IsDestroyRequested()) return;
    Engine& engine = _gameObject->GetScene().GetEngine();
    if (enabled) {
        if (_gameObject->IsActiveInHierarchy()) engine.EnableComponent(*this);
    } else {
        engine.DisableComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const { return _live; }

void Component::SetTickEnabled(std::uint8_t hook, bool on) {
    hook &= _overriddenTicks;
    if (!hook) return;
    // With Update and LateUpdate wanted (2 | 4 = 6), switching Update off leaves 4.
    std::uint8_t wanted = on ? (_wantedTicks | hook) : (_wantedTicks & ~hook);
    if (wanted == _wantedTicks) return;
    _wantedTicks = wanted;
    if (!_gameObject) return;
    Engine& engine = _gameObject->GetScene().GetEngine();
    // A component not yet live and started only keeps the new mask.
    if (_live && _started) {
        engine.UnregisterTicks(*this);
        engine.RegisterTicks(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // As in the engines the game is written for: an inactive object runs no
    // routines, so starting one there is refused.
    if (!_gameObject->IsActiveInHierarchy() || IsDestroyRequested()) return {};
    // Set before Start, since the routine runs at once and may itself call StopAllRoutines, which
    // does nothing without this flag.
    _startedRoutines = true;
    return _gameObject->GetScene().GetEngine().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { _gameObject->GetScene().GetEngine().Routines().Stop(handle); }

void Component::StopAllRoutines() {
    if (_gameObject && _startedRoutines) _gameObject->GetScene().GetEngine().Routines().StopAllOwnedBy(this);
}

}  // namespace platform
