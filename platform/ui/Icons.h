#pragma once
#include "platform/render/Sprite.h"

namespace platform {

// The game's pictures, drawn by our own code into one atlas (so the whole HUD
// batches into few draw calls). White shapes (Circle, Ring, RoundedSquare) are
// meant to be tinted by the image colour; the others are drawn in colour.
enum class IconKind {
    Speed, Size, Magnet, Ball, Rocket, Lightning, HapticsOn, HapticsOff, TutorialHand, FirstPlace,
    Circle, Ring, RoundedSquare, Star, Count
};

class Icons {
public:
    static SpritePtr Get(IconKind kind);
    static const TexturePtr& Atlas();
    static constexpr int CellSize = 128;
};

}  // namespace platform
