#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/tween/InlineFunction.h"

namespace platform {

// A value tween's getter and setter. The room holds a handle to an object
// and a pointer with a field's choice (a transform tween's), so making one
// allocates nothing.
inline constexpr std::size_t TweenAccessorRoom = 32;
template <class T>
using TweenGetter = InlineFunction<T(), TweenAccessorRoom>;
template <class T>
using TweenSetter = InlineFunction<void(T), TweenAccessorRoom>;

// How a tween with more than one loop plays its later loops.
enum class LoopType : std::uint8_t {
    Restart,      // every loop runs from the start value to the end value
    Yoyo,         // every other loop runs backwards, end to start
    Incremental,  // every loop continues from where the previous one ended
};

// Which clock advances a tween.
enum class UpdateType : std::uint8_t {
    Normal,  // TweenManager::Update, once per frame in the engine's tween phase
    Manual,  // only TweenManager::ManualUpdate, called by whoever owns the pacing
};

// What fills the not yet revealed part of a text tween.
enum class ScrambleMode : std::uint8_t {
    None,       // the rest of the starting text (nothing when it was empty)
    All,        // random letters and digits
    Uppercase,  // random A-Z
    Lowercase,  // random a-z
    Numerals,   // random 0-9
    Custom,     // random characters of the tween's scramble characters
};

}  // namespace platform
