#pragma once
#include "framework/utilities/ColorExtensions.h"
#include "platform/render/Material.h"

namespace KeldoGames::MaterialExtension {

// The material's main colour gets the alpha; red, green and blue stay.
inline void SetAlpha(platform::Material& material, float alpha) {
    material.SetColor(ColorExtensions::GetChangedAlpha(material.GetColor(), alpha));
}

// The colour with its alpha replaced.
constexpr platform::Color SetAlpha(const platform::Color& color, float alpha) {
    return ColorExtensions::GetChangedAlpha(color, alpha);
}

}  // namespace KeldoGames::MaterialExtension
