#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

// The humanoid bones an animator can name without knowing the rig. Bones are
// child objects found by these names; the order is the rig's own, parents
// before children.
enum class HumanBone : std::uint8_t {
    Hips,
    Spine,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    RightUpperArm,
    RightLowerArm,
    LeftUpperLeg,
    LeftLowerLeg,
    RightUpperLeg,
    RightLowerLeg,
    Count,
};

inline constexpr std::size_t HumanBoneCount = static_cast<std::size_t>(HumanBone::Count);

inline constexpr std::array<std::string_view, HumanBoneCount> HumanBoneNames = {
    "Hips",         "Spine",         "Head",         "LeftUpperArm", "LeftLowerArm", "RightUpperArm",
    "RightLowerArm", "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg",
};

inline constexpr std::string_view HumanBoneName(HumanBone bone) {
    return HumanBoneNames[static_cast<std::size_t>(bone)];
}

}  // namespace platform
