#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// The codec tests' main under node: `--table-out FILE` asks the text table
// test to write the table it made to FILE (node passes no environment).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--table-out") == 0) setenv("GOBBLE_CODEC_TABLE_OUT", argv[i + 1], 1);
    return RUN_ALL_TESTS();
}
