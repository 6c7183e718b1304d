/*
 * Multiplies the radius by the absolute lossy x scale, so mirroring never flips its sign.
 */
#include "platform/render/GroundOpening.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <cmath>

namespace platform {

float GroundOpening::WorldRadius() const { return radius * std::abs(GetTransform().GetLossyScale().x); }

}  // namespace platform
