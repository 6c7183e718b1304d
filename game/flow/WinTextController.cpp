/*
 * Puts a random cheer on a text mesh and pops the scale of its own transform, which every show
 * first sets back to the rest scale.
 */
#include "game/flow/WinTextController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/TransformTweens.h"

void WinTextController::Configure(platform::TextMesh* winText, int orderInLayer, std::vector<std::string> winTexts) {
    _winText = winText;
    _orderInLayer = orderInLayer;
    _winTexts = std::move(winTexts);
}

void WinTextController::Awake() {
    if (_winText) _winText->sortingOrder = _orderInLayer;
}

void WinTextController::ShowText() {
    if (!_winText) return;
    // An empty list leaves the mesh's present text, which is still shown.
    if (!_winTexts.empty())
        _winText->SetText(_winTexts[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(_winTexts.size())))]);
    _winText->SetEnabled(true);
    platform::Transform& transform = GetTransform();
    if (!_restScaleTaken) {
        _restScale = transform.GetLocalScale();
        _restScaleTaken = true;
    }
    // The running pop must end before the scale is reset, or its next step would write over the
    // rest scale.
    if (_pop.IsActive()) _pop.Kill();
    transform.SetLocalScale(_restScale);
    // The second loop plays the first backwards, so a full pop takes one second.
    _pop = platform::TweenScale(transform, glm::vec3(PopScale), PopSeconds).SetLoops(2, platform::LoopType::Yoyo);
}

void WinTextController::HideText() {
    if (_winText) _winText->SetEnabled(false);
}
