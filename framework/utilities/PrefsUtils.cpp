/*
 * Moves a stored integer to a new key as double text.
 */
#include "framework/utilities/PrefsUtils.h"

#include "framework/utilities/NumberUtils.h"
#include "platform/prefs/PlayerPrefs.h"

namespace KeldoGames {

void PrefsUtils::ConvertIntToDoubleString(const std::string& oldKey, const std::string& newKey) {
    using platform::PlayerPrefs;
    int value = PlayerPrefs::GetInt(oldKey, -1);
    if (value == -1) return;
    // Deleting before writing matters when both keys are equal: the other order would erase the
    // new text.
    PlayerPrefs::DeleteKey(oldKey);
    PlayerPrefs::SetString(newKey, NumberUtils::DToStr(value));
}

}  // namespace KeldoGames
