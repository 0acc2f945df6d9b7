#pragma once
// The engine's preference store: typed values by key, read from memory and written to one
// SQLite database ("prefs.sqlite3") in the app's persistent data folder, one committed
// transaction per Save, so a killed process never leaves a torn value.
//
//   PlayerPrefs::Open(persistentDataPath);
//   PlayerPrefs::SetInt("player_prefs.light", 12);
//   PlayerPrefs::Save();
//
// Thread-safe; log lines are written outside the lock.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PrefValue.h"

namespace engine {

class PlayerPrefs {
public:
    enum class Durability {
        Process,    // a saved value survives a killed process (synchronous NORMAL); the default
        PowerLoss,  // also survives power loss (synchronous FULL): an fsync per save
    };

    static constexpr const char* FILE_NAME = "prefs.sqlite3";

    // Opens the store in `folder` (created when missing) and loads every value. A file that
    // is not a readable and writable store of the expected table is renamed to
    // "prefs.sqlite3.corrupt-<stamp>" (its -wal, -shm and -journal alongside) with a warning,
    // and a fresh store starts, into which the changes held in memory are saved at once.
    // Otherwise changes made while closed are kept on top of what is loaded.
    // Returns false, with a warning, when no database could be opened; values then live in
    // memory only and every Save fails.
    static bool Open(const std::filesystem::path& folder);
    // Saves pending changes (a failed save keeps them for the next Open) and closes.
    static void Close();
    static bool IsOpen();

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Typed reads give `defaultValue` when the key is missing or holds another type.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // A null string gives `defaultValue` too.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool GetBool(std::string_view key, bool defaultValue = false);
    // The value as stored, with its type; nothing when the key is missing.
    static std::optional<PrefValue> GetValue(std::string_view key);

    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);
    static void SetNullString(std::string_view key);

    // Writes every change since the last successful save in one transaction. On failure
    // (disk full, I/O, not open) logs one warning and returns false; nothing is written,
    // and the changes stay readable and pending for the next Save.
    static bool Save();

    static void SetDurability(Durability durability);
    static Durability GetDurability();

    // Caps the database at `maxPages` pages (never below its current size) so that a test
    // can really fill it; 0 lifts the cap. Applies to later opens too until lifted.
    static void LimitPagesForTests(std::uint32_t maxPages);
    // Waits until the background checkpoint of the log asked for by earlier saves is done.
    static void WaitForCheckpointsForTests();
};

}  // namespace engine
