#include "platform/audio/SdlAudioBackend.h"

#include "platform/core/DataFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

constexpr int Rate = 44100;
constexpr int Channels = 2;
constexpr int Voices = 16;  // effects that may sound at once

// Holds back what the sound libraries print themselves while the device opens
// (ALSA writes several lines when there is no card), so a machine without
// sound gets our one line only.
class QuietStderr {
public:
#if defined(__unix__)
    QuietStderr() {
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (_saved >= 0) {
            dup2(_saved, STDERR_FILENO);
            close(_saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
#endif
};

// Opens SDL's audio and the mixer on it; an empty text when it worked, else why not.
std::string OpenDevice() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    // No format changes allowed: SDL converts for the device, so every chunk
    // is 16-bit stereo at Rate and the pitch copies can be made directly.
    if (Mix_OpenAudioDevice(Rate, AUDIO_S16SYS, Channels, 1024, nullptr, 0) != 0) {
        std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return error.empty() ? "the device did not open" : error;
    }
    return {};
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const std::filesystem::path& soundsFolder) {
    if (const std::string error = OpenDevice(); !error.empty()) {
        std::fprintf(stderr, "gobble: no sound (%s); playing on silently\n", error.c_str());
        return nullptr;
    }
    // The effects' voices, and one more kept for the music: only the effects
    // (group 0) give way to a new effect.
    Mix_AllocateChannels(Voices + 1);
    Mix_GroupChannels(0, Voices - 1, 0);
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(soundsFolder, ec)) {
        if (entry.path().extension() != ".wav") continue;
        // Read as every data file is (a regular file, at most 16 MB), so a FIFO
        // or a link to a device in the folder cannot hold the window up.
        std::string bytes;
        try {
            bytes = ReadDataFile(entry.path());
        } catch (const DataError& e) {
            std::fprintf(stderr, "gobble: sound not loaded: %s\n", e.what());
            continue;
        }
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) {
            std::fprintf(stderr, "gobble: sound %s not loaded: %s\n", entry.path().string().c_str(), Mix_GetError());
            continue;
        }
        backend->_sounds[entry.path().stem().string()].original = chunk;
    }
    if (ec) std::fprintf(stderr, "gobble: no sounds in %s: %s\n", soundsFolder.string().c_str(), ec.message().c_str());
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [name, sound] : _sounds) {
        for (auto& [pitch, variant] : sound.byPitch) Mix_FreeChunk(variant.chunk);
        Mix_FreeChunk(sound.original);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::ChunkFor(Sound& sound, float pitch) {
    const int step = static_cast<int>(std::lround(pitch * 100.0f));
    if (step == 100) return sound.original;
    auto it = sound.byPitch.find(step);
    if (it != sound.byPitch.end()) return it->second.chunk;

    // Linear resampling of the interleaved frames: a rate of `step`/100.
    const auto* in = reinterpret_cast<const Sint16*>(sound.original->abuf);
    const std::size_t inFrames = sound.original->alen / (sizeof(Sint16) * Channels);
    if (inFrames < 2) return sound.original;
    const double rate = step / 100.0;
    const std::size_t outFrames = std::max<std::size_t>(1, static_cast<std::size_t>((inFrames - 1) / rate));
    Variant variant;
    variant.data.resize(outFrames * Channels * sizeof(Sint16));
    auto* out = reinterpret_cast<Sint16*>(variant.data.data());
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double at = f * rate;
        const std::size_t i = std::min(static_cast<std::size_t>(at), inFrames - 2);
        const double w = at - static_cast<double>(i);
        for (int c = 0; c < Channels; ++c) {
            const double a = in[i * Channels + c], b = in[(i + 1) * Channels + c];
            out[f * Channels + c] = static_cast<Sint16>(std::lround(a + (b - a) * w));
        }
    }
    variant.chunk = Mix_QuickLoad_RAW(variant.data.data(), static_cast<Uint32>(variant.data.size()));
    if (!variant.chunk) return sound.original;
    Mix_Chunk* chunk = variant.chunk;
    sound.byPitch.emplace(step, std::move(variant));
    return chunk;
}

int SdlAudioBackend::FreeChannel() {
    for (int i = 0; i < Voices; ++i)
        if (!Mix_Playing(i)) return i;
    // All busy: the oldest effect gives way.
    const int oldest = Mix_GroupOldest(0);
    if (oldest >= 0) Mix_HaltChannel(oldest);
    return oldest;
}

bool SdlAudioBackend::Play(const std::string& name, float volume, float pitch) {
    if (_silenced) return false;
    const auto it = _sounds.find(name);
    if (it == _sounds.end()) return false;
    Mix_Chunk* chunk = ChunkFor(it->second, pitch);
    const int channel = FreeChannel();
    if (channel < 0) return false;
    // The channel's volume before it starts, so no first buffer plays too loud.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return Mix_PlayChannel(channel, chunk, 0) >= 0;
}

bool SdlAudioBackend::PlayLoop(const std::string& name, float volume) {
    if (_silenced) return false;
    const auto it = _sounds.find(name);
    if (it == _sounds.end()) return false;
    Mix_Volume(Voices, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return Mix_PlayChannel(Voices, ChunkFor(it->second, 1.0f), -1) >= 0;
}

void SdlAudioBackend::StopLoop() { Mix_HaltChannel(Voices); }

void SdlAudioBackend::SetSilenced(bool silenced) {
    _silenced = silenced;
    // Effects are short: a muted one is stopped rather than held.
    if (silenced) Mix_HaltChannel(-1);
}

}  // namespace platform
