/*
 * Polls the power-up that matches the icon's type each frame and copies its remaining share into
 * the fill image. SetImages has to come before Init, which otherwise has no icon to put the sprite
 * on.
 */
#include "game/powerups/PowerUpHUD.h"

#include "game/powerups/BallsCreater.h"
#include "game/powerups/HoleMagnetEffectActivator.h"
#include "game/powerups/LightningsCreater.h"
#include "game/powerups/RocketsCreator.h"
#include "platform/ui/Image.h"

void PowerUpHUD::SetImages(platform::Image* icon, platform::Image* fill) {
    _icon = icon;
    _fill = fill;
}

void PowerUpHUD::Init(PowerUpType type, platform::SpritePtr sprite) {
    _type = type;
    if (_icon) _icon->sprite = std::move(sprite);
}

namespace {
// Works for any class with a static Instance() and a RemainedTime01(). When no instance exists the
// result is 0, which shows an empty fill.
template <class T>
float RemainedOf() {
    const T* source = T::Instance();
    return source ? source->RemainedTime01() : 0.0f;
}
}  // namespace

float PowerUpHUD::FillValue() const {
    switch (_type) {
        case PowerUpType::Magnet: return RemainedOf<HoleMagnetEffectActivator>();
        case PowerUpType::Balls: return RemainedOf<BallsCreater>();
        case PowerUpType::Rockets: return RemainedOf<RocketsCreator>();
        case PowerUpType::Lightnings: return RemainedOf<LightningsCreater>();
    }
    return 0.0f;  // the type is set only from the enumeration
}

void PowerUpHUD::Update() {
    if (_fill) _fill->SetFillAmount(FillValue());
}
