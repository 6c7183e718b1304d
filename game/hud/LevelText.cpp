/*
 * Writes the number unchanged, so the caller passes it one-based: 3 shows "Lv. 3".
 */
#include "game/hud/LevelText.h"

#include <string>

#include "platform/ui/Text.h"

void LevelText::SetTextField(platform::Text* text) { _levelText = text; }

void LevelText::SetLevelIndex(int levelIndex) {
    if (_levelText) _levelText->SetText("Lv. " + std::to_string(levelIndex));
}
