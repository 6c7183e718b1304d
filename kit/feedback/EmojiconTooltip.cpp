/*
 * Plays a bubble and icon through one tween sequence: grow and fade in, hold, fade out, then
 * switch the object off. The icon is drawn at random from the sprites listed for the reaction. The
 * sprite map is built once, by the first enable or the first Show, and _mapBuilt keeps later
 * enables from resetting a bubble on display.
 */
#include "kit/feedback/EmojiconTooltip.h"

#include "kit/feedback/SpriteTweens.h"
#include "platform/core/Random.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace KeldoGames::Kit {

using namespace platform;

// On the first enable rather than at Start: Start runs a frame later and would
// switch off a bubble shown in the frame the tooltip was made.
void EmojiconTooltip::OnEnable() {
    if (_mapBuilt) return;
    BuildMap();
    Reset();
}

// Copies the designer groups, so changes to _emojiGroupContainer after the first build are not
// picked up.
void EmojiconTooltip::BuildMap() {
    _emojiTypeToSpritesDictionary.clear();
    for (const EmojiGroup& group : _emojiGroupContainer) _emojiTypeToSpritesDictionary[group.type] = group.sprites;
    _mapBuilt = true;
}

void EmojiconTooltip::Reset() {
    GetGameObject().SetActive(false);
    if (SpriteRenderer* bubble = _messageBg.Get()) {
        bubble->GetTransform().SetLocalScale(glm::vec3(0.0f));
        bubble->color = Color::White().WithAlpha(0.0f);
    }
    if (SpriteRenderer* icon = _icon.Get()) icon->color = Color::White().WithAlpha(0.0f);
}

Sequence EmojiconTooltip::Show(EmojiconReactionType type) {
    if (!_mapBuilt) BuildMap();  // shown before it was ever enabled: its own activation below must not reset it
    // Killed before the reset, so the old sequence cannot go on writing to the bubble and icon
    // being prepared.
    _tweenSequence.Kill();
    Reset();
    GetGameObject().SetActive(true);
    SpriteRenderer* bubble = _messageBg.Get();
    SpriteRenderer* icon = _icon.Get();
    if (icon) {
        // Cleared first, so a type with no sprites shows an empty bubble and not the previous
        // icon.
        icon->sprite = nullptr;
        auto it = _emojiTypeToSpritesDictionary.find(type);
        if (it != _emojiTypeToSpritesDictionary.end() && !it->second.empty()) {
            icon->sprite = it->second[static_cast<std::size_t>(Random::Range(0, static_cast<int>(it->second.size())))];
        }
    }
    _tweenSequence = Tweens::Sequence();
    if (bubble) {
        _tweenSequence.Append(TweenScale(bubble->GetTransform(), glm::vec3(_scaleFactor), _showDuration));
        _tweenSequence.Join(TweenSpriteFade(*bubble, 1.0f, _showDuration));
    } else {
        // Takes the bubble's place in the timeline, so the icon keeps the same timing without it.
        // With the default durations the whole run lasts 0.25 + 1.0 + 0.3 = 1.55 seconds.
        _tweenSequence.AppendInterval(_showDuration);
    }
    if (icon) _tweenSequence.Join(TweenSpriteFade(*icon, 1.0f, _showDuration));
    _tweenSequence.AppendInterval(_idleDuration);
    if (bubble) {
        // Only the alpha goes down; the scale stays at _scaleFactor until the next Reset.
        _tweenSequence.Append(TweenSpriteFade(*bubble, 0.0f, _hideDuration));
    } else {
        _tweenSequence.AppendInterval(_hideDuration);
    }
    if (icon) _tweenSequence.Join(TweenSpriteFade(*icon, 0.0f, _hideDuration));
    Ref<GameObject> self(GetGameObject());
    _tweenSequence.AppendCallback([self] {
        if (self) self->SetActive(false);
    });
    _tweenSequence.SetLink(GetGameObject());
    return _tweenSequence;
}

}  // namespace KeldoGames::Kit
