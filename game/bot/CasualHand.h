#pragma once
#include <cstdint>
#include <deque>

#include <glm/vec2.hpp>

#include "platform/core/RandomGenerator.h"

// A typical phone player's thumb, between what the bot decides and the
// pointer: it acts on what was seen a reaction time ago, its direction
// wobbles, its drag is not always a full one, it lifts now and then, and it
// reads the upgrade cards before picking one at random. The figures are a
// casual player's, taken from common measures of people, not tuned to any
// level. Plain maths with its own generator, so a seed gives the same hand and
// the game's own draws are left as they are.
class CasualHand {
public:
    // Seeing a change to moving the thumb: a simple visual reaction time.
    static constexpr float ReactionSeconds = 0.25f;
    // The thumb's direction strays from the intended one by about this much
    // (standard deviation) and drifts rather than jitters: the error of a
    // thumb steering without looking at it, renewed over about a second.
    static constexpr float AimWobbleDegrees = 14.0f;
    static constexpr float WobbleSeconds = 0.8f;
    // A drag goes from 60 % of the joystick's reach to past its end; a press
    // keeps its length (a thumb settles into one stretch).
    static constexpr float PullMin = 0.6f;
    static constexpr float PullMax = 1.1f;
    // A casual player lifts the thumb every so often (to look, to shift the
    // grip): after 4 to 14 s of steering, for 0.3 to 1.2 s.
    static constexpr float SteerMinSeconds = 4.0f;
    static constexpr float SteerMaxSeconds = 14.0f;
    static constexpr float LiftMinSeconds = 0.3f;
    static constexpr float LiftMaxSeconds = 1.2f;
    // Where the thumb lands again, around its resting spot, in joystick reaches.
    static constexpr float LandingSpread = 0.35f;
    // Reading three upgrade cards, or a popup, before the tap.
    static constexpr float ReadMinSeconds = 1.0f;
    static constexpr float ReadMaxSeconds = 2.0f;

    explicit CasualHand(std::uint64_t seed);

    // The thumb lands at `now`: where, as an offset from its resting spot in
    // reaches, and a fresh stretch and time until it lifts again.
    glm::vec2 Land(float now);
    // While held: true once the thumb should lift (then call Rest).
    bool WantsToLift(float now) const { return now >= _liftAt; }
    // Lifted at `now`: the time it lands again.
    float Rest(float now);

    // The direction the brain wants at `now` (unit or zero); returns the
    // thumb's offset from where it pressed, in reaches: what was wanted a
    // reaction time ago, turned by the wobble, at the press's stretch. Zero
    // until the first decision is a reaction time old.
    glm::vec2 Steer(glm::vec2 wanted, float now);

    // Seconds before tapping a card or a popup's button, and which of `count`
    // cards (every card alike: a casual player does not compare them).
    float ReadSeconds();
    int PickCard(int count);

    // A new level: what was seen of the old one is gone.
    void Forget();

private:
    float Uniform(float min, float max) { return _random.Range(min, max); }
    float Normal();  // standard normal, from twelve uniforms (no tables, no logs)

    platform::RandomGenerator _random;
    struct Seen {
        float at;
        glm::vec2 wanted;
    };
    std::deque<Seen> _seen;
    float _wobble = 0.0f;  // radians
    float _wobbleTime = 0.0f;
    float _pull = 1.0f;
    float _liftAt = 0.0f;
};
