#pragma once
#include <vector>

#include "kit/feedback/EmojiconReactionType.h"
#include "platform/render/Sprite.h"

namespace KeldoGames::Kit {

// The icons of one reaction, as designers list them.
struct EmojiGroup {
    EmojiconReactionType type = EmojiconReactionType::Happy;
    std::vector<platform::SpritePtr> sprites;
};

}  // namespace KeldoGames::Kit
