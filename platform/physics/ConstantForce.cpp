/*
 * Registers the component with PhysicsSystem while it is enabled; the force fields are not applied
 * here.
 */
#include "platform/physics/ConstantForce.h"

#include "platform/physics/PhysicsSystem.h"

namespace platform {

ConstantForce::~ConstantForce() = default;

void ConstantForce::OnEnable() {
    _system = &PhysicsSystem::Get();
    _system->AddConstantForce(*this);
}

void ConstantForce::OnDisable() {
    if (_system) _system->RemoveConstantForce(*this);
}

}  // namespace platform
