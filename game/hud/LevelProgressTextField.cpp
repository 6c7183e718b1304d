/*
 * Rebuilds the text from PointsText() on each Update, whether or not the points changed.
 */
#include "game/hud/LevelProgressTextField.h"

#include "game/hud/PointsText.h"
#include "platform/ui/Text.h"

void LevelProgressTextField::SetTextField(platform::Text* text) { _textField = text; }

void LevelProgressTextField::Update() {
    if (_textField) _textField->SetText(PointsText());
}
