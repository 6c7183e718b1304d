#pragma once
#include <functional>
#include <span>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace KeldoGames::Kit {

// A bubble that pops up and types one or more messages, one after another.
// A new Show, Hide or message sequence stops the one in progress.
class MessageTooltip : public platform::Component {
public:
    float _messageDurationPerCharacter = 0.08f;
    float _scaleDuration = 0.2f;
    float _scaleFactor = 1.3f;
    float _intervalBetweenMessages = 1.5f;

    void SetMessageText(platform::TextMesh* text) { _messageText = text; }

    platform::Tween Show(std::function<void()> callback = {});
    platform::Tween Hide(std::function<void()> callback = {});
    platform::Tween UpdateMessage(const std::string& message);
    platform::Sequence ShowMessageSequence(std::span<const std::string> messages);

    // Length in 16-bit characters, which the typing time is counted in.
    static std::size_t Utf16Length(const std::string& utf8);

public:
    void Awake() override;

private:
    // A pop or shrink of the bubble, not yet owned by Show, Hide or a sequence.
    platform::Tween Scale(float to, std::function<void()> callback);
    void StopRunning();

    platform::Ref<platform::TextMesh> _messageText;
    platform::Tween _scaleTween;
    platform::Sequence _sequence;
};

}  // namespace KeldoGames::Kit
