#include "game/bot/CasualHand.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace {

// A stream of its own: the hand's draws never meet the game's.
constexpr std::uint64_t HandStream = 0x6361737561ULL;

}  // namespace

CasualHand::CasualHand(std::uint64_t seed) : _random(seed, HandStream) {}

float CasualHand::Normal() {
    float sum = 0.0f;
    for (int i = 0; i < 12; ++i) sum += _random.Value();
    return sum - 6.0f;
}

glm::vec2 CasualHand::Land(float now) {
    _seen.clear();  // a landing thumb starts from rest, then reacts
    _pull = Uniform(PullMin, PullMax);
    _liftAt = now + Uniform(SteerMinSeconds, SteerMaxSeconds);
    return _random.InsideUnitCircle() * LandingSpread;
}

float CasualHand::Rest(float now) { return now + Uniform(LiftMinSeconds, LiftMaxSeconds); }

glm::vec2 CasualHand::Steer(glm::vec2 wanted, float now) {
    _seen.push_back({now, wanted});
    // The newest decision at least a reaction time old is the one the thumb acts on.
    while (_seen.size() > 1 && _seen[1].at <= now - ReactionSeconds) _seen.pop_front();
    if (_seen.front().at > now - ReactionSeconds) return glm::vec2(0.0f);
    const glm::vec2 acted = _seen.front().wanted;

    // The stray angle relaxes toward none over WobbleSeconds and is pushed by
    // fresh noise, keeping its spread at AimWobbleDegrees.
    const float dt = std::max(now - _wobbleTime, 0.0f);
    _wobbleTime = now;
    const float keep = std::exp(-dt / WobbleSeconds);
    const float spread = glm::radians(AimWobbleDegrees);
    _wobble = _wobble * keep + spread * std::sqrt(1.0f - keep * keep) * Normal();

    const float c = std::cos(_wobble), s = std::sin(_wobble);
    return glm::vec2(c * acted.x - s * acted.y, s * acted.x + c * acted.y) * _pull;
}

float CasualHand::ReadSeconds() { return Uniform(ReadMinSeconds, ReadMaxSeconds); }

int CasualHand::PickCard(int count) { return count > 0 ? _random.Range(0, count) : 0; }

void CasualHand::Forget() {
    _seen.clear();
    _wobble = 0.0f;
}
