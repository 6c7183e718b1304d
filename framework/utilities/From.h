#pragma once
#include <cstdint>

namespace KeldoGames {

// Where an injected field's components are looked for. Values combine with |;
// the components found are gathered in the order of the flags below, each one
// once.
enum class From : std::uint32_t {
    Self = 1,       // the component's own object
    Children = 2,   // the hierarchy below the object (not the object itself)
    Parent = 4,     // the object's ancestors, nearest first
    Root = 8,       // the hierarchy under the object's root, the root included
    Scene = 16,     // every object of the object's scene
    Any = 32,       // every loaded object (the loaded scene and the persistent one)
};

constexpr From operator|(From a, From b) {
    return static_cast<From>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(From value, From flag) {
    return (static_cast<std::uint32_t>(value) & static_cast<std::uint32_t>(flag)) != 0;
}

}  // namespace KeldoGames
