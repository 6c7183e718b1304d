#pragma once
#include <cstdint>

// The resources a counter can show.
enum class ScoreType : std::int32_t { Coin = 0, Money = 1, Gem = 2, Wood = 3, Heart = 4 };
