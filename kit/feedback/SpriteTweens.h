#pragma once
#include "platform/core/Ref.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

namespace KeldoGames::Kit {

// Tweens of a sprite renderer's colour and opacity that stop by themselves
// once the renderer is gone.
inline platform::Tween TweenSpriteColor(platform::SpriteRenderer& renderer, platform::Color to, float duration) {
    platform::Ref<platform::SpriteRenderer> ref(renderer);
    return platform::Tweens::To(
               [ref] { return ref ? ref->color : platform::Color(); },
               [ref](platform::Color c) {
                   if (ref) ref->color = c;
               },
               to, duration)
        .SetTarget(&renderer)
        .SetLink(renderer);
}

inline platform::Tween TweenSpriteFade(platform::SpriteRenderer& renderer, float alpha, float duration) {
    platform::Ref<platform::SpriteRenderer> ref(renderer);
    return platform::Tweens::To(
               [ref] { return ref ? ref->color.a : 0.0f; },
               [ref](float a) {
                   if (ref) ref->color.a = a;
               },
               alpha, duration)
        .SetTarget(&renderer)
        .SetLink(renderer);
}

}  // namespace KeldoGames::Kit
