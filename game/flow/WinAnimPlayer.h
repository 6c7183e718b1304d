#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class ParticleSystem;
}

// The win's particle show: three effects, played and stopped together.
class WinAnimPlayer : public platform::Component {
public:
    static constexpr int SourceCount = 3;

    WinAnimPlayer() : _threeSources(SourceCount) {}

    // Fills the slots in order; an empty slot is skipped.
    void SetSources(std::vector<platform::ParticleSystem*> sources);

    // Every effect with its child effects.
    void Play();
    // They stop emitting; live particles finish their flight.
    void Stop();

private:
    std::vector<platform::Ref<platform::ParticleSystem>> _threeSources;
};
