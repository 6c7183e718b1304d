/*
 * Checks the order in which the data folder is chosen: the option as given, then an absolute XDG
 * folder with gobble appended, then .local/share/gobble under home.
 */
#include "platform/prefs/DataFolder.h"

#include <gtest/gtest.h>

TEST(DataFolder, ResolvesOptionThenXdgThenHome) {
    struct Case {
        const char* option;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/run1", "/xdg", "/home/p", "/tmp/run1"},
        {"relative/dir", "/xdg", "/home/p", "relative/dir"},
        {"", "/xdg", "/home/p", "/xdg/gobble"},
        {"", nullptr, "/home/p", "/home/p/.local/share/gobble"},
        {"", "", "/home/p", "/home/p/.local/share/gobble"},           // empty XDG is unset
        {"", "not/absolute", "/home/p", "/home/p/.local/share/gobble"},  // relative XDG is ignored
    };
    for (const Case& c : cases) {
        // xdg may be null, and a null char pointer must not be streamed, so the message puts a
        // word in its place.
        EXPECT_EQ(platform::ResolveDataFolder(c.option, c.xdg, c.home), std::filesystem::path(c.expected))
            << c.option << " | " << (c.xdg ? c.xdg : "(unset)");
    }
    // Without HOME the password database still names a home folder.
    auto fallback = platform::ResolveDataFolder("", nullptr, nullptr);
    EXPECT_TRUE(fallback.is_absolute());
    EXPECT_TRUE(fallback.filename() == "gobble" || fallback.filename() == "gobble-data") << fallback;
}
