/*
 * Detaches an effect from its parent, plays it and schedules the removal of its whole game object,
 * not just the particle component.
 */
#include "framework/utilities/ParticleExtension.h"

#include "platform/core/Engine.h"
#include "platform/render/ParticleSystem.h"

namespace KeldoGames::ParticleExtension {

void PlayDetached(platform::ParticleSystem& particle, float destroyDuration) {
    particle.GetTransform().SetParent(nullptr, true);
    particle.Play();
    platform::Destroy(particle.GetGameObject(), destroyDuration);
}

}  // namespace KeldoGames::ParticleExtension
