/*
 * Runs the rise and fade of a flyer and caps how many exist through one list shared by all of
 * them. Configure has to come before Init, which writes the text into the configured field. Init
 * either registers the flyer or drops it, Start builds the animation, and completion or
 * destruction takes the flyer off the list.
 */
#include "game/upgrades/TextFlyer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

std::vector<platform::Ref<TextFlyer>>& TextFlyer::Instances() {
    static std::vector<platform::Ref<TextFlyer>> instances;
    return instances;
}

int TextFlyer::LiveCount() {
    auto& list = Instances();
    // Dead references are swept out before counting, so they take up no slot.
    std::erase_if(list, [](const platform::Ref<TextFlyer>& f) { return !f; });
    return static_cast<int>(list.size());
}

void TextFlyer::Configure(const Settings& settings) {
    _textField = settings.textField;
    _goUpSize = settings.goUpSize;
    _animationDuration = settings.animationDuration;
}

void TextFlyer::Init(const std::string& text) {
    // With five alive the new flyer becomes the sixth; with six alive it is dropped and never
    // registered.
    if (LiveCount() >= MaxInstances) {
        // Off at once, so it neither draws nor starts its animation this frame.
        _dropped = true;
        GetGameObject().SetActive(false);
        platform::Destroy(GetGameObject());
        return;
    }
    if (_textField) _textField->SetText(text);
    Instances().emplace_back(this);
}

void TextFlyer::Start() {
    if (_dropped) return;
    platform::Transform& transform = GetTransform();
    // The end height is fixed here: a start at y = 2 with a rise of 1.5 ends at 3.5.
    const float y0 = transform.GetPosition().y;
    _animation = platform::Tweens::Sequence();
    _animation.Append(platform::TweenMoveY(transform, y0 + _goUpSize, _animationDuration));
    if (platform::TextMesh* text = _textField.Get()) {
        // The fade holds a checked reference, so a text mesh destroyed midway is skipped.
        platform::Ref<platform::TextMesh> field(text);
        _animation.Join(platform::Tweens::To([field] { return field ? field->color.a : 0.0f; },
                                             [field](float a) {
                                                 if (field) field->color.a = a;
                                             },
                                             0.7f, _animationDuration));
    }
    _animation.SetLink(*this).OnComplete([this] {
        platform::Destroy(GetGameObject());
        Forget();
    });
}

// A flyer destroyed with its hole (a level change) leaves the list too, so
// the cap never fills with the dead.
void TextFlyer::OnDestroy() {
    _animation.Kill();
    Forget();
}

void TextFlyer::Forget() {
    auto& list = Instances();
    // May run twice for one flyer, on completion and on destruction; the second pass finds no
    // entry of its own.
    std::erase_if(list, [this](const platform::Ref<TextFlyer>& f) { return !f || f.RawUnchecked() == this; });
}
