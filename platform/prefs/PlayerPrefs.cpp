/*
 * Forwards each static call to the store that is current at that moment, so a change through
 * SetCurrent takes effect from the next call on.
 */
#include "platform/prefs/PlayerPrefs.h"

namespace platform {

namespace {

Prefs* g_current = nullptr;

// Built on first use and kept until exit. Its values are not carried over when a real store
// becomes current, and are still there after SetCurrent(nullptr).
Prefs& MemoryStore() {
    static Prefs store;
    return store;
}

}  // namespace

void PlayerPrefs::SetCurrent(Prefs* prefs) { g_current = prefs; }

Prefs& PlayerPrefs::Current() { return g_current != nullptr ? *g_current : MemoryStore(); }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Current().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(const std::string& key, int value) { Current().SetInt(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Current().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Current().SetString(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Current().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Current().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Current().DeleteAll(); }
bool PlayerPrefs::Save() { return Current().Save(); }

}  // namespace platform
