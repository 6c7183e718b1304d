/*
 * Translates between layer names and indices through PhysicsLayers and builds bit masks from
 * names: layers 0 and 3 give 1 | 8 = 9, and an empty list gives 0.
 */
#include "platform/physics/LayerMask.h"

#include "platform/physics/PhysicsLayers.h"

namespace platform {

int LayerMask::NameToLayer(std::string_view name) { return PhysicsLayers::Index(name); }

std::string LayerMask::LayerToName(int layer) { return PhysicsLayers::Name(layer); }

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view n : names) {
        int layer = PhysicsLayers::Index(n);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace platform
