/*
 * Builds the data folder path without creating the folder. The one-argument form only reads the
 * environment and hands it to the other, which tries its sources in order and returns at the first
 * usable one.
 */
#include "platform/prefs/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

std::string HomeFromPasswordDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit; a fixed size is used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with a null result, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path ResolveDataFolder(const std::string& dataDirOption, const char* xdgDataHome,
                                        const char* home) {
    if (!dataDirOption.empty()) return std::filesystem::path(dataDirOption);
    if (xdgDataHome != nullptr) {
        std::filesystem::path xdg(xdgDataHome);
        if (xdg.is_absolute()) return xdg / "gobble";
    }
    std::string homeText = home != nullptr ? home : "";
    // A relative HOME such as "tmp" is treated as unset.
    if (homeText.empty() || !std::filesystem::path(homeText).is_absolute()) homeText = HomeFromPasswordDatabase();
    if (!homeText.empty()) return std::filesystem::path(homeText) / ".local" / "share" / "gobble";
    return std::filesystem::current_path() / "gobble-data";
}

std::filesystem::path ResolveDataFolder(const std::string& dataDirOption) {
    return ResolveDataFolder(dataDirOption, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace platform
