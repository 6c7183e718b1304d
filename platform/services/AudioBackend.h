#pragma once
#include <string>

namespace platform {

// What actually makes sound for Audio: the windowed run installs one over the
// sound device; headless runs have none, so nothing opens a device.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts one effect; false when it could not be played (unknown, no free voice).
    virtual bool Play(const std::string& name, float volume, float pitch) = 0;
    // Silences (and holds) everything playing, or lets it go on.
    virtual void SetSilenced(bool silenced) = 0;
    // Plays one sound over and over (the music) until StopLoop or a silence;
    // a new one replaces the old. False when it cannot be played.
    virtual bool PlayLoop(const std::string& /*name*/, float /*volume*/) { return false; }
    virtual void StopLoop() {}
};

}  // namespace platform
