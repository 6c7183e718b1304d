#pragma once

namespace platform {
class ParticleSystem;
}

namespace KeldoGames::ParticleExtension {

// Leaves the parent where it is in the world (so the effect no longer follows
// it), plays the effect, and destroys its object `destroyDuration` seconds of
// game time later.
void PlayDetached(platform::ParticleSystem& particle, float destroyDuration = 2.0f);

}  // namespace KeldoGames::ParticleExtension
