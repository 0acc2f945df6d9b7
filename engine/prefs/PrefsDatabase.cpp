#include "engine/prefs/PrefsDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Type tags of the `type` column; a null string is tag String with a NULL value.
constexpr std::int64_t TAG_BOOL = 1;
constexpr std::int64_t TAG_INT = 2;
constexpr std::int64_t TAG_FLOAT = 3;
constexpr std::int64_t TAG_STRING = 4;

// SQLite turns a bound NaN into NULL, so a NaN float is kept as this text instead.
constexpr std::string_view NAN_TEXT = "NaN";

// The table, as the store makes it and as SQLite then keeps its text in the schema.
constexpr const char* TABLE_SQL =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

constexpr std::array<const char*, 3> COMPANIONS = {"-wal", "-shm", "-journal"};

const char* StorageName(int type) {
    switch (type) {
        case SQLITE_INTEGER: return "integer";
        case SQLITE_FLOAT: return "real";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "blob";
        default: return "null";
    }
}

std::string ColumnBytes(sqlite3_stmt* stmt, int col) {
    // Blob access gives the raw bytes whatever the storage class, embedded NULs included.
    const void* data = sqlite3_column_blob(stmt, col);
    int size = sqlite3_column_bytes(stmt, col);
    if (data == nullptr || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Reads a value column as the tag says; a value that does not fit its tag is read as what
// it holds, and `expected` turns false.
PrefValue DecodeValue(sqlite3_stmt* stmt, bool tagKnown, std::int64_t tag, bool& expected) {
    const int type = sqlite3_column_type(stmt, 2);
    expected = true;
    if (tagKnown) {
        if (tag == TAG_BOOL && type == SQLITE_INTEGER) {
            std::int64_t v = sqlite3_column_int64(stmt, 2);
            if (v == 0 || v == 1) return v == 1;
        } else if (tag == TAG_INT && type == SQLITE_INTEGER) {
            std::int64_t v = sqlite3_column_int64(stmt, 2);
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
                return static_cast<std::int32_t>(v);
            }
        } else if (tag == TAG_FLOAT && type == SQLITE_FLOAT) {
            return static_cast<float>(sqlite3_column_double(stmt, 2));
        } else if (tag == TAG_FLOAT && type == SQLITE_TEXT && ColumnBytes(stmt, 2) == NAN_TEXT) {
            return std::numeric_limits<float>::quiet_NaN();
        } else if (tag == TAG_STRING && type == SQLITE_TEXT) {
            return ColumnBytes(stmt, 2);
        } else if (tag == TAG_STRING && type == SQLITE_NULL) {
            return NullString{};
        }
    }
    expected = false;
    switch (type) {
        case SQLITE_INTEGER: {
            std::int64_t v = sqlite3_column_int64(stmt, 2);
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
                return static_cast<std::int32_t>(v);
            }
            // Too wide for an int: keep every digit rather than clamp.
            return std::to_string(v);
        }
        case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(stmt, 2));
        case SQLITE_TEXT:
        case SQLITE_BLOB: return ColumnBytes(stmt, 2);
        default: return NullString{};
    }
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
    return buf;
}

bool PathTaken(const fs::path& p) {
    std::error_code ec;
    auto st = fs::symlink_status(p, ec);
    // When we cannot tell, treat the name as taken rather than risk overwriting.
    return ec ? ec != std::errc::no_such_file_or_directory : fs::exists(st);
}

fs::path WithSuffix(fs::path p, const char* suffix) {
    p += suffix;
    return p;
}

}  // namespace

PrefsDatabase::~PrefsDatabase() { Close(); }

std::string PrefsDatabase::ErrorText(int rc) const {
    std::string text = sqlite3_errstr(rc);
    if (db_ != nullptr) {
        const char* msg = sqlite3_errmsg(db_);
        if (msg != nullptr && text != msg) text += std::string(": ") + msg;
    }
    return text;
}

bool PrefsDatabase::Exec(const char* sql, std::string& error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        error = std::string(sqlite3_errstr(rc)) + (msg ? std::string(": ") + msg : std::string());
    }
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

bool PrefsDatabase::Prepare(const char* sql, sqlite3_stmt** stmt, std::string& error) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) error = ErrorText(rc);
    return rc == SQLITE_OK;
}

bool PrefsDatabase::Step(sqlite3_stmt* stmt, std::string& error) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) error = ErrorText(rc);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

PrefsDatabase::OpenResult PrefsDatabase::Open(const fs::path& file, PrefMap& rows, std::vector<std::string>& warnings,
                                              std::string& reason) {
    Close();
    file_ = file;
    if (!LockFolder(reason)) return OpenResult::Failed;
    const bool existed = PathTaken(file);
    // SQLite deletes the log beside an empty database file; here that log is all there is.
    std::error_code ec;
    if (existed && fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 &&
        fs::file_size(WithSuffix(file, "-wal"), ec) > 0 && !ec) {
        reason = "empty database beside a write-ahead log";
        Close();
        return OpenResult::Unreadable;
    }
    int rc = sqlite3_open_v2(file.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    if (rc != SQLITE_OK) {
        reason = ErrorText(rc);
        Close();
        // A name we cannot open at all (a folder, no permission) still goes aside.
        return existed && (rc & 0xff) == SQLITE_CANTOPEN ? OpenResult::Unreadable : OpenResult::Failed;
    }
    // Nothing waits for a lock: another holder fails the open or save. The lock stays in
    // normal mode, since the checkpoint worker's connection shares the log's index.
    sqlite3_busy_timeout(db_, 0);
    // Closing would checkpoint the log into the file and delete it: not before the file has
    // proved sound, or a bad file would be changed and its log lost before it goes aside.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const std::size_t warningsBefore = warnings.size();
    OpenResult result = CheckAndLoad(rows, warnings, reason);
    if (result != OpenResult::Opened) {
        // Row notes from a file that failed to load would only confuse the one warning about it.
        warnings.resize(warningsBefore);
        rows.clear();
        Close();
        return result;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (walMode_) StartCheckpoints();
    return result;
}

bool PrefsDatabase::LockFolder(std::string& reason) {
    // The store belongs to the running app: a second store on the same folder (another
    // process, say) would race our in-memory values. A lock on the folder, not the file:
    // closing our own descriptor of the database would drop SQLite's locks on it.
    fs::path folder = file_.parent_path();
    if (folder.empty()) folder = ".";
    folderLock_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderLock_ < 0) {
        reason = std::string("cannot open the folder: ") + std::strerror(errno);
        return false;
    }
    if (::flock(folderLock_, LOCK_EX | LOCK_NB) != 0) {
        reason = errno == EWOULDBLOCK ? std::string("the store is open elsewhere")
                                      : std::string("cannot lock the folder: ") + std::strerror(errno);
        ::close(folderLock_);
        folderLock_ = -1;
        return false;
    }
    return true;
}

void PrefsDatabase::StartCheckpoints() {
    // Without the worker SQLite's own checkpoint after the commit stays: slow, but bounded.
    if (!checkpointer_.Start(file_)) return;
    std::string ignored;
    Exec("PRAGMA wal_autocheckpoint = 0", ignored);
    sqlite3_wal_hook(db_, &PrefsDatabase::OnLogCommit, this);
}

int PrefsDatabase::OnLogCommit(void* self, sqlite3*, const char*, int pages) {
    if (pages >= CHECKPOINT_PAGES) static_cast<PrefsDatabase*>(self)->checkpointer_.Request();
    return SQLITE_OK;
}

PrefsDatabase::OpenResult PrefsDatabase::CheckAndLoad(PrefMap& rows, std::vector<std::string>& warnings,
                                                      std::string& reason) {
    // Only a passing condition (a lock, I/O, memory, space) leaves the file be: anything
    // else SQLite refuses now it would refuse at every start, and the store would never keep
    // a value again.
    auto classify = [](int rc) {
        // Read-only for a reason outside the file (its folder, the log's index, recovery
        // another process owes): the file itself may be sound.
        if ((rc & 0xff) == SQLITE_READONLY && rc != SQLITE_READONLY) return OpenResult::Failed;
        switch (rc & 0xff) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
            case SQLITE_NOMEM:
            case SQLITE_IOERR:
            case SQLITE_FULL:
            case SQLITE_CANTOPEN:
            case SQLITE_PROTOCOL:
            case SQLITE_INTERRUPT:
            case SQLITE_NOLFS: return OpenResult::Failed;
            default: return OpenResult::Unreadable;
        }
    };

    // Structure first: a damaged page found now costs nothing, found in a later save it
    // would fail every save.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        std::string verdict = ColumnBytes(stmt, 0);
        sqlite3_finalize(stmt);
        if (verdict != "ok") {
            reason = "damaged: " + verdict;
            return OpenResult::Unreadable;
        }
    } else {
        reason = ErrorText(rc);
        sqlite3_finalize(stmt);
        return classify(rc);
    }
    // A header from a newer writer (or a file we may not write) opens read-only: every save
    // would fail.
    if (sqlite3_db_readonly(db_, "main") != 0) {
        reason = "the file opens read-only";
        return OpenResult::Unreadable;
    }

    // Our table as the store makes it, or an empty database. Other tables are left alone,
    // but nothing may act on a write: no trigger anywhere, no view, no index of prefs but
    // its key's own.
    bool hasTable = false;
    bool hasOther = false;
    rc = sqlite3_prepare_v2(db_, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const std::string type = ColumnBytes(stmt, 0);
        const std::string name = ColumnBytes(stmt, 1);
        const std::string table = ColumnBytes(stmt, 2);
        const bool hasSql = sqlite3_column_type(stmt, 3) != SQLITE_NULL;
        if (type == "table" && name == "prefs") {
            hasTable = true;
            if (ColumnBytes(stmt, 3) != std::string_view(TABLE_SQL)) {
                reason = "unexpected schema: prefs table is not the store's";
                break;
            }
        } else if (type == "table") {
            hasOther = true;
        } else if (type == "index" && (table != "prefs" || !hasSql)) {
            // Another table's index, or the key's own (made by the table's text).
        } else {
            reason = "unexpected schema: " + type + " \"" + name + "\"";
            break;
        }
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_ROW) return OpenResult::Unreadable;
    if (rc != SQLITE_DONE) {
        reason = ErrorText(rc);
        return classify(rc);
    }
    if (!hasTable && hasOther) {
        reason = "unexpected schema: no prefs table";
        return OpenResult::Unreadable;
    }

    std::string error;
    sqlite3_stmt* mode = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(mode);
    std::string journal = rc == SQLITE_ROW ? ColumnBytes(mode, 0) : std::string();
    if (rc != SQLITE_ROW) reason = ErrorText(rc);
    sqlite3_finalize(mode);
    if (rc != SQLITE_ROW) return classify(rc);
    walMode_ = journal == "wal";
    if (!walMode_) {
        warnings.push_back("PlayerPrefs: \"" + file_.string() + "\" cannot use a write-ahead log here (journal mode " +
                           journal + ")");
    }
    if (!hasTable && !Exec(TABLE_SQL, error)) {
        reason = error;
        return OpenResult::Failed;
    }

    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) {
            // No key can reach it; left in the file as it is.
            warnings.push_back("PlayerPrefs: a row of \"" + file_.string() + "\" has no key; ignored");
            continue;
        }
        std::string key = ColumnBytes(stmt, 0);
        const bool tagKnown = sqlite3_column_type(stmt, 1) == SQLITE_INTEGER;
        const std::int64_t tag = tagKnown ? sqlite3_column_int64(stmt, 1) : 0;
        bool expected = true;
        PrefValue value = DecodeValue(stmt, tagKnown, tag, expected);
        if (!expected) {
            std::string tagText = tagKnown ? std::to_string(tag) : StorageName(sqlite3_column_type(stmt, 1));
            warnings.push_back("PlayerPrefs: key \"" + key + "\" holds an unexpected value (type " + tagText +
                               ", stored as " + StorageName(sqlite3_column_type(stmt, 2)) + "); read as " +
                               PrefTypeName(value));
        }
        rows.insert_or_assign(std::move(key), std::move(value));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        reason = ErrorText(rc);
        return classify(rc);
    }

    if (!Prepare("BEGIN IMMEDIATE", &begin_, error) || !Prepare("COMMIT", &commit_, error) ||
        !Prepare("ROLLBACK", &rollback_, error) ||
        !Prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", &upsert_, error) ||
        !Prepare("DELETE FROM prefs WHERE key = ?1", &remove_, error) ||
        !Prepare("DELETE FROM prefs", &removeAll_, error)) {
        reason = error;
        return OpenResult::Failed;
    }
    // A trial write, rolled back: a file that takes no save goes aside now rather than
    // fail every save of the session.
    rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc == SQLITE_DONE) {
        static constexpr std::string_view PROBE = "PlayerPrefs.probe";
        rc = sqlite3_bind_text64(upsert_, 1, PROBE.data(), PROBE.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 2, TAG_STRING);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert_, 3, "probe", 5, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
        if (rc != SQLITE_DONE) reason = "a trial write failed: " + ErrorText(rc);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        std::string ignored;
        Step(rollback_, ignored);
    } else {
        reason = "a trial write failed: " + ErrorText(rc);
    }
    if (rc != SQLITE_DONE) return classify(rc);
    return OpenResult::Opened;
}

void PrefsDatabase::FinalizeAll() {
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &remove_, &removeAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

void PrefsDatabase::Close() {
    // The worker's connection goes first, so that closing ours checkpoints the whole log
    // and removes it, as the last connection does.
    checkpointer_.Stop();
    FinalizeAll();
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    walMode_ = false;
    if (folderLock_ >= 0) {
        ::close(folderLock_);
        folderLock_ = -1;
    }
}

bool PrefsDatabase::BindValue(const PrefValue& value) {
    int rc = SQLITE_OK;
    if (const bool* b = std::get_if<bool>(&value)) {
        rc = sqlite3_bind_int64(upsert_, 2, TAG_BOOL);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, *b ? 1 : 0);
    } else if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
        rc = sqlite3_bind_int64(upsert_, 2, TAG_INT);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        rc = sqlite3_bind_int64(upsert_, 2, TAG_FLOAT);
        if (rc == SQLITE_OK) {
            rc = std::isnan(*f)
                     ? sqlite3_bind_text(upsert_, 3, NAN_TEXT.data(), static_cast<int>(NAN_TEXT.size()), SQLITE_STATIC)
                     : sqlite3_bind_double(upsert_, 3, *f);
        }
    } else if (const std::string* s = std::get_if<std::string>(&value)) {
        rc = sqlite3_bind_int64(upsert_, 2, TAG_STRING);
        if (rc == SQLITE_OK) {
            rc = sqlite3_bind_text64(upsert_, 3, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    } else {
        rc = sqlite3_bind_int64(upsert_, 2, TAG_STRING);
        if (rc == SQLITE_OK) rc = sqlite3_bind_null(upsert_, 3);
    }
    return rc == SQLITE_OK;
}

bool PrefsDatabase::Write(const PrefMap& values, const PrefKeySet& dirty, bool clearAll, std::string& error) {
    if (db_ == nullptr) {
        error = "not open";
        return false;
    }
    if (!Step(begin_, error)) return false;
    bool ok = !clearAll || Step(removeAll_, error);
    for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
        const std::string& key = *it;
        auto found = values.find(key);
        sqlite3_stmt* stmt = found != values.end() ? upsert_ : remove_;
        ok = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
        if (ok && found != values.end()) ok = BindValue(found->second);
        if (!ok) error = ErrorText(sqlite3_errcode(db_));
        ok = ok && Step(stmt, error);
        sqlite3_clear_bindings(stmt);
    }
    ok = ok && Step(commit_, error);
    if (!ok && sqlite3_get_autocommit(db_) == 0) {
        std::string ignored;
        Step(rollback_, ignored);
    }
    return ok;
}

void PrefsDatabase::SetSynchronousFull(bool full) {
    if (db_ == nullptr) return;
    std::string ignored;
    Exec(full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL", ignored);
}

void PrefsDatabase::LimitPages(std::uint32_t maxPages) {
    if (db_ == nullptr) return;
    std::string sql = "PRAGMA max_page_count = " + std::to_string(maxPages == 0 ? 0xfffffffeu : maxPages);
    std::string ignored;
    Exec(sql.c_str(), ignored);
}

std::optional<fs::path> PrefsDatabase::MoveAside(const fs::path& file, std::error_code& ec) {
    const std::string stamp = UtcStamp();
    for (int n = 0; n < 10000; ++n) {
        fs::path target = file;
        target += ".corrupt-" + stamp + (n == 0 ? std::string() : "-" + std::to_string(n));
        bool taken = PathTaken(target);
        for (const char* suffix : COMPANIONS) taken = taken || PathTaken(WithSuffix(target, suffix));
        if (taken) continue;
        fs::rename(file, target, ec);
        if (ec) return std::nullopt;
        // A stale log left beside a fresh database would be replayed into it: all must move.
        for (const char* suffix : COMPANIONS) {
            fs::path companion = WithSuffix(file, suffix);
            if (!PathTaken(companion)) continue;
            fs::rename(companion, WithSuffix(target, suffix), ec);
            if (ec) return std::nullopt;
        }
        return target;
    }
    ec = std::make_error_code(std::errc::file_exists);
    return std::nullopt;
}

}  // namespace engine
