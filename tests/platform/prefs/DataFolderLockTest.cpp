/*
 * Checks that a lock on a data folder has one holder at a time and passes on once that holder is
 * gone. Rivals are tried within one process and across a fork, and holders leave by destruction or
 * by SIGKILL. A folder that cannot hold a lock file gives a third outcome, which is not the same
 * as being held elsewhere.
 */
#include "platform/prefs/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/TempDataFolder.h"

using platform::DataFolderLock;
using Outcome = DataFolderLock::Outcome;

TEST(DataFolderLock, OneHolderAtATimeAndTheNextOneOnceItIsGone) {
    TempDataFolder data;
    auto first = std::make_unique<DataFolderLock>(data.Path() / "new" / "gobble");  // made if missing
    EXPECT_EQ(first->Result(), Outcome::Held);
    {
        DataFolderLock second(data.Path() / "new" / "gobble");
        EXPECT_TRUE(second.HeldElsewhere());
        EXPECT_EQ(second.Holder(), ::getpid()) << "the file names the holder";
    }
    EXPECT_EQ(DataFolderLock(data.Path()).Result(), Outcome::Held) << "another folder is another lock";
    first.reset();
    EXPECT_EQ(DataFolderLock(data.Path() / "new" / "gobble").Result(), Outcome::Held);
}

TEST(DataFolderLock, AHolderKilledOutrightLeavesNoStaleLock) {
    TempDataFolder data;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports one byte and then sleeps for good, so its lock is never destroyed and it
    // never returns into the test runner.
    if (child == 0) {
        DataFolderLock lock(data.Path());
        const char held = lock.Result() == Outcome::Held ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        for (;;) ::pause();
    }
    char held = 0;
    // Blocks until the child has tried the lock, so the attempt below cannot come first.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    {
        DataFolderLock meanwhile(data.Path());
        EXPECT_TRUE(meanwhile.HeldElsewhere());
        EXPECT_EQ(meanwhile.Holder(), child);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(DataFolderLock(data.Path()).Result(), Outcome::Held);
}

TEST(DataFolderLock, AFolderThatCannotHoldALockFileIsNobodys) {
    TempDataFolder data;
    data.Write("blocker", "a file where the folder should be");
    DataFolderLock lock(data.File("blocker"));
    EXPECT_EQ(lock.Result(), Outcome::Unavailable);
    EXPECT_FALSE(lock.HeldElsewhere());
}
