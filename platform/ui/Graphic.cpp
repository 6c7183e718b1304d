/*
 * Finds the rectangle afresh on each call, so callers check for null.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* Graphic::GetRect() const { return GetComponent<RectTransform>(); }

}  // namespace platform
