#include "engine/store/KeyValueStore.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sqlite3.h>
#include <sys/stat.h>

#include "engine/sys/Files.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool isRegular(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

// A free name beside path for the damaged file and its journal files.
std::string asideName(const std::string& path) {
    std::string base =
        path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    for (int n = 2; exists(name) || exists(name + "-wal") || exists(name + "-shm"); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() { closeDb(); }

void KeyValueStore::closeDb() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

namespace {

bool isDamageCode(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT: return true;
        default: return false;
    }
}

// Whether a file that exists starts like a database. Checked before SQLite
// opens it: on a file too short to hold a page SQLite would delete the
// journal beside it, which belongs to what is set aside.
bool looksLikeDatabase(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;  // unreadable: let SQLite say why
    char header[16] = {};
    size_t n = std::fread(header, 1, sizeof header, f);
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fclose(f);
    if (size == 0) return true;  // SQLite's empty database
    return n == sizeof header && size >= 512 && std::memcmp(header, "SQLite format 3", 16) == 0;
}

}  // namespace

KeyValueStore::OpenFailure KeyValueStore::openFile(const std::string& path, std::string& whyNot) {
    values_.clear();
    if (exists(path) && !isRegular(path)) {
        whyNot = "not a regular file";
        return OpenFailure::Damaged;
    }
    if (exists(path) && !looksLikeDatabase(path)) {
        whyNot = "not a database";
        return OpenFailure::Damaged;
    }
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        whyNot = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeDb();
        return isDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable;
    }
    // Another instance of the game may be flushing; wait a little for it.
    sqlite3_busy_timeout(db_, 1000);

    // Only reads until the file has proved to be ours: a file that is set
    // aside must be kept as it was found.
    OpenFailure f = loadAll(whyNot);
    if (f == OpenFailure::None) {
        // WAL with full sync: a commit is on disk when flush returns, and a
        // kill during a commit leaves the previous state.
        rc = sqlite3_exec(db_,
                          "PRAGMA journal_mode=WAL;"
                          "PRAGMA synchronous=FULL;"
                          "CREATE TABLE IF NOT EXISTS kv ("
                          "  key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            whyNot = sqlite3_errmsg(db_);
            f = isDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable;
        }
    }
    // SQLite opens a file it may not write read-only without an error, and
    // a header's write version can forbid writing too: every save would
    // then fail. Only a real write tells.
    if (f == OpenFailure::None && !probeWrite(whyNot)) f = OpenFailure::ReadOnly;
    if (f != OpenFailure::None) {
        closeDb();
        if (f != OpenFailure::ReadOnly) values_.clear();
    }
    return f;
}

bool KeyValueStore::probeWrite(std::string& whyNot) {
    if (sqlite3_db_readonly(db_, "main") == 1) {
        whyNot = "the file can only be read";
        return false;
    }
    // Writing the header's user version back as it is changes nothing but
    // goes through a whole commit.
    int version = 0;
    {
        Statement get(db_, "PRAGMA user_version");
        if (get.stmt && sqlite3_step(get.stmt) == SQLITE_ROW) version = sqlite3_column_int(get.stmt, 0);
    }
    std::string sql = "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(version) + "; COMMIT;";
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        int code = sqlite3_errcode(db_) & 0xFF;
        whyNot = std::string("it cannot be written: ") + sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // Another instance writing just now says nothing about the file;
        // the writes wait for a later flush, as with any busy flush.
        return code == SQLITE_BUSY || code == SQLITE_LOCKED;
    }
    return true;
}

void KeyValueStore::raise(bool keptAside, bool cannotSave) {
    keptAside = keptAside && !told_.keptAside;
    cannotSave = cannotSave && !told_.cannotSave;
    told_.keptAside |= keptAside;
    told_.cannotSave |= cannotSave;
    notice_.keptAside |= keptAside;
    notice_.cannotSave |= cannotSave;
}

KeyValueStore::Notice KeyValueStore::takeNotice() {
    Notice n = notice_;
    notice_ = {};
    return n;
}

KeyValueStore::OpenFailure KeyValueStore::loadAll(std::string& whyNot) {
    auto failure = [&](int rc) {
        whyNot = sqlite3_errmsg(db_);
        return isDamageCode(rc) ? OpenFailure::Damaged : OpenFailure::Unavailable;
    };
    {
        // Damage inside the file shows only when its pages are read. The
        // full check, not the quick one: an index that disagrees with its
        // table passes the quick check, and writing through it spreads the
        // damage. The store is small, so the check is cheap.
        Statement check(db_, "PRAGMA integrity_check(1)");
        int rc = check.stmt ? sqlite3_step(check.stmt) : sqlite3_errcode(db_);
        if (rc != SQLITE_ROW) return failure(rc);
        if (columnText(check.stmt, 0) != "ok") {
            whyNot = "integrity check failed: " + columnText(check.stmt, 0);
            return OpenFailure::Damaged;
        }
    }
    {
        Statement table(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'");
        int rc = table.stmt ? sqlite3_step(table.stmt) : sqlite3_errcode(db_);
        if (rc != SQLITE_ROW) return failure(rc);
        if (sqlite3_column_int(table.stmt, 0) == 0) return OpenFailure::None;  // a new store
    }
    Statement select(db_, "SELECT key, value FROM kv");
    if (!select.stmt) {
        // A table "kv" of another shape: not our store.
        whyNot = sqlite3_errmsg(db_);
        return OpenFailure::Damaged;
    }
    int rc;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW)
        values_[columnText(select.stmt, 0)] = columnText(select.stmt, 1);
    if (rc != SQLITE_DONE) return failure(rc);
    return OpenFailure::None;
}

bool KeyValueStore::open(const std::string& path) {
    if (opened_) close();
    opened_ = true;
    pending_.clear();
    path_.clear();

    std::string whyNot;
    OpenFailure failure = openFile(path, whyNot);
    if (failure == OpenFailure::None) {
        path_ = path;
        return true;
    }
    if (failure == OpenFailure::Damaged) {
        std::string aside = asideName(path);
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            // The journal files belong to the damaged file; left behind, they
            // could be replayed into the fresh store.
            for (const char* suffix : {"-wal", "-shm", "-journal"}) {
                std::string from = path + suffix;
                if (exists(from)) ::rename(from.c_str(), (aside + suffix).c_str());
            }
            log::error("the store '%s' could not be read (%s); it was moved to '%s' and the game "
                       "starts with an empty store",
                       path.c_str(), whyNot.c_str(), aside.c_str());
            raise(true, false);
            std::string again;
            failure = openFile(path, again);
            if (failure == OpenFailure::None) {
                path_ = path;
                return true;
            }
            whyNot = again;
        } else {
            log::error("the store '%s' could not be read (%s) and could not be moved to '%s': %s",
                       path.c_str(), whyNot.c_str(), aside.c_str(), std::strerror(errno));
        }
    }
    if (failure == OpenFailure::ReadOnly)
        log::error("the store '%s' is refused for writing (%s); its values are kept for this run, the "
                   "file is left as it is, and nothing will be saved",
                   path.c_str(), whyNot.c_str());
    else
        log::error("the store '%s' cannot be used (%s); nothing will be saved in this run",
                   path.c_str(), whyNot.c_str());
    raise(false, true);
    return false;
}

std::string KeyValueStore::fileName() { return files::productName() + ".sqlite"; }

void KeyValueStore::ensureOpen() {
    if (!opened_) open(files::getWritablePath() + fileName());
}

void KeyValueStore::close() {
    if (!opened_) return;
    flush();
    reset();
}

void KeyValueStore::reset() {
    closeDb();
    notice_ = {};
    told_ = {};
    values_.clear();
    pending_.clear();
    path_.clear();
    opened_ = false;
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    ensureOpen();
    std::string v(value);
    values_.insert_or_assign(std::string(key), v);
    pending_.insert_or_assign(std::string(key), std::move(v));
}

std::optional<std::string> KeyValueStore::getString(std::string_view key) {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void KeyValueStore::remove(std::string_view key) {
    ensureOpen();
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

bool KeyValueStore::flush() {
    ensureOpen();
    if (!db_) {
        // In memory for this run (already reported at open).
        pending_.clear();
        return false;
    }
    if (pending_.empty()) return true;

    auto failed = [&](const char* what) {
        log::error("cannot save the store '%s' (%s: %s); the changes stay pending", path_.c_str(),
                   what, sqlite3_errmsg(db_));
        // Another instance flushing is no reason to alarm the player; the
        // writes go with the next flush.
        int code = sqlite3_errcode(db_) & 0xFF;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (code != SQLITE_BUSY && code != SQLITE_LOCKED) raise(false, true);
        return false;
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed("begin");
    {
        Statement put(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)");
        Statement del(db_, "DELETE FROM kv WHERE key = ?1");
        if (!put.stmt || !del.stmt) return failed("prepare");
        for (const auto& [key, value] : pending_) {
            sqlite3_stmt* s = value ? put.stmt : del.stmt;
            sqlite3_reset(s);
            bindText(s, 1, key);
            if (value) bindText(s, 2, *value);
            if (sqlite3_step(s) != SQLITE_DONE) return failed("write");
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed("commit");
    pending_.clear();
    return true;
}

}  // namespace engine
