#pragma once
#include <filesystem>
#include <string>

namespace platform {

// Where the game keeps its player data (prefs.json, analytics.jsonl).
// Order: the --data-dir option when given, else $XDG_DATA_HOME/gobble, else
// ~/.local/share/gobble. Relative or empty XDG_DATA_HOME values are ignored, as
// the XDG base directory rules ask. With no home either, the current folder's
// "gobble-data" is used so the game still runs (and says nothing: it is rare).
std::filesystem::path ResolveDataFolder(const std::string& dataDirOption);

// The same resolution with the environment passed in, for tests.
// nullptr means "not set".
std::filesystem::path ResolveDataFolder(const std::string& dataDirOption, const char* xdgDataHome,
                                        const char* home);

}  // namespace platform
