// The saved store on a disk that is full or read-only: the player's file is never moved
// aside, its values are read, and what is written meanwhile reaches it once writes work.
#include "DiskFault.h"

#include "engine/services/KeyValueStore.h"
#include "engine/services/LogCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class StoreOnABadDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tarrowind-disk-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = (dir / KeyValueStore::kFileName).string();
        KeyValueStore store;
        ASSERT_TRUE(store.open(file));
        ASSERT_TRUE(store.transaction([&] {
            store.setInt("user_zhuanshi", 777);
            store.setBool("hero_yongyou_1003", true);
            store.setString("note", "kept");
        }));
    }
    void TearDown() override {
        diskFault("", DiskFault::None);
        fs::remove_all(dir);
    }
    // Plays `session` on the store in a child process that then dies without closing it, as
    // a kill leaves it; `session` says whether the store behaved.
    void dieAfter(const std::function<bool(KeyValueStore&)>& session) const {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KeyValueStore store;
            _exit(store.open(file) && session(store) ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // A process that commits 778 diamonds and dies without closing: the commit lives only in
    // the -wal file beside the store.
    void leaveACommitInTheLog() const {
        ASSERT_NO_FATAL_FAILURE(dieAfter([](KeyValueStore& store) {
            store.setInt("user_zhuanshi", 778);
            return true;
        }));
        ASSERT_GT(fs::file_size(file + "-wal"), 0u);
    }
    // Only the store and its side files: nothing moved aside beside them.
    std::vector<std::string> filesBeside() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find("corrupt") != std::string::npos)
                names.push_back(e.path().filename().string());
        return names;
    }
    fs::path dir;
    std::string file;
};

struct FaultCase {
    const char* what;
    DiskFault fault;
};
const FaultCase kFaults[] = {
    {"full disk", DiskFault::Full},
    {"read-only folder", DiskFault::ReadOnlyFolder},
    {"read-only mount", DiskFault::ReadOnlyMount},
};

TEST_F(StoreOnABadDisk, ShowsTheSavedValuesKeepsTheFileAndSavesOnceWritesWork) {
    for (const auto& c : kFaults) {
        SCOPED_TRACE(c.what);
        const std::string before = readAll(file);
        diskFault(dir.string(), c.fault);
        LogCapture log;
        {
            KeyValueStore store;
            EXPECT_FALSE(store.open(file));
            EXPECT_FALSE(store.canSave());
            EXPECT_TRUE(store.isOpen());
            EXPECT_TRUE(store.takeCannotSaveNotice());
            EXPECT_FALSE(store.takeCannotSaveNotice());
            EXPECT_EQ(store.getInt("user_zhuanshi"), 777);
            EXPECT_TRUE(store.getBool("hero_yongyou_1003"));

            // The session goes on over what was read, batches staying all or nothing.
            EXPECT_TRUE(store.transaction([&] {
                store.setInt("user_zhuanshi", 700);
                store.setBool("hero_yongyou_1004", true);
            }));
            EXPECT_THROW((void)store.transaction([&] {
                store.setInt("user_zhuanshi", 0);
                throw std::runtime_error("half way");
            }),
                         std::runtime_error);
            store.remove("note");
            EXPECT_EQ(store.getInt("user_zhuanshi"), 700);
            EXPECT_TRUE(store.getBool("hero_yongyou_1004"));
            EXPECT_FALSE(store.has("note"));
            EXPECT_EQ(readAll(file), before);
            EXPECT_TRUE(filesBeside().empty());
            EXPECT_TRUE(log.mentions("cannot be written"));

            // Room again: the next write takes everything kept in memory with it.
            diskFault("", DiskFault::None);
            store.setInt("user_beili", 5);
            EXPECT_TRUE(store.canSave());
        }
        KeyValueStore again;
        ASSERT_TRUE(again.open(file));
        EXPECT_EQ(again.getInt("user_zhuanshi"), 700);
        EXPECT_TRUE(again.getBool("hero_yongyou_1003"));
        EXPECT_TRUE(again.getBool("hero_yongyou_1004"));
        EXPECT_FALSE(again.has("note"));
        EXPECT_EQ(again.getInt("user_beili"), 5);
        EXPECT_TRUE(filesBeside().empty());
        // Back to the first state for the next case.
        ASSERT_TRUE(again.transaction([&] {
            again.setInt("user_zhuanshi", 777);
            again.remove("hero_yongyou_1004");
            again.remove("user_beili");
            again.setString("note", "kept");
        }));
    }
}

TEST_F(StoreOnABadDisk, LaunchAfterLaunchOnAFullDiskMovesNothing) {
    const std::string before = readAll(file);
    diskFault(dir.string(), DiskFault::Full);
    for (int launch = 0; launch < 3; ++launch) {
        KeyValueStore store;
        store.open(file);
        EXPECT_EQ(store.getInt("user_zhuanshi"), 777);
        store.setInt("user_zhuanshi", 1);
    }
    EXPECT_EQ(readAll(file), before);
    EXPECT_TRUE(filesBeside().empty());
}

// A kill leaves its last commits in the log beside the file; a folder that takes no new
// files still lets them be read.
TEST_F(StoreOnABadDisk, CommitsLeftInTheLogByAKillAreShown) {
    ASSERT_NO_FATAL_FAILURE(leaveACommitInTheLog());
    for (const auto& c : {kFaults[1], kFaults[2]}) {
        SCOPED_TRACE(c.what);
        diskFault(dir.string(), c.fault);
        KeyValueStore store;
        store.open(file);
        EXPECT_EQ(store.getInt("user_zhuanshi"), 778);
        diskFault("", DiskFault::None);
    }
    EXPECT_TRUE(filesBeside().empty());
}

// On a full disk the log's index cannot be rebuilt, so its commits cannot be read: the file
// is shown as it stood before them, and nothing written over that view ever reaches it.
TEST_F(StoreOnABadDisk, AStaleViewIsNeverWrittenOverTheFile) {
    ASSERT_NO_FATAL_FAILURE(leaveACommitInTheLog());
    diskFault(dir.string(), DiskFault::Full);
    {
        LogCapture log;
        KeyValueStore store;
        EXPECT_FALSE(store.open(file));
        EXPECT_EQ(store.getInt("user_zhuanshi"), 777);
        EXPECT_TRUE(log.mentions("will not be saved"));
        store.setInt("user_zhuanshi", 0);
        diskFault("", DiskFault::None);
        store.setInt("user_beili", 3);
        EXPECT_FALSE(store.canSave());
    }
    KeyValueStore again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("user_zhuanshi"), 778);
    EXPECT_FALSE(again.has("user_beili"));
    EXPECT_TRUE(filesBeside().empty());
}

// A store made without the write-ahead log cannot even switch to it on a full disk; that
// says no write would work, so it is read-only from the start instead of losing every write.
TEST_F(StoreOnABadDisk, AStoreWithoutItsLogIsReadOnlyOnAFullDiskToo) {
    fs::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
                           "INSERT INTO entries VALUES ('user_zhuanshi', 'int', 777)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string before = readAll(file);
    diskFault(dir.string(), DiskFault::Full);
    {
        KeyValueStore store;
        EXPECT_FALSE(store.open(file));
        EXPECT_TRUE(store.takeCannotSaveNotice());
        EXPECT_EQ(store.getInt("user_zhuanshi"), 777);
        store.setInt("user_zhuanshi", 700);
        EXPECT_EQ(store.getInt("user_zhuanshi"), 700);
        EXPECT_EQ(readAll(file), before);
        diskFault("", DiskFault::None);
        store.setInt("user_beili", 1);
        EXPECT_TRUE(store.canSave());
    }
    KeyValueStore again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("user_zhuanshi"), 700);
    EXPECT_TRUE(filesBeside().empty());
}

// The disk fills while the game plays: no write is lost, each batch stays whole in memory,
// and all of it reaches the file in one commit once there is room again.
TEST_F(StoreOnABadDisk, ADiskThatFillsDuringPlayLosesNothing) {
    const std::string before = readAll(file);
    KeyValueStore store;
    ASSERT_TRUE(store.open(file));
    int told = 0;
    store.setCannotSaveObserver([&] { ++told; });
    store.setInt("user_beili", 1);
    const std::string big(3 << 20, 'b');
    {
        LogCapture log;
        // Full between two writes of a batch: its commit finds no room.
        EXPECT_TRUE(store.transaction([&] {
            store.setInt("user_zhuanshi", 700);
            diskFault(dir.string(), DiskFault::Full);
            store.setBool("hero_yongyou_1004", true);
        }));
        EXPECT_FALSE(store.canSave());
        EXPECT_TRUE(log.mentions("stopped taking writes"));
    }
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(store.takeCannotSaveNotice());
    EXPECT_FALSE(store.takeCannotSaveNotice());
    // A batch thrown away stays away; a later one is kept whole.
    EXPECT_THROW((void)store.transaction([&] {
        store.setInt("user_zhuanshi", 0);
        throw std::runtime_error("half way");
    }),
                 std::runtime_error);
    EXPECT_TRUE(store.transaction([&] {
        store.setString("note", "changed");
        store.setInt("user_aixing", 4);
    }));
    store.remove("hero_yongyou_1003");
    EXPECT_EQ(store.getInt("user_zhuanshi"), 700);
    EXPECT_TRUE(store.getBool("hero_yongyou_1004"));
    EXPECT_FALSE(store.has("hero_yongyou_1003"));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(readAll(file), before);

    // Room again: the next write takes the whole session with it.
    diskFault("", DiskFault::None);
    store.setInt("user_beili", 2);
    EXPECT_TRUE(store.canSave());
    // Full again in the middle of a batch too big to wait for its commit: no half of it lands.
    diskFault(dir.string(), DiskFault::Full);
    EXPECT_TRUE(store.transaction([&] {
        store.setInt("user_beili", 3);
        store.setString("big", big);
        store.setInt("user_aixing", 5);
    }));
    EXPECT_FALSE(store.canSave());
    EXPECT_EQ(told, 2);
    {
        KeyValueStore meanwhile;
        meanwhile.open(file);
        EXPECT_EQ(meanwhile.getInt("user_beili"), 2);
        EXPECT_FALSE(meanwhile.has("big"));
        EXPECT_EQ(meanwhile.getInt("user_aixing"), 4);
    }
    diskFault("", DiskFault::None);
    store.close();

    KeyValueStore again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("user_zhuanshi"), 700);
    EXPECT_TRUE(again.getBool("hero_yongyou_1004"));
    EXPECT_FALSE(again.has("hero_yongyou_1003"));
    EXPECT_EQ(again.getString("note"), "changed");
    EXPECT_EQ(again.getInt("user_beili"), 3);
    EXPECT_EQ(again.getString("big").size(), big.size());
    EXPECT_EQ(again.getInt("user_aixing"), 5);
    EXPECT_TRUE(filesBeside().empty());
}

// A kill while the disk is full loses the session kept in memory, never a part of a batch.
TEST_F(StoreOnABadDisk, AKillWhileTheDiskIsFullLeavesNoHalfBatch) {
    ASSERT_NO_FATAL_FAILURE(dieAfter([&](KeyValueStore& store) {
        store.setInt("user_beili", 1);
        const bool kept = store.transaction([&] {
            store.setInt("user_zhuanshi", 700);
            diskFault(dir.string(), DiskFault::Full);
            store.setInt("user_aixing", 9);
        });
        return kept && !store.canSave();
    }));
    KeyValueStore again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("user_beili"), 1);
    EXPECT_EQ(again.getInt("user_zhuanshi"), 777);
    EXPECT_FALSE(again.has("user_aixing"));
    EXPECT_TRUE(filesBeside().empty());
}

// A damaged file is still moved aside, full disk or not.
TEST_F(StoreOnABadDisk, ADamagedFileIsStillMovedAside) {
    fs::remove(file);
    std::ofstream(file) << std::string(5000, 'x');
    KeyValueStore store;
    EXPECT_TRUE(store.open(file));
    EXPECT_EQ(filesBeside(), std::vector<std::string>{"save.db.corrupt-1"});
}

} // namespace

namespace {

// Neither the file nor a view of it: nothing written in the session may replace it.
TEST_F(StoreOnABadDisk, AFileThatCannotBeReadIsLeftAsItIs) {
    diskFault(dir.string(), DiskFault::NoAccess);
    {
        LogCapture log;
        KeyValueStore store;
        EXPECT_FALSE(store.open(file));
        EXPECT_TRUE(log.mentions("left as it is"));
        store.setInt("user_zhuanshi", 0);
        diskFault("", DiskFault::None);
        store.setInt("user_beili", 3);
        EXPECT_FALSE(store.canSave());
    }
    KeyValueStore again;
    ASSERT_TRUE(again.open(file));
    EXPECT_EQ(again.getInt("user_zhuanshi"), 777);
    EXPECT_FALSE(again.has("user_beili"));
}

} // namespace
