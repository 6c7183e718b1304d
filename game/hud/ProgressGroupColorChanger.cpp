/*
 * Pairs the colour changers below its object with the stored colours by index. SetColors only
 * stores the list, so it has to run before Awake to have an effect.
 */
#include "game/hud/ProgressGroupColorChanger.h"

#include "framework/utilities/ListUtility.h"
#include "game/hud/ProgressColorChanger.h"
#include <algorithm>

#include "platform/core/GameObject.h"

void ProgressGroupColorChanger::Awake() {
    for (auto* changer : GetGameObject().GetComponentsInChildren<ProgressColorChanger>())
        _progressColorChangers.emplace_back(changer);
    // The smaller size keeps the index inside both lists: 3 colours and 5 bars give 3.
    const int colored = std::min(static_cast<int>(_colors.size()), static_cast<int>(_progressColorChangers.size()));
    KeldoGames::ListUtility::Iterate(_progressColorChangers, 0, colored,
                                     [this](platform::Ref<ProgressColorChanger>& changer, int i) {
                                         if (changer) changer->SetColor(_colors[static_cast<std::size_t>(i)]);
                                     });
}
