#pragma once
#include <string>

#include "platform/prefs/Prefs.h"

namespace platform {

// Static access to the running game's preference store, the way game code
// reaches it. The Engine makes its Prefs current; without one (plain unit tests,
// tools) calls go to a process-wide store in memory, so they never fail.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Flush to disk now.
    static bool Save();

    // The store the calls go to. `prefs` must outlive its time as current;
    // nullptr returns to the in-memory store.
    static void SetCurrent(Prefs* prefs);
    static Prefs& Current();
};

}  // namespace platform
