#include "kit/feedback/MessageTooltip.h"

#include "framework/utilities/CustomTweenExtensions.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace KeldoGames::Kit {

using namespace platform;

void MessageTooltip::Awake() { GetTransform().SetLocalScale(glm::vec3(0.0f)); }

std::size_t MessageTooltip::Utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += (c >= 0xF0) ? 2 : 1;      // four-byte sequences need a surrogate pair
    }
    return units;
}

void MessageTooltip::StopRunning() {
    _sequence.Kill();
    _scaleTween.Kill();
    if (TextMesh* text = _messageText.Get()) Tweens::Kill(text);
}

Tween MessageTooltip::Scale(float to, std::function<void()> callback) {
    Tween tween = TweenScale(GetTransform(), glm::vec3(to), _scaleDuration);
    if (callback) tween.OnComplete(std::move(callback));
    return tween;
}

Tween MessageTooltip::Show(std::function<void()> callback) {
    StopRunning();
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    _scaleTween = Scale(_scaleFactor, std::move(callback));
    return _scaleTween;
}

Tween MessageTooltip::Hide(std::function<void()> callback) {
    StopRunning();
    _scaleTween = Scale(0.0f, std::move(callback));
    return _scaleTween;
}

Tween MessageTooltip::UpdateMessage(const std::string& message) {
    TextMesh* text = _messageText.Get();
    if (!text) return Tweens::Virtual(0.0f, 1.0f, _messageDurationPerCharacter * Utf16Length(message), {});
    Tweens::Kill(text);
    text->SetText("");
    const float duration = _messageDurationPerCharacter * static_cast<float>(Utf16Length(message));
    return CustomTweenExtensions::TweenText(*text, message, duration, true).SetEase(Ease::Linear);
}

Sequence MessageTooltip::ShowMessageSequence(std::span<const std::string> messages) {
    StopRunning();
    Sequence sequence = Tweens::Sequence();
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    sequence.Append(Scale(_scaleFactor, {}));
    sequence.AppendInterval(_intervalBetweenMessages * 0.2f);
    Ref<TextMesh> text = _messageText;
    for (const std::string& message : messages) {
        const float duration = _messageDurationPerCharacter * static_cast<float>(Utf16Length(message));
        if (TextMesh* t = text.Get()) {
            sequence.Append(CustomTweenExtensions::TweenText(*t, message, duration, true).SetEase(Ease::Linear));
        } else {
            sequence.AppendInterval(duration);
        }
        sequence.AppendInterval(_intervalBetweenMessages);
        sequence.AppendInterval(0.2f);
        sequence.AppendCallback([text] {
            if (text) text->SetText("");
        });
    }
    sequence.Append(Scale(0.0f, {}));
    sequence.SetLink(GetGameObject());
    if (TextMesh* t = text.Get()) t->SetText("");
    _sequence = sequence;
    return _sequence;
}

}  // namespace KeldoGames::Kit
