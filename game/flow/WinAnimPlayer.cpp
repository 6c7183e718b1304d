/*
 * Keeps a fixed row of effect slots that SetSources fills and that Play and Stop walk, passing
 * over the empty ones.
 */
#include "game/flow/WinAnimPlayer.h"

#include "platform/render/ParticleSystem.h"

void WinAnimPlayer::SetSources(std::vector<platform::ParticleSystem*> sources) {
    // A short list empties the slots left over, and a long one loses its extra entries.
    for (std::size_t i = 0; i < _threeSources.size(); ++i)
        _threeSources[i] = i < sources.size() ? platform::Ref<platform::ParticleSystem>(sources[i]) : nullptr;
}

void WinAnimPlayer::Play() {
    for (auto& source : _threeSources)
        if (source) source->Play(true);
}

void WinAnimPlayer::Stop() {
    for (auto& source : _threeSources)
        if (source) source->Stop(true);
}
