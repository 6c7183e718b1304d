// A font file is read as data files are: a FIFO or device in its place gives
// an empty font at once instead of blocking or reading without end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/render/Font.h"

TEST(FontFileTest, OnlyARegularFontFileMakesAFont) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gobble-font-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "fifo.ttf").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.ttf");
    std::ofstream(dir / "short.ttf") << "abc";
    for (const char* name : {"fifo.ttf", "zero.ttf", "short.ttf", "missing.ttf"})
        EXPECT_FALSE(platform::Font::FromFile((dir / name).string())->IsValid()) << name;
    fs::remove_all(dir);

    const std::string system = platform::Font::FindFile("DejaVu Sans:bold");
    if (system.empty()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    EXPECT_TRUE(platform::Font::FromFile(system)->IsValid());
}
