/*
 * Points saves at the browser's mounted folder and asks the page to sync after each write.
 */
#include "app/web/WebStorage.h"

#include "platform/prefs/Prefs.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

std::string WebStorage::DefaultFolder() { return InBrowser() ? "/data" : ""; }

void WebStorage::SyncAfterEverySave() {
#ifdef __EMSCRIPTEN__
    platform::Prefs::SetAfterWrite([] { EM_ASM({ Module.gobbleSyncStorage(); }); });
#endif
}
