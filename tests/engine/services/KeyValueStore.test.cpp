/*
 * Exercises a key-value store kept in an SQLite file, both through its calls and through what
 * lands on the disk. Tests give the store a file in a temporary folder, write, then read back
 * through the same store, a reopened one or a second connection, which shows what was really
 * committed. Some kill a forked writer to check what survives, and others count or fail disk syncs
 * by standing in front of the C library's sync calls. Those sync tests share globals that must be
 * set after the folder exists and cleared before the test ends.
 */
#include "engine/services/KeyValueStore.h"

#include "engine/services/LogCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// A private folder for one test. Declare it before any store that uses it: locals are destroyed in
// reverse order, so the store closes its file before the folder is deleted.
struct TempDir {
    fs::path path;
    TempDir() {
        static int counter = 0;
        path = fs::temp_directory_path() /
               ("kvs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so a folder left by a run that was killed could carry old files
        // into this one.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string file(const std::string& name = "save.db") const { return (path / name).string(); }
};

// Syncs of files (and folders) whose path starts with `syncWatched`, counted through the C
// library's own calls.
std::string syncWatched;
// Atomic because the sync calls count on whichever thread makes them.
std::atomic<int> watchedSyncs{0};
std::atomic<int> watchedFolderSyncs{0}; // of the folder `syncWatched` itself
// A full path compared exactly. It has an effect only while `syncWatched` covers it, since
// noteSync returns early for other files.
std::string syncFailing;                // syncs of this file fail, as a dying disk's do

// False when the sync is to fail.
bool noteSync(int fd) {
    // An empty watch path turns the counting off, so syncs go straight through.
    if (syncWatched.empty()) return true;
    std::error_code ec;
    // The sync calls get just a descriptor; on Linux this link tells which path it was opened on.
    const std::string target = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
    // A prefix match: watching ".../save.db-wal" counts the log alone, while watching the folder
    // counts the folder and everything in it.
    if (ec || !target.starts_with(syncWatched)) return true;
    ++watchedSyncs;
    if (target == syncWatched) ++watchedFolderSyncs;
    // The attempt has been counted by now, even when it is told to fail.
    return target != syncFailing;
}

// Returns the raw bytes, nuls included. A file that cannot be opened reads as an empty string.
std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

// A definition in the program itself is found before the C library's, so syncs made by a shared
// SQLite library land here too.
extern "C" int fsync(int fd) {
    // RTLD_NEXT skips this definition and finds the C library's; a plain lookup would find this
    // function again and recurse. The result is looked up once and kept.
    static auto* real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    // The comma sets errno first and then returns -1, which is how a real sync reports an I/O
    // error.
    if (!noteSync(fd)) return errno = EIO, -1;
    return real(fd);
}

// Replaced as well as fsync, so a sync is counted whichever of the two calls makes it.
extern "C" int fdatasync(int fd) {
    static auto* real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    if (!noteSync(fd)) return errno = EIO, -1;
    return real(fd);
}

TEST(KeyValueStore, NeverWrittenKeysReadAsTheirDefaults) {
    TempDir dir;
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir.file()));
    EXPECT_FALSE(store.has("MUSIC"));
    // Asking once with a true default and once with none shows that the caller's default comes
    // back, not a fixed false.
    EXPECT_TRUE(store.getBool("MUSIC", true));
    EXPECT_FALSE(store.getBool("MUSIC"));
    EXPECT_EQ(store.getInt("user_aixing", 10), 10);
    EXPECT_EQ(store.getDouble("x", 2.5), 2.5);
    EXPECT_EQ(store.getString("s", "d"), "d");
}

TEST(KeyValueStore, TypedValuesSurviveReopening) {
    TempDir dir;
    {
        // The scope ends this store, so the reads further down must come from the file.
        KeyValueStore store;
        ASSERT_TRUE(store.open(dir.file()));
        store.setBool("flag", true);
        store.setBool("off", false);
        store.setInt("min", INT32_MIN);
        store.setInt("max", INT32_MAX);
        store.setDouble("pi", 3.141592653589793);
        // The explicit length carries the string past its nul; built from the literal alone it
        // would end after 15 characters. The quotes would break a statement that pasted the value
        // into its SQL text.
        store.setString("text", std::string("with 'quotes', \0 a nul and ünïcode", 34));
        store.setInt("replaced", 1);
        store.setInt("replaced", 2);
        store.setInt("gone", 5);
        store.remove("gone");
    }
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir.file()));
    EXPECT_TRUE(store.getBool("flag"));
    // The default is the opposite of the stored value, so a lost entry would show up as true.
    EXPECT_FALSE(store.getBool("off", true));
    EXPECT_TRUE(store.has("off"));
    EXPECT_EQ(store.getInt("min"), INT32_MIN);
    EXPECT_EQ(store.getInt("max"), INT32_MAX);
    EXPECT_EQ(store.getDouble("pi"), 3.141592653589793);
    EXPECT_EQ(store.getString("text"), std::string("with 'quotes', \0 a nul and ünïcode", 34));
    EXPECT_EQ(store.getInt("replaced"), 2);
    EXPECT_FALSE(store.has("gone"));
    EXPECT_EQ(store.getInt("gone", -1), -1);
}

TEST(KeyValueStore, ReadingAsAnotherKindConverts) {
    // One write and what each getter must make of it. In the number columns -9 is the default
    // passed to the getters, so it marks a value that has no number in it.
    struct Case {
        const char* what;
        std::function<void(KeyValueStore&)> write;
        bool asBool;
        int32_t asInt;
        double asDouble;
        std::string asString;
    };
    // Fractions are cut towards zero (-2.5 reads as -2) and numbers too large for an int stop at
    // its limit (1e12 reads as INT32_MAX). The text "true" is a true bool but not a number, so
    // both number getters fall back to -9.
    const Case cases[] = {
        {"int 7", [](KeyValueStore& s) { s.setInt("k", 7); }, true, 7, 7.0, "7"},
        {"int 0", [](KeyValueStore& s) { s.setInt("k", 0); }, false, 0, 0.0, "0"},
        {"bool", [](KeyValueStore& s) { s.setBool("k", true); }, true, 1, 1.0, "true"},
        {"double", [](KeyValueStore& s) { s.setDouble("k", -2.5); }, true, -2, -2.5, "-2.5"},
        {"huge double", [](KeyValueStore& s) { s.setDouble("k", 1e12); }, true, INT32_MAX, 1e12, "1e+12"},
        {"numeric text", [](KeyValueStore& s) { s.setString("k", "42"); }, true, 42, 42.0, "42"},
        {"word true", [](KeyValueStore& s) { s.setString("k", "true"); }, true, -9, -9.0, "true"},
        {"other text", [](KeyValueStore& s) { s.setString("k", "abc"); }, false, -9, -9.0, "abc"},
    };
    TempDir dir;
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir.file()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one key, so a write must also replace the kind left by the case before
        // it.
        c.write(store);
        EXPECT_EQ(store.getBool("k", false), c.asBool);
        EXPECT_EQ(store.getInt("k", -9), c.asInt);
        EXPECT_EQ(store.getDouble("k", -9), c.asDouble);
        EXPECT_EQ(store.getString("k"), c.asString);
    }
}

// Two connections to one file: `other` sees what `store` has committed and nothing sooner.
TEST(KeyValueStore, TransactionIsInvisibleToOthersUntilItCommits) {
    TempDir dir;
    KeyValueStore store, other;
    ASSERT_TRUE(store.open(dir.file()));
    ASSERT_TRUE(other.open(dir.file()));
    EXPECT_TRUE(store.transaction([&] {
        store.setInt("daoju_confId_6000", 3);
        EXPECT_TRUE(store.transaction([&] { store.setInt("user_zhuanshi", 90); }));
        // The nested batch joined the outer one: nothing is committed yet.
        EXPECT_FALSE(other.has("user_zhuanshi"));
        EXPECT_FALSE(other.has("daoju_confId_6000"));
        // The writer reads its own writes at once.
        EXPECT_EQ(store.getInt("user_zhuanshi"), 90);
    }));
    // The outer batch has returned, so both writes appear together.
    EXPECT_EQ(other.getInt("user_zhuanshi"), 90);
    EXPECT_EQ(other.getInt("daoju_confId_6000"), 3);
    // Single writes are committed one by one.
    store.setInt("user_beili", 5);
    EXPECT_EQ(other.getInt("user_beili"), 5);
}

TEST(KeyValueStore, FailedTransactionKeepsNoneOfItsWrites) {
    for (bool onDisk : {true, false}) {
        SCOPED_TRACE(onDisk ? "on disk" : "in memory");
        TempDir dir;
        KeyValueStore store;
        // A store that was never opened keeps its values in memory, and a batch must roll back
        // there as well.
        if (onDisk) {
            ASSERT_TRUE(store.open(dir.file()));
        }
        store.setInt("user_zhuanshi", 100);
        LogCapture log;
        // The store undoes the batch and lets the exception go on to the caller, so there is no
        // result to look at.
        EXPECT_THROW((void)store.transaction([&] {
            store.setInt("user_zhuanshi", 40);
            // The inner batch reports success, yet its write still falls with the outer one,
            // because only the outermost batch commits.
            EXPECT_TRUE(store.transaction([&] { store.setBool("hero_yongyou_1003", true); }));
            throw std::runtime_error("purchase failed half way");
        }),
                     std::runtime_error);
        EXPECT_EQ(store.getInt("user_zhuanshi"), 100);
        EXPECT_FALSE(store.has("hero_yongyou_1003"));
        // The store goes on working after the rollback.
        EXPECT_TRUE(store.transaction([&] { store.setInt("user_beili", 7); }));
        EXPECT_EQ(store.getInt("user_beili"), 7);
        if (onDisk) {
            EXPECT_TRUE(log.mentions("none of its writes"));
            // Reopening checks the file itself, not just what the running store remembers.
            store.close();
            ASSERT_TRUE(store.open(dir.file()));
            EXPECT_EQ(store.getInt("user_zhuanshi"), 100);
            EXPECT_FALSE(store.has("hero_yongyou_1003"));
            EXPECT_EQ(store.getInt("user_beili"), 7);
        }
    }
}

// SQLite allows one writer at a time, so a batch started while another connection is inside its
// own cannot get the write lock.
TEST(KeyValueStore, BatchThatCannotStartKeepsNoneOfItsWrites) {
    TempDir dir;
    KeyValueStore store, other;
    ASSERT_TRUE(store.open(dir.file()));
    ASSERT_TRUE(other.open(dir.file()));
    LogCapture log;
    // The other connection holds the write lock for the whole of our batch.
    EXPECT_TRUE(other.transaction([&] {
        other.setInt("user_beili", 1);
        // Reported as failed, so no caller shows it as done.
        EXPECT_FALSE(store.transaction([&] {
            store.setInt("user_zhuanshi", 40);
            store.setBool("hero_yongyou_1003", true);
        }));
    }));
    EXPECT_TRUE(log.mentions("none of its writes"));
    // Checked after the lock is free again: the refused writes were neither saved late nor kept in
    // memory as a fallback.
    EXPECT_FALSE(store.has("user_zhuanshi"));
    EXPECT_FALSE(store.has("hero_yongyou_1003"));
    EXPECT_EQ(store.getInt("user_beili"), 1);
}

TEST(KeyValueStore, UnusableFilesAreMovedAsideAndKept) {
    // `spoil` must leave a damaged file at the path it is given. It runs twice per case, the
    // second time over the fresh store that replaced the first file.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> spoil;
    };
    const Case cases[] = {
        {"not a database", [](const std::string& f) { std::ofstream(f) << std::string(5000, 'x'); }},
        {"damaged pages",
         [](const std::string& f) {
             {
                 // The scope closes the store before the damage is done, so SQLite has moved its
                 // log into the main file and the entries are there to be hit. 400 values of 100
                 // bytes take 40,000 bytes, which spreads them over many pages.
                 KeyValueStore s;
                 s.open(f);
                 EXPECT_TRUE(s.transaction([&] {
                     for (int i = 0; i < 400; ++i)
                         s.setString("k" + std::to_string(i), std::string(100, 'v'));
                 }));
             }
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // Writing starts at byte 4112, so the first 4096 bytes with SQLite's header stay
             // whole and the file still looks like a database.
             io.seekp(4096 + 16);
             io << std::string(3000, '\xA5');
         }},
        {"foreign table",
         [](const std::string& f) {
             // A real database, but its entries table is not ours.
             fs::remove(f);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE entries (a, b)", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string file = dir.file();
        c.spoil(file);
        // Taken before the store opens the file, to prove that the file moved aside is unchanged
        // byte for byte.
        std::string before = readAll(file);
        LogCapture log;
        KeyValueStore store;
        ASSERT_TRUE(store.open(file));
        EXPECT_TRUE(log.mentions(file + ".corrupt-1"));
        EXPECT_EQ(readAll(file + ".corrupt-1"), before);
        // A fresh store in its place.
        EXPECT_FALSE(store.has("k1"));
        store.setInt("user_aixing", 4);
        EXPECT_EQ(store.getInt("user_aixing"), 4);
        // The next spoiling needs the file to itself, without an open connection that still holds
        // its old content.
        store.close();

        // A second spoiled file goes beside the first; neither is lost.
        c.spoil(file);
        std::string second = readAll(file);
        ASSERT_TRUE(store.open(file));
        EXPECT_EQ(readAll(file + ".corrupt-1"), before);
        EXPECT_EQ(readAll(file + ".corrupt-2"), second);
    }
}

// Its key index emptied while the table keeps every entry: the quick check passes such a
// file, yet every look-up misses and every write fails. The index is rebuilt instead.
TEST(KeyValueStore, ADamagedKeyIndexIsRebuiltFromTheEntries) {
    TempDir dir;
    // Builds the table through SQLite directly, so the page layout is known: the schema is on page
    // 1, the table on page 2 and the index behind the primary key on page 3.
    auto make = [](const std::string& file, int rows) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The page size has to be set before the first table is created, since it is fixed once
        // the database has content.
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA page_size=4096; CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, "
                               "type TEXT NOT NULL, value)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Key k7 holds 7 and so on. Twenty such short rows fit in one page, so the table does not
        // grow and the index stays where it was.
        for (int i = 0; i < rows; ++i) {
            const std::string sql =
                "INSERT INTO entries VALUES ('k" + std::to_string(i) + "', 'int', " + std::to_string(i) + ")";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(db);
    };
    make(dir.file(), 20);
    make(dir.file("empty.db"), 0);
    // Page 3 is the key index: the empty store's goes over the full one's.
    const std::string empty = readAll(dir.file("empty.db"));
    {
        std::fstream io(dir.file(), std::ios::in | std::ios::out | std::ios::binary);
        // Pages count from 1, so page 3 begins at 2 * 4096 = 8192. Both files use the same page
        // size, which lets the page be copied as it is.
        io.seekp(2 * 4096);
        io.write(empty.data() + 2 * 4096, 4096);
    }
    LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir.file()));
    EXPECT_TRUE(log.mentions("rebuilt"));
    EXPECT_EQ(store.getInt("k7", -1), 7);
    // Replacing an entry has to find its old row through the index, so this would fail if the
    // index were still empty.
    EXPECT_TRUE(store.transaction([&] { store.setInt("k7", 70); }));
    store.close();
    ASSERT_TRUE(store.open(dir.file()));
    EXPECT_EQ(store.getInt("k7"), 70);
    EXPECT_EQ(store.getInt("k19"), 19);
    // The file was repaired in place, not set aside as a corrupt one.
    EXPECT_FALSE(fs::exists(dir.file() + ".corrupt-1"));
}

TEST(KeyValueStore, StoreThatCannotBeOpenedKeepsValuesInMemory) {
    TempDir dir;
    // A plain file where the path needs a folder, so nothing can be created below it.
    std::ofstream(dir.file("plain-file")) << "in the way";
    LogCapture log;
    KeyValueStore store;
    EXPECT_FALSE(store.open(dir.file("plain-file") + "/save.db"));
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(log.mentions("memory"));
    store.setInt("user_beili", 12);
    EXPECT_EQ(store.getInt("user_beili"), 12);
    // The file in the way is left alone: it is not moved aside as a damaged store would be.
    EXPECT_EQ(readAll(dir.file("plain-file")), "in the way");
}

// Goes through the choices in order: XDG_DATA_HOME when set, else the share folder under HOME, and
// a folder set by the program before either. The environment and the default folder belong to the
// whole process, so they outlast this test.
TEST(KeyValueStore, DefaultDirectoryFollowsTheDataHome) {
    TempDir dir;
    ::setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
    EXPECT_EQ(KeyValueStore::defaultDirectory(), (dir.path / "tarrowind").string() + "/");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", dir.path.c_str(), 1);
    EXPECT_EQ(KeyValueStore::defaultDirectory(), (dir.path / ".local/share/tarrowind").string() + "/");
    KeyValueStore::setDefaultDirectory(dir.file("mine"));
    // The folder was given without a final slash; the store adds it.
    EXPECT_EQ(KeyValueStore::defaultDirectory(), dir.file("mine") + "/");

    // The process store opens lazily there, creating the folder.
    KeyValueStore::instance().setBool("OpenZhaomu", true);
    EXPECT_EQ(KeyValueStore::instance().path(), dir.file("mine") + "/save.db");
    EXPECT_TRUE(fs::is_regular_file(dir.file("mine") + "/save.db"));
    // A second connection can read the value while the process store is still open, so the write
    // was committed at once.
    KeyValueStore again;
    ASSERT_TRUE(again.open(dir.file("mine") + "/save.db"));
    EXPECT_TRUE(again.getBool("OpenZhaomu"));
}

namespace {

// Writes numbered single entries and pairs for ever, reporting each one after it is committed.
[[noreturn]] void runWriter(const std::string& file, int round, int reportFd) {
    KeyValueStore store;
    // Leaves by _exit because this is a forked child: a normal exit would run the test program's
    // own exit handlers and flush its copied output buffers. The codes tell the failures apart in
    // the parent's message.
    if (!store.open(file)) _exit(2);
    // The rounds share one file, so the round number keeps their keys apart.
    std::string prefix = "r" + std::to_string(round) + "_";
    // Far more rounds than fit in the time before the kill, so the loop is not expected to finish.
    for (int i = 0; i < 1000000; ++i) {
        store.setInt(prefix + "single_" + std::to_string(i), i);
        std::string line = "S " + std::to_string(i) + "\n";
        // Written after setInt has returned, so a line in the pipe promises that the entry is
        // saved. The pipe keeps the line when the writer dies, and a write this short goes in
        // whole or not at all.
        if (::write(reportFd, line.data(), line.size()) < 0) _exit(3);
        if (!store.transaction([&] {
                store.setInt(prefix + "pairA_" + std::to_string(i), i);
                store.setInt(prefix + "pairB_" + std::to_string(i), i);
            }))
            _exit(4);
        line = "P " + std::to_string(i) + "\n";
        if (::write(reportFd, line.data(), line.size()) < 0) _exit(3);
    }
    _exit(0);
}

} // namespace

// Six writers in turn are killed at random moments on the same file, so later rounds also open a
// store that has been through earlier kills. A kill ends the process but not the system, so this
// covers crashes of the program and not a loss of power.
TEST(KeyValueStore, KilledWriterLosesNothingItReported) {
    TempDir dir;
    std::string file = dir.file();
    // A fixed seed repeats the same delays from run to run.
    std::mt19937 rng(20240611);
    int reportedTotal = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // No store is open in the parent here, since the one below ends with its round; an SQLite
        // connection must not be carried across a fork.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runWriter(file, round, fds[1]);
        }
        ::close(fds[1]);
        ::usleep(std::uniform_int_distribution<useconds_t>(20000, 120000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // A writer that exits with a code met an error of its own, and its reports would prove
        // nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;

        std::string reports;
        char buf[4096];
        // With the writer dead and the parent's own write end closed, read returns 0 after the
        // last line; one open write end would make it wait for ever.
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
            reports.append(buf, size_t(n));
        ::close(fds[0]);

        LogCapture log;
        KeyValueStore store;
        ASSERT_TRUE(store.open(file));
        // Recovering the log after a kill is ordinary work and must not warn. The message is
        // evaluated on failure alone, so front() is not called on an empty list.
        EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
        std::string prefix = "r" + std::to_string(round) + "_";
        std::istringstream lines(reports);
        char kind;
        // Becomes the highest number reported and stays -1 if nothing was. The search for split
        // pairs goes past it because of the write in flight: after "S 5" that is pair 5, which has
        // no report yet.
        int i, last = -1;
        while (lines >> kind >> i) {
            ++reportedTotal;
            last = std::max(last, i);
            if (kind == 'S') {
                EXPECT_EQ(store.getInt(prefix + "single_" + std::to_string(i), -1), i);
            } else {
                EXPECT_EQ(store.getInt(prefix + "pairA_" + std::to_string(i), -1), i);
                EXPECT_EQ(store.getInt(prefix + "pairB_" + std::to_string(i), -1), i);
            }
        }
        // The write in flight may or may not have landed, but a pair is never split.
        for (int j = 0; j <= last + 2; ++j)
            EXPECT_EQ(store.has(prefix + "pairA_" + std::to_string(j)),
                      store.has(prefix + "pairB_" + std::to_string(j)))
                << j;
    }
    // Without this the test would pass even if every writer died before its first report.
    EXPECT_GT(reportedTotal, 0);
}

namespace {

// Runs `writes` in a child that holds its commits and is killed before (or after) committing them.
void killedWhileHolding(const std::string& file, bool commitFirst,
                        const std::function<void(KeyValueStore&)>& writes) {
    // Callers must have no store open on the file at this point, because the child opens its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeyValueStore store;
        if (!store.open(file)) _exit(2);
        store.holdCommits();
        writes(store);
        // SIGKILL runs no destructors. That matters, since closing the store would commit what it
        // holds.
        if (commitFirst && !store.commitHeld()) _exit(3);
        ::raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A failed assertion leaves only this helper; the test that called it carries on.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
}

} // namespace

TEST(KeyValueStore, HeldCommitsSyncOnceWhenCommittedAndAKillLosesThemWhole) {
    TempDir dir;
    const std::string file = dir.file();
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(file));
        // Set after the store is open, so the syncs of opening stay out of the count. The "-wal"
        // file is SQLite's write-ahead log, where commits go first.
        syncWatched = file + "-wal";
        auto syncsOf = [](const std::function<void()>& work) {
            watchedSyncs = 0;
            work();
            return watchedSyncs.load();
        };
        EXPECT_GE(syncsOf([&] { store.setInt("before", 1); }), 1) << "a plain commit waits for the disk";
        EXPECT_TRUE(store.commitHeld()) << "nothing held is nothing lost";
        store.holdCommits();
        bool kept = false;
        // During a hold a batch still reports success, but neither it nor the single write touches
        // the disk.
        EXPECT_EQ(syncsOf([&] {
                      store.setInt("power", 20);
                      kept = store.transaction([&] {
                          store.setInt("day", 20261225);
                          store.setBool("gate_101", true);
                      });
                  }),
                  0);
        EXPECT_TRUE(kept);
        EXPECT_EQ(store.getInt("power"), 20) << "held writes read back at once";
        EXPECT_GE(syncsOf([&] { EXPECT_TRUE(store.commitHeld()); }), 1);
        // commitHeld also ended the hold, so this write is an ordinary commit again.
        EXPECT_GE(syncsOf([&] { store.setInt("after", 2); }), 1) << "later commits wait for the disk again";
        store.holdCommits();
        store.setInt("held_at_close", 3);
        // Cleared while the second hold is still open; the store then commits it as the scope
        // closes it.
        syncWatched.clear();
    }
    // Overwrites a committed 20 with a held 21, so the check below can tell a lost hold from a
    // saved one.
    killedWhileHolding(file, false, [](KeyValueStore& store) {
        store.setInt("power", 21);
        (void)store.transaction([&] { store.setInt("minute", 600); });
    });
    killedWhileHolding(file, true, [](KeyValueStore& store) { store.setInt("day", 20261226); });
    KeyValueStore store;
    ASSERT_TRUE(store.open(file));
    EXPECT_EQ(store.getInt("power"), 20) << "a kill before the commit loses the held batch";
    EXPECT_FALSE(store.has("minute")) << "... whole";
    EXPECT_EQ(store.getInt("day"), 20261226) << "a committed hold survives a kill";
    EXPECT_EQ(store.getInt("after"), 2);
    EXPECT_EQ(store.getInt("held_at_close", -1), 3) << "closing commits what was held";
}

// A fresh install opens its store without a sync; the first commit puts the new file, its log
// and the folder that holds them on the disk before it counts as saved.
TEST(KeyValueStore, ANewStoreSyncsNothingUntilItsFirstCommit) {
    TempDir dir;
    const std::string file = dir.file();
    // The new file, its log and the folder share this prefix, so one setting counts them all.
    syncWatched = dir.path.string();
    watchedSyncs = 0;
    watchedFolderSyncs = 0;
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(file));
        EXPECT_EQ(watchedSyncs.load(), 0) << "the switch to the log and the table cost 6 syncs before";
        store.setInt("power", 20);
        EXPECT_GE(watchedSyncs.load(), 3) << "the file, the log and the folder";
        EXPECT_EQ(watchedFolderSyncs.load(), 1) << "a log the folder does not list is lost with the power";
        watchedSyncs = 0;
        store.setInt("power", 21);
        EXPECT_EQ(watchedSyncs.load(), 1) << "later commits sync the log only";
    }
    // Closing the store may sync as well, so the count starts again after the scope.
    watchedSyncs = 0;
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(file));
        EXPECT_EQ(watchedSyncs.load(), 0) << "an existing store opens without a sync too";
        EXPECT_EQ(store.getInt("power"), 21);
    }
    // Left set, it would go on matching in later tests, even in other folders: "kvs-9-1" is also
    // the start of "kvs-9-12".
    syncWatched.clear();
}

// The new file's own sync comes with the first commit: when it fails, nothing counts as saved
// (its log would be dropped beside a file the disk never got).
TEST(KeyValueStore, ANewStoreWhoseFileCannotBeSyncedSavesNothingUntilItCan) {
    TempDir dir;
    const std::string file = dir.file();
    syncWatched = dir.path.string();
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(file));
        // Fails the database file alone; syncs of the log and the folder still work.
        syncFailing = file;
        store.setInt("power", 20);
        // Success here means that the batch holds together and can be read back. Whether it is on
        // the disk is what canSave tells.
        EXPECT_TRUE(store.transaction([&] { store.setInt("gate_101", 3); }));
        EXPECT_EQ(store.getInt("power"), 20) << "kept in memory";
        EXPECT_EQ(store.getInt("gate_101"), 3);
        EXPECT_FALSE(store.canSave());
        {
            // A separate connection sees just the file, not the values the first store keeps in
            // memory.
            KeyValueStore reader;
            ASSERT_TRUE(reader.open(file));
            EXPECT_FALSE(reader.has("power")) << "not reported saved, so not in the file";
            EXPECT_FALSE(reader.has("gate_101"));
        }
        syncFailing.clear();
        // There is no separate retry call: the next write tries the sync again and takes the
        // earlier values with it.
        store.setInt("late", 1);
        EXPECT_TRUE(store.canSave());
    }
    syncWatched.clear();
    KeyValueStore store;
    ASSERT_TRUE(store.open(file));
    EXPECT_EQ(store.getInt("power"), 20) << "saved once the disk took it";
    EXPECT_EQ(store.getInt("gate_101"), 3);
    EXPECT_EQ(store.getInt("late"), 1);
}

TEST(KeyValueStore, AFailedBatchInsideAHoldRollsTheHoldBack) {
    TempDir dir;
    KeyValueStore store;
    ASSERT_TRUE(store.open(dir.file()));
    store.holdCommits();
    store.setInt("power", 20);
    // A hold is one open transaction, so a batch failing inside it cannot be undone alone and
    // takes "power" along.
    EXPECT_THROW((void)store.transaction([&] {
        store.setInt("gate_101", 1);
        throw std::runtime_error("bad table");
    }),
                 std::runtime_error);
    // The hold has failed but has not ended, so this write is dropped with it as well.
    store.setInt("late", 1);
    // Reports the loss to the caller and ends the hold, after which writes are committed as usual.
    EXPECT_FALSE(store.commitHeld());
    EXPECT_FALSE(store.has("power"));
    EXPECT_FALSE(store.has("late"));
    store.setInt("next", 5);
    KeyValueStore reader;
    ASSERT_TRUE(reader.open(dir.file()));
    EXPECT_EQ(reader.getInt("next"), 5) << "the store takes writes after the rolled-back hold";
    EXPECT_FALSE(reader.has("power"));
}
