/*
 * Exercises a store that keeps ints and strings in prefs.json inside a folder, mostly by writing
 * with one Prefs object, letting its scope end, and reading with a second one on the same folder.
 * The inner scopes matter: destruction writes out unsaved changes, so without a Save the values
 * reach the disk only at the closing brace. Damaged input is laid down as raw bytes before a store
 * is built, and stderr is captured around the store's life to check what it reports. PlayerPrefs
 * is tested as a static front to the current store, with one in memory behind it when none is set.
 */
#include "platform/prefs/Prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/TempDataFolder.h"

using platform::Prefs;
using testing::HasSubstr;

namespace {

// Counts line ends, so a result of 1 means exactly one finished message: a second warning about
// the same trouble would fail the test.
int CountLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(Prefs, ValuesSurviveARestartThroughTheFile) {
    TempDataFolder data;
    {
        Prefs prefs(data.Path());
        EXPECT_EQ(prefs.GetInt("CurrentLevel", 7), 7);
        EXPECT_EQ(prefs.GetString("Name", "none"), "none");
        // Asking with a default does not store that default: the key is still missing after the
        // read above.
        EXPECT_FALSE(prefs.HasKey("CurrentLevel"));
        prefs.SetInt("CurrentLevel", 3);
        // The smallest int has no positive counterpart, so it catches a round trip that negates or
        // narrows the value.
        prefs.SetInt("Min", std::numeric_limits<int>::min());
        prefs.SetString("Record", "_speedLevel!3;_sizeLevel!0;");
        prefs.SetString("Empty", "");
        prefs.SetString("Gone", "x");
        prefs.DeleteKey("Gone");
        EXPECT_TRUE(prefs.Save());
        // Five sets and a delete have cost one flush, the Save: changes gather in memory until
        // then.
        EXPECT_EQ(prefs.FlushCount(), 1);
    }
    Prefs again(data.Path());
    EXPECT_EQ(again.GetInt("CurrentLevel"), 3);
    EXPECT_EQ(again.GetInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(again.GetString("Record"), "_speedLevel!3;_sizeLevel!0;");
    EXPECT_TRUE(again.HasKey("Empty"));
    EXPECT_EQ(again.GetString("Empty", "default"), "");
    EXPECT_FALSE(again.HasKey("Gone"));
    // A key of the other kind reads as the default, and a setter replaces the kind.
    EXPECT_EQ(again.GetInt("Record", -1), -1);
    // Kinds convert one way only. An int is not read as its text, so 3 gives "d" here, whereas a
    // text that is exactly an integer does read as that number.
    EXPECT_EQ(again.GetString("CurrentLevel", "d"), "d");
    again.SetString("CurrentLevel", "now a text");
    EXPECT_EQ(again.GetInt("CurrentLevel", -1), -1);
    again.DeleteAll();
    EXPECT_FALSE(again.HasKey("Record"));
}

TEST(Prefs, UnsavedValuesReachTheDiskWhenTheStoreWritesItselfOut) {
    TempDataFolder data;
    {
        Prefs prefs(data.Path());
        EXPECT_EQ(data.Listing(), "");  // nothing read, nothing written yet
        prefs.SetInt("IsVibrationOn", 0);
        EXPECT_TRUE(prefs.HasUnsavedChanges());
    }
    // No Save was called, so the 0 got here through the destructor. The default of 1 differs from
    // it, so a lost write would show.
    EXPECT_EQ(Prefs(data.Path()).GetInt("IsVibrationOn", 1), 0);

    // A store that only read leaves the file byte for byte as it was.
    data.Write("prefs.json", "{\"a\":1}");
    { Prefs prefs(data.Path()); }
    EXPECT_EQ(data.Read("prefs.json"), "{\"a\":1}");
}

TEST(Prefs, WritesAreWholeFilesWithNoTemporaryLeftBehind) {
    TempDataFolder data;
    Prefs prefs(data.Path() / "nested" / "gobble");  // the folder is made on first write
    prefs.SetInt("a", 1);
    prefs.SetString("b", "quote \" and newline \n");
    ASSERT_TRUE(prefs.Save());
    // The second save has an existing file to replace, which the first did not.
    prefs.SetInt("a", 2);
    ASSERT_TRUE(prefs.Save());
    auto folder = data.Path() / "nested" / "gobble";
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});
    std::ifstream in(folder / "prefs.json");
    auto document = nlohmann::json::parse(in);
    // Compared as parsed documents, so key order and white space in the file are free, while the
    // quote and the newline must survive JSON escaping.
    EXPECT_EQ(document, nlohmann::json::parse(R"({"a": 2, "b": "quote \" and newline \n"})"));
}

TEST(Prefs, FilesThatDoNotParseAreMovedAsideReportedAndReplacedByDefaults) {
    struct Case {
        const char* name;
        // A std::string built with an explicit length, since the binary case starts with a NUL
        // byte that would end a C string.
        std::string content;
        const char* reason;
    };
    // The last case is valid JSON and is refused for its shape, hence its different reason.
    const Case cases[] = {
        {"truncated", "{\"CurrentLevel\": 4, \"Hole", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"binary", std::string("\0\xff\x01", 3), "not valid JSON"},
        {"array", "[1, 2]", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder data;
        data.Write("prefs.json", c.content);
        testing::internal::CaptureStderr();
        {
            Prefs prefs(data.Path());
            EXPECT_TRUE(prefs.CanWrite());
            // Nothing is salvaged from a file that does not parse: the truncated case shows a
            // CurrentLevel of 4 in its text, yet the key is absent and the default comes back.
            EXPECT_FALSE(prefs.HasKey("CurrentLevel"));
            EXPECT_EQ(prefs.GetInt("CurrentLevel", 0), 0);
            // Written out as the scope ends, which creates the fresh prefs.json that is read back
            // at the bottom of the loop.
            prefs.SetInt("CurrentLevel", 1);
        }
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountLines(err), 1) << err;
        EXPECT_THAT(err, HasSubstr("damaged"));
        EXPECT_THAT(err, HasSubstr(c.reason));

        // The damaged bytes are kept, untouched, beside the new file.
        std::string damagedName;
        for (auto& e : std::filesystem::directory_iterator(data.Path())) {
            auto name = e.path().filename().string();
            // rfind with position 0 can match only at the start, so this is a prefix test.
            if (name.rfind("prefs.json.damaged-", 0) == 0) damagedName = name;
        }
        ASSERT_FALSE(damagedName.empty()) << data.Listing();
        EXPECT_THAT(err, HasSubstr(damagedName));
        EXPECT_EQ(data.Read(damagedName), c.content);
        EXPECT_EQ(Prefs(data.Path()).GetInt("CurrentLevel"), 1);
    }
}

// Anything in the file apart from the odd values: they cost nothing else.
TEST(Prefs, OddValuesAreLeftOutTheRestIsKeptAndTheFileIsCopiedAside) {
    TempDataFolder data;
    // Five entries are usable and six are odd. "Big" is 2^32, one past what 32 bits hold, so a
    // plain cast would wrap it to 0; "Huge" has no fraction either but lies far outside the range
    // of int. "Hundred" shows that the notation does not matter, only the value: 1e2 is 100.
    const std::string content = R"({"CurrentLevel": 5.0, "HoleUpgrades": "_speedLevel!2;", "Volume": 0.5,
        "Big": 4294967296, "Flag": true, "Nested": {"x": 1}, "None": null, "Negative": -3.0, "Hundred": 1e2,
        "Huge": 1e300, "IsVibrationOn": 0})";
    data.Write("prefs.json", content);
    testing::internal::CaptureStderr();
    {
        Prefs prefs(data.Path());
        EXPECT_TRUE(prefs.CanWrite());
        EXPECT_EQ(prefs.GetInt("CurrentLevel", -1), 5) << "a number without a fraction is that integer";
        EXPECT_EQ(prefs.GetInt("Negative"), -3);
        EXPECT_EQ(prefs.GetInt("Hundred"), 100);
        EXPECT_EQ(prefs.GetInt("IsVibrationOn", 1), 0);
        EXPECT_EQ(prefs.GetString("HoleUpgrades"), "_speedLevel!2;");
        for (const char* odd : {"Volume", "Big", "Flag", "Nested", "None", "Huge"})
            EXPECT_FALSE(prefs.HasKey(odd)) << odd;
        EXPECT_EQ(data.Read("prefs.json"), content) << "reading writes nothing over it";
        // This change makes the store write over prefs.json as the scope ends; from then on the
        // original bytes are found in the copy.
        prefs.SetInt("CurrentLevel", 6);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(err), 1) << err;
    // Of the six odd keys five are named, in alphabetical order; "Volume" sorts last and becomes
    // the "1 more".
    EXPECT_THAT(err, HasSubstr("(\"Big\", \"Flag\", \"Huge\", \"Nested\", \"None\" and 1 more)"));

    std::string copyName;
    for (auto& e : std::filesystem::directory_iterator(data.Path()))
        if (e.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) copyName = e.path().filename();
    ASSERT_FALSE(copyName.empty()) << data.Listing();
    EXPECT_THAT(err, HasSubstr(copyName));
    EXPECT_EQ(data.Read(copyName), content) << "the copy is the file byte for byte";
    Prefs again(data.Path());
    EXPECT_EQ(again.GetInt("CurrentLevel"), 6);
    EXPECT_EQ(again.GetString("HoleUpgrades"), "_speedLevel!2;");
}

TEST(Prefs, AnIntegerStoredAsATextReadsAsItsNumber) {
    // 2147483647 is the largest int and still converts; one more gives the default instead of
    // wrapping or clamping. The whole text must be the number, so a blank on either side, a plus
    // sign or a fraction turns it away, although the JSON number 5.0 does count as 5.
    const struct {
        const char* text;
        int expected;  // -1: the default
    } cases[] = {
        {"5", 5},     {"-2", -2}, {"2147483647", 2147483647}, {"2147483648", -1}, {"5.0", -1},
        {" 5", -1},   {"5 ", -1}, {"+5", -1},                 {"", -1},           {"five", -1},
    };
    // Without a folder the store lives in memory, and one object serves all the cases because each
    // set replaces the text before it.
    Prefs prefs;
    for (const auto& c : cases) {
        prefs.SetString("CurrentLevel", c.text);
        EXPECT_EQ(prefs.GetInt("CurrentLevel", -1), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(prefs.GetString("CurrentLevel"), c.text) << "the text itself stays";
    }
}

TEST(Prefs, AReadOnlyStoreReadsTheFolderAndLeavesItAsItIs) {
    struct Case {
        const char* name;
        std::string content;
        // What GetInt gives when called without a default: 7 from the file, or 0 when nothing
        // could be read.
        int level;
    };
    const Case cases[] = {
        {"whole", R"({"CurrentLevel": 7})", 7},
        {"an odd value", R"({"CurrentLevel": 7, "Volume": 0.5})", 7},
        {"broken", "{broken", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataFolder data;
        data.Write("prefs.json", c.content);
        const std::string stale = "prefs.json.tmp-" + std::to_string(::getpid());
        // Part of the listing compared at the end, so a read-only store must not clear away a
        // temporary either.
        data.Write(stale, "x");
        const std::string before = data.Listing();
        testing::internal::CaptureStderr();
        {
            Prefs prefs(data.Path(), Prefs::Access::ReadOnly);
            EXPECT_TRUE(prefs.IsReadOnly());
            EXPECT_FALSE(prefs.IsPersistent());
            EXPECT_EQ(prefs.GetInt("CurrentLevel"), c.level);
            prefs.SetInt("CurrentLevel", 40);
            // True although the disk is left alone: for a store that is not meant to write, that
            // is no failure.
            EXPECT_TRUE(prefs.Save());
            EXPECT_EQ(prefs.GetInt("CurrentLevel"), 40) << "the run goes on in memory";
            // An empty path means that no copy was made.
            EXPECT_EQ(prefs.KeepDamagedCopy("a test"), std::filesystem::path());
        }
        // Captured only to keep the test output quiet; the text is not checked here.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(data.Listing(), before);
        EXPECT_EQ(data.Read("prefs.json"), c.content);
    }
}

TEST(Prefs, ADamagedCopyKeepsTheStoreAsItStandsBesideTheFile) {
    TempDataFolder data;
    Prefs prefs(data.Path());
    prefs.SetString("HoleUpgrades", "_speedLevel!x;");
    prefs.SetInt("CurrentLevel", 3);
    testing::internal::CaptureStderr();
    // The copy is made from the values in memory: nothing has been saved yet, so there is no
    // prefs.json to copy.
    const std::filesystem::path copy = prefs.KeepDamagedCopy("the record cannot be read");
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy.parent_path(), data.Path());
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_THAT(err, HasSubstr("the record cannot be read"));
    EXPECT_THAT(err, HasSubstr(copy.string()));
    EXPECT_EQ(nlohmann::json::parse(data.Read(copy.filename())),
              nlohmann::json::parse(R"({"CurrentLevel": 3, "HoleUpgrades": "_speedLevel!x;"})"));
    EXPECT_NE(prefs.KeepDamagedCopy("again"), copy) << "a later copy never replaces an earlier one";
    EXPECT_TRUE(prefs.CanWrite());
    // A store without a folder has nowhere to put a copy.
    EXPECT_EQ(Prefs().KeepDamagedCopy("in memory"), std::filesystem::path());
}

TEST(Prefs, ASecondDamagedFileInTheSameSecondGetsItsOwnName) {
    TempDataFolder data;
    testing::internal::CaptureStderr();
    data.Write("prefs.json", "first");
    { Prefs prefs(data.Path()); }
    // Each store moves the broken file aside as it is built. Both usually run within one second,
    // so a name made from the time alone would repeat and "first" would be lost.
    data.Write("prefs.json", "second");
    { Prefs prefs(data.Path()); }
    testing::internal::GetCapturedStderr();
    std::vector<std::string> contents;
    for (auto& e : std::filesystem::directory_iterator(data.Path())) contents.push_back(data.Read(e.path().filename()));
    // Directory order is unspecified, hence the sort. Nothing was set, so no new prefs.json
    // appears and the two damaged files are all there is.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST(Prefs, AFolderInPlaceOfTheFileIsMovedAsideToo) {
    TempDataFolder data;
    // With something inside, the folder can be neither deleted by a plain remove nor replaced by
    // renaming a file onto it.
    std::filesystem::create_directories(data.File("prefs.json") / "inner");
    testing::internal::CaptureStderr();
    {
        Prefs prefs(data.Path());
        prefs.SetInt("a", 1);
        EXPECT_TRUE(prefs.Save());
    }
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("not a regular file"));
    EXPECT_EQ(Prefs(data.Path()).GetInt("a"), 1);
}

TEST(Prefs, AFailedWriteIsReportedAndKeepsTheValuesInMemory) {
    TempDataFolder data;
    data.Write("blocker", "a file where the folder should be");
    testing::internal::CaptureStderr();
    {
        // The parent is a regular file, so the folder cannot be made. That holds for root as well,
        // unlike a refusal by permissions.
        Prefs prefs(data.File("blocker") / "gobble");
        prefs.SetInt("a", 5);
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(prefs.GetInt("a"), 5);
        EXPECT_TRUE(prefs.HasUnsavedChanges());
    }  // the write at destruction fails the same way and says nothing more
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_THAT(err, HasSubstr("could not write"));
}

TEST(Prefs, StaleTemporariesOfDeadWritersAreRemovedAtStartUp) {
    TempDataFolder data;
    // A child that has exited: its pid names a writer that is gone.
    const pid_t dead = ::fork();
    // _exit skips exit handlers and the flushing of copied stdio buffers, and keeps the child from
    // running on into the test body.
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    // The child has been reaped by now; until then its pid would still belong to an existing
    // process.
    const std::string stale = std::string("prefs.json.tmp-") + std::to_string(dead);
    const std::string live = std::string("prefs.json.tmp-") + std::to_string(::getppid());  // still running
    // None of these is a prefs.json temporary with a pid: "x1" is no number, the second belongs to
    // another file, and the third is a kept copy.
    const char* others[] = {"prefs.json.tmp-x1", "notes.tmp-1", "prefs.json.damaged-20240101T000000Z"};
    data.Write("prefs.json", R"({"a": 1})");
    // Cut off in the middle, as a writer that died halfway would leave it; the 1 read below shows
    // that it is not picked up.
    data.Write(stale, R"({"a": 2)");
    data.Write(live, R"({"a": 3})");
    for (const char* name : others) data.Write(name, "x");
    Prefs prefs(data.Path());
    EXPECT_EQ(prefs.GetInt("a"), 1);
    EXPECT_FALSE(std::filesystem::exists(data.File(stale)));
    EXPECT_TRUE(std::filesystem::exists(data.File(live)));
    for (const char* name : others) EXPECT_TRUE(std::filesystem::exists(data.File(name))) << name;
}

TEST(Prefs, InvalidUtf8IsReplacedWhenSetSoTheNextRunReadsTheSame) {
    TempDataFolder data;
    testing::internal::CaptureStderr();
    std::string stored;
    {
        Prefs prefs(data.Path());
        // The byte 0xFF never occurs in UTF-8. It becomes U+FFFD, the three bytes EF BF BD, at the
        // time of setting, so this run already reads what the file gives the next one.
        prefs.SetString("k", "ok \xff end");
        stored = prefs.GetString("k");
    }
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("not valid UTF-8"));
    EXPECT_EQ(stored, "ok \xEF\xBF\xBD end");
    EXPECT_EQ(Prefs(data.Path()).GetString("k"), stored);
}

// A key set again holds only its last value, whatever it held before (text
// written over longer text, a number over a text and back), here and after a restart.
TEST(Prefs, AKeySetAgainHoldsOnlyItsLastValue) {
    TempDataFolder data;
    {
        Prefs prefs(data.Path());
        prefs.SetString("k", "a long text that needs its own room");
        prefs.SetString("k", "short");
        EXPECT_EQ(prefs.GetString("k"), "short");
        prefs.SetInt("k", 7);
        EXPECT_EQ(prefs.GetInt("k"), 7);
        EXPECT_EQ(prefs.GetString("k", "none"), "none");
        prefs.SetString("k", "12");
        EXPECT_EQ(prefs.GetString("k"), "12");
        // Valid UTF-8 beyond ASCII, in key and value alike: the second set must find the same
        // entry, and so must the read after the restart.
        prefs.SetString("caf\xC3\xA9", "\xC3\xA9t\xC3\xA9");
        prefs.SetString("caf\xC3\xA9", "x");
        ASSERT_TRUE(prefs.Save());
    }
    Prefs again(data.Path());
    // The text "12" keeps its kind in the file; stored as a number, it would make GetString return
    // its default.
    EXPECT_EQ(again.GetString("k"), "12");
    EXPECT_EQ(again.GetString("caf\xC3\xA9"), "x");
}

TEST(PlayerPrefs, ReachesTheCurrentStoreOrAStoreInMemory) {
    using platform::PlayerPrefs;
    TempDataFolder data;
    PlayerPrefs::SetInt("memory only", 9);  // no store is current: the in-memory one
    EXPECT_EQ(PlayerPrefs::GetInt("memory only"), 9);
    {
        Prefs prefs(data.Path());
        PlayerPrefs::SetCurrent(&prefs);
        // The stores do not mix: what was set in memory is not carried over when another store
        // becomes current.
        EXPECT_FALSE(PlayerPrefs::HasKey("memory only"));
        PlayerPrefs::SetInt("CurrentLevel", 2);
        PlayerPrefs::SetString("FirstRunDate", "2026-12-22 18:40:00");
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(prefs.FlushCount(), 1);
        // Comes after the Save and is not followed by another, so the deletion reaches the file
        // through the destructor.
        PlayerPrefs::DeleteKey("CurrentLevel");
        // The current store is a local passed by address, so it must be let go before the scope
        // ends.
        PlayerPrefs::SetCurrent(nullptr);
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("memory only"));
    // Clears the in-memory store, which lasts beyond this test and would show its key to later
    // ones in the same process.
    PlayerPrefs::DeleteAll();
    Prefs reread(data.Path());
    EXPECT_FALSE(reread.HasKey("CurrentLevel"));
    EXPECT_EQ(reread.GetString("FirstRunDate"), "2026-12-22 18:40:00");
}

namespace {

// Makes a folder refuse renames: read-only permissions, or (as root, who
// ignores them) the immutable attribute. False when neither works here.
bool LockFolder(const std::filesystem::path& folder, bool lock) {
    using std::filesystem::perms;
    std::string chattr = std::string("chattr ") + (lock ? "+i " : "-i ") + folder.string() + " 2>/dev/null";
    // The attribute has to go first, since the permissions of an immutable folder cannot be
    // changed, even by root. The result of chattr is ignored because the attribute may never have
    // been set.
    if (!lock) {
        (void)std::system(chattr.c_str());
        std::filesystem::permissions(folder, perms::owner_all);
        return true;
    }
    auto probe = folder / "probe";
    // The probe must exist before write permission is taken away, as no file can be added
    // afterwards.
    std::ofstream(probe) << "x";
    // Read and execute stay, so files inside can still be listed and opened; without write,
    // entries cannot be added, removed or renamed.
    std::filesystem::permissions(folder, perms::owner_read | perms::owner_exec);
    // Tries a real rename instead of relying on the permission bits, which root bypasses. One that
    // succeeds is undone, so the probe is in place for another try.
    auto renameFails = [&] {
        if (::rename(probe.c_str(), (folder / "probe2").c_str()) != 0) return true;
        (void)::rename((folder / "probe2").c_str(), probe.c_str());
        return false;
    };
    // For an ordinary user the permissions are enough; chattr runs only if the rename still
    // worked, and its effect is then probed as well.
    bool locked = renameFails() || (std::system(chattr.c_str()) == 0 && renameFails());
    // A failed attempt is rolled back, so a caller that skips its test leaves a folder that can be
    // deleted.
    if (!locked) LockFolder(folder, false);
    return locked;
}

}  // namespace

TEST(Prefs, ADamagedFileThatCannotBeMovedAsideIsNeverOverwritten) {
    TempDataFolder data;
    data.Write("prefs.json", "{broken");
    // The lock goes on after prefs.json is in place. It stops renames but not reading, so the
    // store can find the damage and yet not move the file.
    if (!LockFolder(data.Path(), true)) GTEST_SKIP() << "this file system cannot refuse a rename";
    testing::internal::CaptureStderr();
    {
        Prefs prefs(data.Path());
        EXPECT_FALSE(prefs.CanWrite());
        prefs.SetInt("CurrentLevel", 3);
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(prefs.GetInt("CurrentLevel"), 3);  // the run goes on in memory
    }
    std::string err = testing::internal::GetCapturedStderr();
    // Unlocked ahead of the checks, so that a failing one does not leave a folder behind that
    // cannot be emptied.
    LockFolder(data.Path(), false);
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_THAT(err, HasSubstr("could not be moved aside"));
    EXPECT_EQ(data.Read("prefs.json"), "{broken");
}

TEST(Prefs, DamagedValuesThatCannotBeCopiedAsideAreNeverOverwritten) {
    TempDataFolder data;
    const std::string content = R"({"CurrentLevel": 4, "Volume": 0.5})";
    data.Write("prefs.json", content);
    if (!LockFolder(data.Path(), true)) GTEST_SKIP() << "this file system cannot refuse a new file";
    testing::internal::CaptureStderr();
    {
        Prefs prefs(data.Path());
        // Only "Volume" is odd here, so the rest still loads; writing is off because it would lose
        // the 0.5 with no copy to keep it.
        EXPECT_FALSE(prefs.CanWrite());
        EXPECT_EQ(prefs.GetInt("CurrentLevel"), 4) << "what reads is still played";
        prefs.SetInt("CurrentLevel", 5);
        EXPECT_FALSE(prefs.Save());
    }
    std::string err = testing::internal::GetCapturedStderr();
    LockFolder(data.Path(), false);
    EXPECT_THAT(err, HasSubstr("no copy of it could be kept"));
    EXPECT_EQ(data.Read("prefs.json"), content);
}

TEST(Prefs, TheAfterWriteHookRunsOnlyWhenTheDiskHoldsTheValues) {
    TempDataFolder data;
    data.Write("blocker", "a file where the folder should be");
    int written = 0;
    Prefs::SetAfterWrite([&] { ++written; });
    {
        Prefs prefs(data.Path());
        prefs.SetInt("a", 1);
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(written, 1);
        EXPECT_TRUE(prefs.WriteOut());  // nothing changed: no write, no hook
        EXPECT_EQ(written, 1);
        Prefs memoryOnly;
        memoryOnly.SetInt("b", 2);
        EXPECT_TRUE(memoryOnly.Save());  // keeps nothing on disk
        EXPECT_EQ(written, 1);
        testing::internal::CaptureStderr();
        {
            Prefs failing(data.File("blocker") / "gobble");
            failing.SetInt("c", 3);
            EXPECT_FALSE(failing.Save());
        }
        testing::internal::GetCapturedStderr();
        // Read after the failing store is gone, so neither its Save nor the write tried at its
        // destruction may have run the hook.
        EXPECT_EQ(written, 1);
    }
    // The hook is shared by all stores and holds a reference to the local counter, so it must be
    // removed before the test returns.
    Prefs::SetAfterWrite(nullptr);
}
