#pragma once
#include "platform/core/Color.h"

namespace KeldoGames::ColorExtensions {

// The colour with its alpha replaced.
constexpr platform::Color GetChangedAlpha(const platform::Color& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

}  // namespace KeldoGames::ColorExtensions
