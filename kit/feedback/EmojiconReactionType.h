#pragma once
#include <cstdint>

namespace KeldoGames::Kit {

// The reactions a tooltip can show. There is no value 0.
enum class EmojiconReactionType : std::int32_t {
    Happy = 1, Sad = 2, Angry = 3, Thinking = 4, Laughing = 5,
    Crying = 6, Bored = 7, Surprised = 8, Custom1 = 9, Custom2 = 10,
};

}  // namespace KeldoGames::Kit
