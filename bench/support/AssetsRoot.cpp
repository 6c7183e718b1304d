#include "platform/core/DataFile.h"

namespace {

// Benchmarks read the project's own designer data, before any of them runs.
const bool g_assetsRootSet = [] {
    platform::Assets::SetRoot(GOBBLE_ASSETS_DIR);
    return true;
}();

}  // namespace
