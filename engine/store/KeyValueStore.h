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
// paths, and the store starts empty.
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

    // The path of the open file (empty when none or when in memory).
    const std::string& path() const { return path_; }

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

private:
    enum class OpenFailure { None, Damaged, Unavailable };

    void ensureOpen();
    OpenFailure openFile(const std::string& path, std::string& whyNot);
    OpenFailure loadAll(std::string& whyNot);
    void closeDb();

    sqlite3* db_ = nullptr;
    std::string path_;
    bool opened_ = false;
    // Every stored value, read once at open; reads never touch the file.
    std::map<std::string, std::string, std::less<>> values_;
    // Writes since the last flush: a value, or nothing for a removal.
    std::map<std::string, std::optional<std::string>, std::less<>> pending_;
};

}  // namespace engine
