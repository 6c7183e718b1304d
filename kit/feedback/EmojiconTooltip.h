#pragma once
#include <map>
#include <vector>

#include "kit/feedback/EmojiGroup.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Sequence.h"

namespace KeldoGames::Kit {

// A speech bubble with a reaction icon that pops up, stays and fades.
// Inactive at rest; a new Show stops the one in progress and starts from a
// reset bubble.
class EmojiconTooltip : public platform::Component {
public:
    float _showDuration = 0.25f;
    float _idleDuration = 1.0f;
    float _hideDuration = 0.3f;
    float _scaleFactor = 1.0f;
    std::vector<EmojiGroup> _emojiGroupContainer;

    void SetViews(platform::SpriteRenderer* bubble, platform::SpriteRenderer* icon) {
        _messageBg = bubble;
        _icon = icon;
    }

    platform::Sequence Show(EmojiconReactionType type);
    void TestHappy() { Show(EmojiconReactionType::Happy); }
    void TestSad() { Show(EmojiconReactionType::Sad); }

public:
    void OnEnable() override;

private:
    void BuildMap();
    void Reset();

    platform::Ref<platform::SpriteRenderer> _messageBg;
    platform::Ref<platform::SpriteRenderer> _icon;
    // Later groups of a type listed twice replace earlier ones.
    std::map<EmojiconReactionType, std::vector<platform::SpritePtr>> _emojiTypeToSpritesDictionary;
    bool _mapBuilt = false;  // also: the first enable is behind us
    platform::Sequence _tweenSequence;
};

}  // namespace KeldoGames::Kit
