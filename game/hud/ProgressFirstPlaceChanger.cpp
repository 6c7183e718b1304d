/*
 * Switches two indicators in opposite directions from one flag, so a call shows one and hides the
 * other; either may be absent.
 */
#include "game/hud/ProgressFirstPlaceChanger.h"

#include "framework/utilities/TransformExtension.h"
#include "platform/core/GameObject.h"

void ProgressFirstPlaceChanger::SetIndicators(platform::GameObject* firstPlace, platform::GameObject* otherPlace) {
    _firstPlaceIndicator = firstPlace;
    _otherPlaceIndicator = otherPlace;
}

// Acts on the indicators known by now, so SetIndicators has to come first.
void ProgressFirstPlaceChanger::Awake() { SetFirstPlace(false); }

void ProgressFirstPlaceChanger::SetFirstPlace(bool isFirstPlace) {
    using KeldoGames::TransformExtension::SetActive;
    if (_firstPlaceIndicator) SetActive(_firstPlaceIndicator->GetTransform(), isFirstPlace);
    if (_otherPlaceIndicator) SetActive(_otherPlaceIndicator->GetTransform(), !isFirstPlace);
}
