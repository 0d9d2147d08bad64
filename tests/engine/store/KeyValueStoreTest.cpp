/*
 * Exercises KeyValueStore against real SQLite files: pending writes and flushes, killed processes,
 * damaged files, and files that are locked or cannot be written. Writes change the store's memory
 * at once and reach the file only through flush(), so most tests compare what the store answers
 * with what a second store reads from the same path. Trouble is expected in three places: the
 * return value of open() or flush(), a logged error, and a notice that takeNotice() hands out
 * once. Damage moves the file aside and starts empty, while a lock or a refused write leaves the
 * file where it is.
 */
#include "engine/store/KeyValueStore.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/sys/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::LogCapture;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Gives each test its own directory, with a store that is not yet opened.
class Store : public ::testing::Test {
protected:
    void TearDown() override {
        store.reset();
        files::reset();
    }

    // Opens a second, independent view of the file, as the next run would.
    std::optional<std::string> readBack(const std::string& key) {
        // This store shares no memory with the one under test, so a write still waiting there
        // shows up here as the old value or as nullopt.
        KeyValueStore next;
        next.open(path);
        return next.getString(key);
    }

    // The order of these members matters: path is built from dir, and destruction runs backwards,
    // so the store is gone before its directory.
    TempDir dir;
    std::string path = dir.file("orbalon.sqlite");
    KeyValueStore store;
};

// Lists the names of files that were set aside. Directory order is unspecified, so they are
// sorted; a name then comes before the same name with "-wal" added, which lets callers pick them
// by index.
std::vector<std::string> asideFiles(const TempDir& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        std::string name = e.path().filename();
        if (name.find(".damaged-") != std::string::npos) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Runs body in a child process, waits for its signal on a pipe (one byte per
// message), then kills it with SIGKILL. Answers every byte the child sent.
std::string runAndKill(const std::function<void(int writeFd)>& body,
                       const std::function<bool(const std::string&)>& enough,
                       std::chrono::microseconds killDelay = {}) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t pid = ::fork();
    // The child must not return into the test runner. It leaves through _exit, which skips the
    // destructors and output buffers copied from the parent.
    if (pid == 0) {
        ::close(fds[0]);
        body(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string got;
    char buf[256];
    while (!enough(got)) {
        // Each wait for the next message is limited to ten seconds, so a stuck child cannot hang
        // the whole run.
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 10000) <= 0) break;  // the child hangs or died: give up
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        // Zero means end of file. It can only appear because the parent has closed its own copy of
        // the write end.
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    // Moves the kill to a chosen moment after the last awaited message, while the child goes on
    // working.
    if (killDelay.count() > 0) std::this_thread::sleep_for(killDelay);
    ::kill(pid, SIGKILL);
    // After waitpid the child is certainly dead: it holds no more file locks, and the pipe can be
    // drained to its end.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // What the child managed to say before it died counts too.
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    return got;
}

}  // namespace

TEST_F(Store, WritesAreVisibleAtOnceAndDurableAfterAFlush) {
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getString("Gold"), std::nullopt);
    store.setString("Gold", "30");
    store.setString("Music", "true");
    store.setString("Gold", "45");
    EXPECT_EQ(store.getString("Gold"), "45");
    store.remove("Music");
    EXPECT_EQ(store.getString("Music"), std::nullopt);
    store.setString("Empty", "");
    EXPECT_EQ(store.getString("Empty"), "");
    ASSERT_TRUE(store.flush());

    store.reset();  // as if the process ended here
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getString("Gold"), "45");
    EXPECT_EQ(store.getString("Music"), std::nullopt);
    EXPECT_EQ(store.getString("Empty"), "") << "an empty text is a value, not a missing key";
}

TEST_F(Store, WritesAfterTheLastFlushDoNotReachTheFile) {
    ASSERT_TRUE(store.open(path));
    store.setString("Level", "5");
    store.flush();
    store.setString("Level", "6");
    store.setString("Life", "4");
    // The first store is still open with Level 6 pending, yet the file has to answer with the
    // flushed 5.
    EXPECT_EQ(readBack("Level"), "5");
    EXPECT_EQ(readBack("Life"), std::nullopt);
    store.flush();
    EXPECT_EQ(readBack("Level"), "6");
    EXPECT_EQ(readBack("Life"), "4");
}

TEST_F(Store, KeysAndValuesAreDataNeverSql) {
    ASSERT_TRUE(store.open(path));
    const std::string key = "x'); DROP TABLE kv; --";
    // The explicit length carries the value past the zero byte inside it. 39 counts the 38
    // characters and the literal's own terminator, so the value ends in a zero byte too.
    const std::string value = std::string("it's \"quoted\"; DELETE FROM kv; \xc3\xa9\0tail", 39);
    store.setString(key, value);
    store.setString("Other", "kept");
    ASSERT_TRUE(store.flush());
    // No such key exists, so nothing may go. Pasted into a DELETE statement between quotes, this
    // text would match every row.
    store.remove("' OR '1'='1");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readBack(key), value);
    EXPECT_EQ(readBack("Other"), "kept");
}

TEST_F(Store, TheGameStoreLivesInTheWritableDirectoryUnderTheProductsName) {
    files::setWritablePath(dir.file("data"));
    files::setProductName("tetra");
    KeyValueStore& s = KeyValueStore::instance();
    // The shared instance may still hold state from earlier use, so it is reset before the test
    // and again after it.
    s.reset();
    // The test makes no open() call: the shared store finds its file from the writable path and
    // product name, which therefore have to be set first.
    s.setString("FirstEnter", "false");
    s.flush();
    EXPECT_EQ(s.path(), dir.file("data/tetra.sqlite"));
    EXPECT_TRUE(fs::exists(dir.file("data/tetra.sqlite")));
    s.reset();
}

TEST_F(Store, AKilledProcessLeavesExactlyTheFlushedValues) {
    std::string said = runAndKill(
        [&](int fd) {
            // The child opens its own store after the fork, because an SQLite connection must not
            // be carried across one.
            KeyValueStore child;
            child.open(path);
            child.setString("Gold", "30");
            child.setString("Level", "5");
            child.flush();
            // These three changes are never flushed. Together they cover an overwrite, a new key
            // and a removal, none of which may be found after the kill.
            child.setString("Gold", "999");
            child.setString("New", "x");
            child.remove("Level");
            (void)!::write(fd, "w", 1);
            // Stays alive without flushing or destroying the store, so that SIGKILL is what ends
            // it.
            for (;;) ::pause();
        },
        [](const std::string& got) { return !got.empty(); });
    // Proves that the child got past all its writes; without this the checks below could pass on a
    // child that stopped early.
    ASSERT_EQ(said, "w");

    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getString("Gold"), "30");
    EXPECT_EQ(store.getString("Level"), "5");
    EXPECT_EQ(store.getString("New"), std::nullopt);
    // And the file goes on working.
    store.setString("Gold", "31");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(readBack("Gold"), "31");
}

TEST_F(Store, AKillInTheMiddleOfFlushingLeavesOneWholeFlush) {
    // The child flushes generation after generation of 40 keys; the kills
    // land at moments spread over a flush, many of them inside a commit.
    constexpr int kKeys = 40;
    // 40 values of 2000 characters make about 80,000 bytes, so each commit has many pages to write
    // and can be interrupted between them.
    const std::string padding(2000, 'p');
    // A round waits for 3 + round % 4 acknowledgements and then for round x 97 microseconds more:
    // round 5 kills 485 microseconds after reading its fourth byte.
    for (int round = 0; round < 16; ++round) {
        std::string said = runAndKill(
            [&](int fd) {
                KeyValueStore child;
                child.open(path);
                for (int gen = 1; gen < 100000; ++gen) {
                    for (int k = 0; k < kKeys; ++k)
                        child.setString("k" + std::to_string(k), std::to_string(gen) + ":" + padding);
                    child.flush();
                    (void)!::write(fd, "g", 1);
                }
            },
            [&](const std::string& got) { return got.size() >= static_cast<size_t>(3 + round % 4); },
            std::chrono::microseconds(round * 97));
        // Generations count from 1 and send one byte each after their flush, so the number of
        // bytes is also the last acknowledged generation.
        const int acknowledged = static_cast<int>(said.size());
        ASSERT_GE(acknowledged, 3) << "round " << round;

        KeyValueStore after;
        ASSERT_TRUE(after.open(path)) << "round " << round;
        auto first = after.getString("k0");
        ASSERT_TRUE(first);
        // A value reads "4:ppp...", so the digits before the colon give the generation that wrote
        // it.
        int gen = std::stoi(first->substr(0, first->find(':')));
        // All keys must equal k0 in full; a single key from another generation would mean that
        // half a flush was kept.
        for (int k = 1; k < kKeys; ++k)
            ASSERT_EQ(after.getString("k" + std::to_string(k)), first) << "round " << round << " key " << k;
        // Every acknowledged flush is there; at most one more finished after
        // its acknowledgement could be written.
        EXPECT_GE(gen, acknowledged) << "round " << round;
        // With 4 bytes received, generation 4 or 5 may be in the file.
        EXPECT_LE(gen, acknowledged + 1) << "round " << round;
        // Closes the file before deleting it and its journal files, so that the next round starts
        // from nothing and cannot find a later generation of this one.
        after.reset();
        fs::remove(path);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
    }
}

TEST_F(Store, ADamagedFileIsSetAsideReportedAndTheStoreStartsEmpty) {
    // what labels the case in failure messages; make leaves the broken file at path.
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    auto writeFile = [&](const std::string& content) { dir.write("orbalon.sqlite", content); };
    // Goes through SQLite directly, which allows tables the store itself would never create.
    auto withSql = [&](const char* sql) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    Case cases[] = {
        {"garbage bytes", [&] { writeFile(std::string(5000, '\x5a') + "not a database"); }},
        {"a database header over garbage",
         [&] { writeFile(std::string("SQLite format 3\0", 16) + std::string(8000, '\x07')); }},
        {"a table of another shape", [&] { withSql("CREATE TABLE kv (x INTEGER); INSERT INTO kv VALUES (1);"); }},
        {"a damaged page", [&] {
             {
                 // The inner block ends this store before the file is rewritten as plain bytes.
                 KeyValueStore s;
                 s.open(path);
                 for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), std::string(300, 'v'));
                 s.flush();
                 s.close();
             }
             // Moves the pages from the journal into the main file. Otherwise the bytes read next
             // could lack most of the rows.
             withSql("PRAGMA wal_checkpoint(TRUNCATE);");
             std::string bytes = dir.read("orbalon.sqlite");
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites bytes 4112 to 12287, nearly all of the second and third 4096-byte pages.
             // The first page with the file header stays whole, so the file still looks like a
             // database at first glance.
             for (size_t i = 4096 + 16; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 31);
             writeFile(bytes);
         }},
        {"a folder", [&] { fs::create_directories(dir.file("orbalon.sqlite/inner")); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one directory and one path, so what the previous case left must go, or
        // the count of files set aside would be wrong.
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        c.make();
        // Stays empty for the folder case, which has no bytes to compare afterwards.
        std::string original = fs::is_regular_file(path) ? dir.read("orbalon.sqlite") : "";

        LogCapture log;
        // Damage is no reason to fail: the store must come back open and able to save.
        EXPECT_TRUE(store.open(path));
        // The damaged page case did write key1, so this also shows that no rows are carried over
        // from the broken file.
        EXPECT_EQ(store.getString("key1"), std::nullopt);

        auto aside = asideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        // The error has to name both the old path and the new one, so the kept file can be found
        // again.
        EXPECT_TRUE(log.has(log::Level::Error, {path, dir.file(aside[0]), "empty store"}));
        auto notice = store.takeNotice();
        EXPECT_TRUE(notice.keptAside);
        EXPECT_FALSE(notice.cannotSave);
        if (!original.empty()) {
            EXPECT_TRUE(dir.read(aside[0]) == original) << "kept as it was";
        }

        store.setString("Gold", "30");
        EXPECT_TRUE(store.flush());
        // Lets go of the file, both for the reading below and for the next case, which opens this
        // same store again.
        store.reset();
        EXPECT_EQ(readBack("Gold"), "30");
    }
}

TEST_F(Store, TheJournalOfADamagedFileGoesAsideWithIt) {
    dir.write("orbalon.sqlite", "garbage garbage garbage");
    dir.write("orbalon.sqlite-wal", "its journal");
    LogCapture log;
    ASSERT_TRUE(store.open(path));
    auto aside = asideFiles(dir);
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_EQ(dir.read(aside[1]), "its journal");
    // SQLite finds a journal by adding "-wal" to the database's name, so the two stay a pair only
    // if both take the same new name. Left behind, the journal would lie beside the new empty
    // file.
    EXPECT_EQ(aside[1], aside[0] + "-wal");
}

TEST_F(Store, ABusyFileIsLeftAloneAndItsWritesWaitForTheNextFlush) {
    ASSERT_TRUE(store.open(path));
    store.setString("Gold", "30");
    ASSERT_TRUE(store.flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // An immediate transaction takes the write lock at once and holds it, so the flush below
    // cannot commit.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setString("Gold", "31");
    {
        LogCapture log;
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(log.has(log::Level::Error, {path, "pending"}));
    }
    // The failed flush must not drop the write: it is still visible here and reaches the file with
    // the flush after the lock is gone.
    EXPECT_EQ(store.getString("Gold"), "31");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.flush());
    EXPECT_EQ(readBack("Gold"), "31");
    // A lock held by someone else is not damage, so the file must keep its place.
    EXPECT_TRUE(asideFiles(dir).empty());
}

TEST_F(Store, AFileLockedByAnotherProgramIsNeverSetAside) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    sqlite3_exec(other, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
                        "INSERT INTO kv VALUES ('Gold', '77');",
                 nullptr, nullptr, nullptr);
    // This file is in SQLite's default rollback journal mode, where an exclusive transaction shuts
    // out readers as well as writers, so the store cannot even look at the contents.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    EXPECT_FALSE(store.open(path)) << "only in memory for this run";
    EXPECT_TRUE(log.has(log::Level::Error, {path, "nothing will be saved"}));
    EXPECT_TRUE(store.takeNotice().cannotSave);
    EXPECT_TRUE(asideFiles(dir).empty());
    // The store keeps working from memory, so the game can run on, but flush() has to go on
    // reporting that nothing was saved.
    store.setString("Gold", "1");
    EXPECT_EQ(store.getString("Gold"), "1");
    EXPECT_FALSE(store.flush());

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.reset();
    // The other program's value is untouched; the 1 lived only in memory and went with the reset.
    EXPECT_EQ(readBack("Gold"), "77");
}

namespace {

// A store of the game's shape holding Gold 77, checkpointed into the file.
void writeGold77(const std::string& path) {
    KeyValueStore s;
    s.open(path);
    s.setString("Gold", "77");
    s.setString("alphakey", "1");
    s.flush();
    s.close();
    // With every page in the main file and the journal emptied, the tests can change the database
    // by editing the bytes of this one file.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

TEST_F(Store, AFileThatCanBeReadButNotWrittenIsRefusedKeptAsItIsAndThePlayerTold) {
    // SQLite opens such a file read-only without a word, and every save
    // would fail later. Byte 18 of the header is the version needed to
    // write: one damaged byte makes the whole file read-only.
    writeGold77(path);
    std::string bytes = dir.read("orbalon.sqlite");
    // 1 and 2 are the write versions for the rollback journal and for WAL. A higher one makes
    // SQLite open the file read-only, while the read version in the next byte still allows
    // reading.
    bytes[18] = 3;
    dir.write("orbalon.sqlite", bytes);

    LogCapture log;
    EXPECT_FALSE(store.open(path));
    EXPECT_FALSE(store.writable());
    EXPECT_TRUE(log.has(log::Level::Error, {path, "refused for writing", "nothing will be saved"}));
    EXPECT_EQ(store.getString("Gold"), "77") << "the progress stays in view for the run";
    auto notice = store.takeNotice();
    EXPECT_TRUE(notice.cannotSave);
    // Nothing was moved, so the notice must not claim that a copy was kept.
    EXPECT_FALSE(notice.keptAside);

    store.setString("Gold", "78");
    EXPECT_FALSE(store.flush());
    // The notice was already taken above, and another failed flush must not raise it again.
    EXPECT_FALSE(store.takeNotice().any()) << "told once";
    EXPECT_TRUE(asideFiles(dir).empty());
    EXPECT_TRUE(dir.read("orbalon.sqlite") == bytes) << "the file is left as it was";

    if (::geteuid() != 0) {  // root writes through any permission
        store.reset();
        // Puts back the WAL version, so the file's contents are sound and only its permissions
        // stand in the way.
        bytes[18] = 2;
        dir.write("orbalon.sqlite", bytes);
        fs::permissions(path, fs::perms::owner_read);
        EXPECT_FALSE(store.open(path));
        EXPECT_TRUE(store.takeNotice().cannotSave);
        EXPECT_EQ(store.getString("Gold"), "77");
    }
}

TEST_F(Store, AnIndexThatDisagreesWithItsTableIsDamage) {
    // A key changed in the table's page only: the quick check passes such a
    // file, and writing through the stale index would spread the damage.
    writeGold77(path);
    std::string bytes = dir.read("orbalon.sqlite");
    const size_t page = 4096;
    ASSERT_GE(bytes.size(), 3 * page);
    // The search starts at the second page, so it meets the key in the table before its copy in
    // the index; the assertion below confirms that.
    size_t at = bytes.find("alphakey", page);  // page 2 is the table, page 3 its key index
    ASSERT_LT(at, 2 * page);
    // alphakey becomes blphakey. The length is unchanged, so the page stays well formed and only
    // the index entry no longer matches its row.
    bytes[at] = 'b';
    dir.write("orbalon.sqlite", bytes);
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") << "the fixture fools the quick check";
        // The statement has to be finalized first, since sqlite3_close refuses to close a
        // connection that still has one.
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    LogCapture log;
    EXPECT_TRUE(store.open(path));
    EXPECT_EQ(asideFiles(dir).size(), 1u);
    // The row for Gold was not touched, but a damaged file is set aside whole and nothing is
    // rescued from it.
    EXPECT_EQ(store.getString("Gold"), std::nullopt);
    EXPECT_TRUE(store.takeNotice().keptAside);
}
