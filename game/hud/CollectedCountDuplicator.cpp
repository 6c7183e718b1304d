/*
 * Writes PointsText() into the field once per OnEnable and does nothing without a field.
 */
#include "game/hud/CollectedCountDuplicator.h"

#include "game/hud/PointsText.h"
#include "platform/ui/Text.h"

void CollectedCountDuplicator::SetCountField(platform::Text* text) { _countField = text; }

void CollectedCountDuplicator::OnEnable() {
    if (_countField) _countField->SetText(PointsText());
}
