#pragma once
#include "game/powerups/PowerUpType.h"
#include "platform/render/Sprite.h"

// The picture a power-up's icon shows.
struct PowerUpSettings {
    platform::SpritePtr sprite;
    PowerUpType type = PowerUpType::Magnet;
};
