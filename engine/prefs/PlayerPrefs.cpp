/*
 * Holds typed preferences in one map behind one mutex and mirrors them to the database. Reads look
 * only at the map; setters and deletes change it and note the key as dirty, and a save hands both
 * to the database as one transaction. Opening lays the pending changes over the loaded rows, so
 * changes made earlier still count. While the store is closed, every key in the map is also dirty.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <cstring>
#include <iterator>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsDatabase.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct State {
    std::mutex mutex;
    PrefsDatabase db;
    PrefMap values;         // what every read sees: stored rows with pending changes applied
    PrefKeySet dirty;       // keys changed since the last save; absent from `values` = deleted
    // The save empties the table first, then applies `dirty`, which by then holds only later
    // changes.
    bool clearAll = false;  // DeleteAll since the last save
    PlayerPrefs::Durability durability = PlayerPrefs::Durability::Process;
    // Kept here, like `durability`, because each new connection must be told again; 0 means no
    // cap.
    std::uint32_t pageLimit = 0;
};

State& S() {
    // Built on first use. Its destruction saves nothing, so pending changes need a Save or Close
    // before exit.
    static State state;
    return state;
}

// Log lines are collected under the lock and written after it, so a log subscriber may
// use the store.
using Warnings = std::vector<std::string>;

void Emit(Warnings& warnings) {
    for (auto& w : warnings) Log::Warning(std::move(w));
}

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// Bitwise for floats, so that -0 over 0 or a NaN is still written.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // A change of type alone counts as a change: int 1 over float 1 is written.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

// A pending DeleteAll counts as one change: DeleteAll and then two new keys give 3.
std::size_t PendingCount(const State& s) { return s.dirty.size() + (s.clearAll ? 1 : 0); }

bool SaveLocked(State& s, Warnings& warnings) {
    // With nothing pending a save succeeds even while the store is closed. The caller holds the
    // mutex.
    if (s.dirty.empty() && !s.clearAll) return true;
    if (!s.db.IsOpen()) {
        warnings.push_back("PlayerPrefs: save failed, the store is not open; " + std::to_string(PendingCount(s)) +
                           " changes kept in memory");
        return false;
    }
    std::string error;
    if (!s.db.Write(s.values, s.dirty, s.clearAll, error)) {
        warnings.push_back("PlayerPrefs: save to " + Quoted(s.db.File()) + " failed (" + error +
                           "); nothing was written, " + std::to_string(PendingCount(s)) +
                           " changes kept for the next save");
        return false;
    }
    // Reached only after the commit; a failed write returns earlier with both marks intact, so the
    // next save repeats the same changes.
    s.dirty.clear();
    s.clearAll = false;
    return true;
}

// Keeps only pending changes in memory: reads after Close see no stale file data.
void CloseLocked(State& s, Warnings& warnings) {
    if (!s.db.IsOpen()) return;
    // The result needs no check: success leaves `dirty` empty and the loop below drops every
    // value, while failure leaves the unsaved keys to survive it.
    SaveLocked(s, warnings);
    s.db.Close();
    for (auto it = s.values.begin(); it != s.values.end();) {
        it = s.dirty.contains(it->first) ? std::next(it) : s.values.erase(it);
    }
}

void Put(std::string_view key, PrefValue value) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // Storing an equal value adds no work for the next save. A key changed from 5 to 6 and
        // back to 5 stays dirty and is written once.
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
    if (!s.dirty.contains(key)) s.dirty.emplace(key);
}

template <class T>
T GetTyped(std::string_view key, T defaultValue) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    // No conversion between types: GetFloat on a key stored as int 3 gives the default.
    const T* v = std::get_if<T>(&it->second);
    return v != nullptr ? *v : defaultValue;
}

}  // namespace

bool PlayerPrefs::Open(const fs::path& folder) {
    State& s = S();
    Warnings warnings;
    bool opened = false;
    {
        std::lock_guard lock(s.mutex);
        // The previous store is saved and closed first; what it failed to save is carried into the
        // new one.
        CloseLocked(s, warnings);
        const fs::path file = folder / FILE_NAME;
        std::error_code ec;
        fs::create_directories(folder, ec);
        PrefMap loaded;
        std::string reason;
        auto result = PrefsDatabase::OpenResult::Failed;
        bool movedAside = false;
        if (ec) {
            reason = "cannot create the folder: " + ec.message();
        } else {
            result = s.db.Open(file, loaded, warnings, reason);
        }
        if (result == PrefsDatabase::OpenResult::Unreadable) {
            // An unreadable result comes with the connection already closed, so the file can be
            // renamed. The second open below is the last try: if it fails too, the store stays in
            // memory.
            auto aside = PrefsDatabase::MoveAside(file, ec);
            if (aside) {
                warnings.push_back("PlayerPrefs: " + Quoted(file) + " could not be read (" + reason +
                                   "); moved it aside to " + Quoted(*aside) + " and started a fresh store");
                loaded.clear();
                movedAside = true;
                result = s.db.Open(file, loaded, warnings, reason);
            } else {
                reason += "; could not move it aside: " + ec.message();
                result = PrefsDatabase::OpenResult::Failed;
            }
        }
        if (result == PrefsDatabase::OpenResult::Opened) {
            s.db.SetSynchronousFull(s.durability == Durability::PowerLoss);
            if (s.pageLimit != 0) s.db.LimitPages(s.pageLimit);
            // `clearAll` stays set, so the rows hidden here are deleted from the file by the next
            // save.
            if (s.clearAll) loaded.clear();
            // With a=1 and b=2 in the file, a pending a=5 and a deleted b, memory ends up with a=5
            // alone. Both keys stay dirty until a save.
            for (const std::string& key : s.dirty) {
                auto pending = s.values.find(key);
                if (pending != s.values.end()) {
                    loaded.insert_or_assign(key, pending->second);
                } else {
                    loaded.erase(key);
                }
            }
            s.values = std::move(loaded);
            opened = true;
            // What memory holds goes into the fresh store at once, not at some later save.
            if (movedAside) SaveLocked(s, warnings);
        } else {
            warnings.push_back("PlayerPrefs: could not open " + Quoted(file) + " (" + reason +
                               "); values are kept in memory only");
        }
    }
    Emit(warnings);
    return opened;
}

void PlayerPrefs::Close() {
    State& s = S();
    Warnings warnings;
    {
        std::lock_guard lock(s.mutex);
        CloseLocked(s, warnings);
    }
    Emit(warnings);
}

bool PlayerPrefs::IsOpen() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.db.IsOpen();
}

bool PlayerPrefs::HasKey(std::string_view key) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.values.contains(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    // Dirty but absent from `values` makes the save delete the row; for a key never saved that
    // delete matches nothing.
    if (!s.dirty.contains(key)) s.dirty.emplace(key);
}

void PlayerPrefs::DeleteAll() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    // Earlier changes are moot once the whole table goes: set a, DeleteAll, set b saves only b.
    s.dirty.clear();
    s.clearAll = true;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return GetTyped<std::int32_t>(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return GetTyped<float>(key, defaultValue); }

bool PlayerPrefs::GetBool(std::string_view key, bool defaultValue) { return GetTyped<bool>(key, defaultValue); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    // A NullString is another alternative of the variant, so it ends in the default as well. The
    // text is copied while the lock is held.
    const std::string* v = it != s.values.end() ? std::get_if<std::string>(&it->second) : nullptr;
    return v != nullptr ? *v : std::string(defaultValue);
}

std::optional<PrefValue> PlayerPrefs::GetValue(std::string_view key) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    return it->second;
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Put(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
void PlayerPrefs::SetBool(std::string_view key, bool value) { Put(key, value); }
void PlayerPrefs::SetNullString(std::string_view key) { Put(key, NullString{}); }

bool PlayerPrefs::Save() {
    State& s = S();
    Warnings warnings;
    bool ok;
    {
        std::lock_guard lock(s.mutex);
        ok = SaveLocked(s, warnings);
    }
    Emit(warnings);
    return ok;
}

void PlayerPrefs::SetDurability(Durability durability) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.durability = durability;
    // Does nothing while closed; Open then applies the remembered setting.
    s.db.SetSynchronousFull(durability == Durability::PowerLoss);
}

PlayerPrefs::Durability PlayerPrefs::GetDurability() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.durability;
}

void PlayerPrefs::LimitPagesForTests(std::uint32_t maxPages) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.pageLimit = maxPages;
    s.db.LimitPages(maxPages);
}

void PlayerPrefs::WaitForCheckpointsForTests() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The mutex stays held during the wait, so other store calls block until the checkpoint is
    // done.
    s.db.WaitForCheckpoints();
}

}  // namespace engine
