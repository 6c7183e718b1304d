/*
 * Paints the shared ground material with a random entry of the colour list on the first enable
 * that finds a material, and writes the saved colour back on destruction.
 */
#include "game/flow/ViewManager.h"

#include "platform/core/Random.h"
#include "platform/render/Material.h"

void ViewManager::Configure(std::shared_ptr<platform::Material> ground, std::vector<LevelColors> colors) {
    _ground = std::move(ground);
    _colors = std::move(colors);
}

void ViewManager::OnEnable() {
    if (_tinted || !_ground) return;
    _initialColor = _ground->GetColor();
    _tinted = true;
    SetColors();
}

void ViewManager::SetColors() {
    if (!_ground || _colors.empty()) return;
    // The size itself is passed as the upper bound, so the index relies on Range leaving that
    // bound out.
    _ground->SetColor(_colors[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(_colors.size())))].Ground);
}

void ViewManager::OnDestroy() {
    if (_tinted && _ground) _ground->SetColor(_initialColor);
}
