#pragma once
#include <cstdint>

// The power-ups that act during play, in the order their icons start in.
enum class PowerUpType : std::int32_t { Magnet = 0, Balls = 1, Rockets = 2, Lightnings = 3 };
