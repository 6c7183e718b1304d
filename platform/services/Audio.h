#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AudioBackend.h"

namespace platform {

// Sound effects by name (the file name under assets/sounds without ".wav") or
// by an id got from IdOf, with a volume (0..1) and a pitch (playback rate,
// 1 as recorded). Two switches silence everything: the player's choice
// (SetEnabled) and a temporary mute (SetMuted, e.g. while the window is in
// the background); an effect is heard only while enabled and not muted.
// Every request is counted and recorded, heard or not, so tests and tools
// can see what the game asked for. Without an installed backend (headless)
// nothing is heard and no device is opened.
class Audio {
public:
    struct Request {
        std::string name;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool audible = false;  // made while enabled and not muted
    };
    struct Counts {
        std::map<std::string, int> byName;  // requests, by name
        int audible = 0;                    // requests made while enabled and not muted
        int played = 0;                     // of those, started on the backend
    };

    static void InstallBackend(std::unique_ptr<AudioBackend> backend);
    static void RemoveBackend();
    static bool HasBackend();

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    static void SetMuted(bool muted);
    static bool IsMuted();

    static int IdOf(const std::string& name);  // the same id for the same name, for the run
    static void Play(const std::string& name, float volume = 1.0f, float pitch = 1.0f);
    static void Play(int id, float volume = 1.0f, float pitch = 1.0f);

    // The music: one looping sound under the effects, under the same two
    // switches. It stops while silenced and starts over when heard again.
    static void PlayMusic(const std::string& name, float volume = 1.0f);
    static void StopMusic();
    static const std::string& Music();  // the track asked for, empty for none
    static bool IsMusicPlaying();       // asked for, heard, and started on the backend

    static const Counts& GetCounts();
    static int Count(const std::string& name);
    // The latest requests, oldest first (the last MaxKeptRequests of them).
    static const std::vector<Request>& Requests();
    static void ResetCounts();

    static constexpr std::size_t MaxKeptRequests = 256;
};

}  // namespace platform
