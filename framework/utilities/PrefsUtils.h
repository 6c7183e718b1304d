#pragma once
#include <string>

namespace KeldoGames {

class PrefsUtils {
public:
    // Moves an integer stored under `oldKey` to a double text (NumberUtils::DToStr)
    // under `newKey`, deleting `oldKey`. Nothing happens when `oldKey` holds no
    // integer; an integer stored as -1 counts as absent and stays.
    static void ConvertIntToDoubleString(const std::string& oldKey, const std::string& newKey);
};

}  // namespace KeldoGames
