/*
 * Decides which sound requests reach the backend and records them whether heard or not. All
 * methods work on one shared State. The requested track is kept apart from musicPlaying, which
 * tells whether the backend started it, so ApplySilence can bring the music back after a switch
 * changes or a backend arrives.
 */
#include "platform/services/Audio.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct State {
    std::unique_ptr<AudioBackend> backend;
    bool enabled = true;
    bool muted = false;
    std::vector<std::string> names;  // by id
    Audio::Counts counts;
    std::vector<Audio::Request> requests;
    std::string music;
    float musicVolume = 1.0f;
    bool musicPlaying = false;
};

State& GetState() {
    static State state;
    return state;
}

bool Audible(const State& s) { return s.enabled && !s.muted; }

// The tests run left to right, so PlayLoop is reached only with a track, both switches allowing
// sound, and a backend. Otherwise musicPlaying becomes false while the track stays remembered.
void StartMusic(State& s) {
    s.musicPlaying = !s.music.empty() && Audible(s) && s.backend && s.backend->PlayLoop(s.music, s.musicVolume);
}

void ApplySilence(State& s) {
    // Told first, so that a loop started below begins on a backend that is no longer silenced.
    if (s.backend) s.backend->SetSilenced(!Audible(s));
    // A silence halts the music; once heard again it starts over, and a
    // switch set to what it already was leaves a playing track alone.
    if (!Audible(s)) s.musicPlaying = false;
    else if (!s.musicPlaying) StartMusic(s);
}

// NaN needs its own test because std::clamp would pass it through. For pitch, 9 becomes 4 and NaN
// becomes 1.
float Clean(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

void Audio::InstallBackend(std::unique_ptr<AudioBackend> backend) {
    State& s = GetState();
    s.backend = std::move(backend);
    // Passes the current switches to the new backend and starts music that was requested while
    // there was none.
    ApplySilence(s);
}

void Audio::RemoveBackend() {
    GetState().backend.reset();
    // The track name is kept, so a backend installed later starts it again.
    GetState().musicPlaying = false;
}
bool Audio::HasBackend() { return GetState().backend != nullptr; }

void Audio::SetEnabled(bool enabled) {
    GetState().enabled = enabled;
    ApplySilence(GetState());
}
bool Audio::IsEnabled() { return GetState().enabled; }

void Audio::SetMuted(bool muted) {
    GetState().muted = muted;
    ApplySilence(GetState());
}
bool Audio::IsMuted() { return GetState().muted; }

// An id is an index into names, which only grows at the end, so ids already given out stay valid.
int Audio::IdOf(const std::string& name) {
    auto& names = GetState().names;
    const auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    names.push_back(name);
    return static_cast<int>(names.size()) - 1;
}

void Audio::Play(int id, float volume, float pitch) {
    const auto& names = GetState().names;
    // An id that IdOf never gave out is dropped without being counted.
    if (id < 0 || id >= static_cast<int>(names.size())) return;
    Play(names[static_cast<std::size_t>(id)], volume, pitch);
}

void Audio::Play(const std::string& name, float volume, float pitch) {
    State& s = GetState();
    // A broken volume or pitch must not reach the mixer: silence and a stopped
    // or runaway rate are kept within what still sounds like the effect.
    volume = Clean(volume, 0.0f, 1.0f, 1.0f);
    pitch = Clean(pitch, 0.25f, 4.0f, 1.0f);
    ++s.counts.byName[name];
    const bool audible = Audible(s);
    // Drops the oldest entry once 256 are held, so the 257th request pushes out the first.
    if (s.requests.size() >= MaxKeptRequests) s.requests.erase(s.requests.begin());
    s.requests.push_back({name, volume, pitch, audible});
    if (!audible) return;
    ++s.counts.audible;
    if (s.backend && s.backend->Play(name, volume, pitch)) ++s.counts.played;
}

void Audio::PlayMusic(const std::string& name, float volume) {
    State& s = GetState();
    s.music = name;
    s.musicVolume = Clean(volume, 0.0f, 1.0f, 1.0f);
    StartMusic(s);
}

void Audio::StopMusic() {
    State& s = GetState();
    // Forgetting the track keeps a later unmute from starting it again.
    s.music.clear();
    s.musicPlaying = false;
    if (s.backend) s.backend->StopLoop();
}

const std::string& Audio::Music() { return GetState().music; }

bool Audio::IsMusicPlaying() { return GetState().musicPlaying; }

const Audio::Counts& Audio::GetCounts() { return GetState().counts; }

int Audio::Count(const std::string& name) {
    const auto& byName = GetState().counts.byName;
    const auto it = byName.find(name);
    // Looking up with find adds no zero entry for a name that was never requested.
    return it == byName.end() ? 0 : it->second;
}

const std::vector<Audio::Request>& Audio::Requests() { return GetState().requests; }

void Audio::ResetCounts() {
    State& s = GetState();
    // The names stay, so ids from IdOf survive a reset.
    s.counts = {};
    s.requests.clear();
}

}  // namespace platform
