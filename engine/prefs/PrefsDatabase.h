#pragma once
// The SQLite side of the preference store: checks and loads the file, writes one
// transaction per save through statements prepared once, and leaves the log's checkpoints
// to a worker thread. Not thread-safe; PlayerPrefs holds the lock.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/prefs/PrefValue.h"
#include "engine/prefs/PrefsCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Lets the maps be searched by string_view without building a std::string per call.
struct PrefKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using PrefMap = std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>>;
using PrefKeySet = std::unordered_set<std::string, PrefKeyHash, std::equal_to<>>;

class PrefsDatabase {
public:
    enum class OpenResult {
        Opened,
        Unreadable,  // not a database, damaged, or not our table: the file should go aside
        Failed,      // could not get at it right now (locked, no folder, I/O): leave it be
    };

    PrefsDatabase() = default;
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;
    ~PrefsDatabase();

    // Opens `file` (creating it when missing), checks it and loads every row into `rows`.
    // A row whose value does not match its type tag is loaded as what it holds and adds a
    // line to `warnings`. On failure `reason` says why and the database is closed.
    OpenResult Open(const std::filesystem::path& file, PrefMap& rows, std::vector<std::string>& warnings,
                    std::string& reason);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }

    // Writes the dirty keys (absent from `values` means deleted), after removing every
    // row when `clearAll`, in one transaction; rolled back whole on any error.
    bool Write(const PrefMap& values, const PrefKeySet& dirty, bool clearAll, std::string& error);

    void SetSynchronousFull(bool full);
    // 0 lifts the cap; SQLite never sets it below the current size.
    void LimitPages(std::uint32_t maxPages);

    // Renames `file` and its -wal, -shm and -journal companions to
    // "<file>.corrupt-<yyyyMMddTHHmmss>[-n]" (+ the same suffixes). Returns the new name of
    // the main file, or nothing (with `ec`) when the main file or a companion would not move.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::error_code& ec);

    // The log size, in pages, at which a save asks the worker for a checkpoint.
    static constexpr int CHECKPOINT_PAGES = 1000;
    // Waits until the worker has no checkpoint asked for or running (tests).
    void WaitForCheckpoints() { checkpointer_.WaitIdle(); }

private:
    bool Exec(const char* sql, std::string& error);
    bool Prepare(const char* sql, sqlite3_stmt** stmt, std::string& error);
    bool Step(sqlite3_stmt* stmt, std::string& error);
    bool BindValue(const PrefValue& value);
    std::string ErrorText(int rc) const;
    void FinalizeAll();
    OpenResult CheckAndLoad(PrefMap& rows, std::vector<std::string>& warnings, std::string& reason);
    bool LockFolder(std::string& reason);
    void StartCheckpoints();
    static int OnLogCommit(void* self, sqlite3* db, const char* name, int pages);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    int folderLock_ = -1;  // flock on the folder: one open store per folder at a time
    bool walMode_ = false;
    PrefsCheckpointer checkpointer_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
};

}  // namespace engine
