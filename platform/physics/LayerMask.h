#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// Layer names and masks, in the words game code uses.
class LayerMask {
public:
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name) ;
    static std::string LayerToName(int layer);
    // A mask with the bit of every named layer; unknown names add nothing.
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

    static constexpr std::uint32_t Everything = 0xFFFFFFFFu;
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << 2);
};

}  // namespace platform
