#pragma once
#include "game/powerups/PowerUpType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace platform {
class Image;
}

// One power-up icon: its picture and a fill that shows how much of the
// power-up's current wait is left.
class PowerUpHUD : public platform::Component {
public:
    void SetImages(platform::Image* icon, platform::Image* fill);
    void Init(PowerUpType type, platform::SpritePtr sprite);
    PowerUpType Type() const { return _type; }

    void Update() override;

private:
    float FillValue() const;

    platform::Ref<platform::Image> _icon;
    platform::Ref<platform::Image> _fill;
    PowerUpType _type = PowerUpType::Magnet;
};
