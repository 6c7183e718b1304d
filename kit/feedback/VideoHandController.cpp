#include "kit/feedback/VideoHandController.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SmoothDamp.h"
#include "platform/core/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace KeldoGames::Kit {

using namespace platform;

void VideoHandController::Awake() {
    _camera = Camera::Main();
    if (!_abstractInputController) _abstractInputController = FindFirstObjectOfType<AbstractInputController>();
    AbstractInputController* source = _abstractInputController.Get();
    if (!source) return;
    Ref<VideoHandController> self(this);
    source->MouseTapEvent.Subscribe([self](glm::vec3) {
        if (VideoHandController* h = self.Get()) h->Animate(h->_tapAngle, 0.058f);
    });
    source->MouseReleaseEvent.Subscribe([self](glm::vec3) {
        if (VideoHandController* h = self.Get()) h->Animate(0.0f, 0.0f);
    });
}

void VideoHandController::Update() {
    const Camera* camera = _camera.Get();
    if (!camera) return;
    const glm::vec2 pointer = Input::MousePosition();
    const glm::vec3 goal = camera->ScreenToWorldPoint({pointer.x, pointer.y, _zDistance});
    Transform& t = GetTransform();
    t.SetPosition(SmoothDamp(t.GetPosition(), goal, _moveVelocity, _smoothTime, SmoothDampUnlimited, Time::DeltaTime()));
}

void VideoHandController::Animate(float angle, float circleScale) {
    // A lift during the press animation takes over from it.
    if (GameObject* hand = _view.Get()) {
        Tweens::Kill(&hand->GetTransform());
        TweenLocalRotate(hand->GetTransform(), {angle, 0.0f, 0.0f}, _tapAngleAnimationDuration);
    }
    if (GameObject* circle = _viewCircle.Get()) {
        Tweens::Kill(&circle->GetTransform());
        TweenScale(circle->GetTransform(), glm::vec3(circleScale), _tapAngleAnimationDuration);
    }
}

}  // namespace KeldoGames::Kit
