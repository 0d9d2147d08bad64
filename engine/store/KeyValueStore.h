#pragma once
// The persistent key-value store of text values, an SQLite file in the
// writable directory.
//
// Writes are held in memory and visible to reads at once; flush() commits all
// of them in one transaction, synced to disk. A crash or a kill at any moment
// leaves the file as it was after the last completed flush.
//
// A file that cannot be opened or read as our store is moved aside (renamed
// "<file>.damaged-<time>", never deleted), the error is logged naming both
// paths, and the store starts empty. A file that can be read but not written
// (its permissions, a header that forbids writing) is refused for writing:
// its values are read and kept in memory for the run, the file is left as it
// is, and nothing is saved. Either way the store keeps a notice for the
// player (notice()), since a log line alone would let the progress of a
// whole play be lost without a word.
//
// Game thread only; nothing here throws.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {

class KeyValueStore {
public:
    // The store of the game. Opens fileName() in the writable directory on
    // first use unless open() was called before.
    static KeyValueStore& instance();

    // "<product>.sqlite" (files::productName).
    static std::string fileName();

    // Opens (or creates) the store at path, after closing the open one
    // (which flushes it). Answers false when the store could only be opened
    // in memory for this run: then nothing will be saved, and that is logged.
    bool open(const std::string& path);
    // Flushes and closes.
    void close();
    // Closes without flushing, dropping unflushed writes, as a crash would
    // (tests start clean with it).
    void reset();

    void setString(std::string_view key, std::string_view value);
    // The value; nothing when the key is missing.
    std::optional<std::string> getString(std::string_view key);
    void remove(std::string_view key);

    // Commits every write since the last flush. Answers whether it worked;
    // a failure is logged and the writes stay pending for the next flush.
    bool flush();

    // What the player should be told about the store, raised at open or at
    // a failed flush and kept until taken.
    struct Notice {
        bool keptAside = false;   // a damaged file was moved aside; the game starts afresh
        bool cannotSave = false;  // nothing of this run can be saved
        bool any() const { return keptAside || cannotSave; }
    };
    // The notice raised since the last call, then clears it: each trouble is
    // told once per run.
    Notice takeNotice();
    // Whether writes reach a file (false when refused or in memory).
    bool writable() const { return db_ != nullptr; }

    // The path of the open file (empty when none or when in memory).
    const std::string& path() const { return path_; }

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

private:
    enum class OpenFailure { None, Damaged, Unavailable, ReadOnly };

    void ensureOpen();
    OpenFailure openFile(const std::string& path, std::string& whyNot);
    OpenFailure loadAll(std::string& whyNot);
    void closeDb();
    bool probeWrite(std::string& whyNot);
    void raise(bool keptAside, bool cannotSave);

    sqlite3* db_ = nullptr;
    std::string path_;
    bool opened_ = false;
    // Every stored value, read once at open; reads never touch the file.
    std::map<std::string, std::string, std::less<>> values_;
    // Writes since the last flush: a value, or nothing for a removal.
    std::map<std::string, std::optional<std::string>, std::less<>> pending_;
    Notice notice_;
    Notice told_;  // what has been raised this run, so a trouble is raised once
};

}  // namespace engine
