#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AudioBackend.h"

struct Mix_Chunk;

namespace platform {

// Plays the effects through SDL_mixer: every .wav of one folder is loaded at
// start, by its name without ".wav". Pitch is a resampled copy of the effect
// (made at its first use per pitch step, then kept), so a higher pitch is also
// shorter, as a sped-up recording is.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the sound device and loads the folder; null when the device cannot
    // open (no sound card under Xvfb or CI), after saying so in one line on
    // stderr; a file that does not load is reported and skipped.
    static std::unique_ptr<SdlAudioBackend> Open(const std::filesystem::path& soundsFolder);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool Play(const std::string& name, float volume, float pitch) override;
    void SetSilenced(bool silenced) override;
    bool PlayLoop(const std::string& name, float volume) override;
    void StopLoop() override;
    std::size_t LoadedCount() const { return _sounds.size(); }

private:
    SdlAudioBackend() = default;
    struct Variant {
        std::vector<std::uint8_t> data;  // owned here; the chunk only points at it
        Mix_Chunk* chunk = nullptr;
    };
    struct Sound {
        Mix_Chunk* original = nullptr;
        std::map<int, Variant> byPitch;  // pitch in hundredths
    };
    Mix_Chunk* ChunkFor(Sound& sound, float pitch);
    int FreeChannel();

    std::map<std::string, Sound> _sounds;
    bool _silenced = false;
};

}  // namespace platform
