#pragma once
#include <string>

// Where a browser keeps the player's progress. The page mounts the data folder
// from its IndexedDB before the game starts (app/web/storage.js), and every
// change is copied back into it within half a second (at once after a save,
// and when the page is hidden or closed), so a reload keeps the level, the
// upgrades and every analytics line. On the desktop each answer is the no-op one.
class WebStorage {
public:
    static constexpr bool InBrowser() {
#ifdef __EMSCRIPTEN__
        return true;
#else
        return false;
#endif
    }
    // The data folder when none is given: the mounted one in a browser, else
    // empty (the desktop's own rules apply).
    static std::string DefaultFolder();
    // Copies the data folder into the browser's storage at once after every save.
    static void SyncAfterEverySave();
};
