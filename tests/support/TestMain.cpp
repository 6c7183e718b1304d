#include <gtest/gtest.h>

#include "platform/core/DataFile.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the project's own designer data unless they point elsewhere.
    platform::Assets::SetRoot(GOBBLE_ASSETS_DIR);
    return RUN_ALL_TESTS();
}
