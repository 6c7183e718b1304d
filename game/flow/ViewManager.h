#pragma once
#include <memory>
#include <vector>

#include "game/flow/LevelColors.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {
class Material;
}

// Tints the ground with a random colour set once per opening of the game
// scene, and gives the shared material its colour back when the scene closes.
class ViewManager : public platform::Component {
public:
    void Configure(std::shared_ptr<platform::Material> ground, std::vector<LevelColors> colors);

    void SetColors();

    void OnEnable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<platform::Material> _ground;
    std::vector<LevelColors> _colors;
    platform::Color _initialColor = platform::Color::White();
    bool _tinted = false;  // first enable only: a re-enable must not take the tint as the original
};
