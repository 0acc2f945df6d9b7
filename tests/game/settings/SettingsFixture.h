#pragma once
// A fresh settings world per test: a simulated phone, an empty setting store in the test's
// data folder, the clock pinned to a known local instant, and the change events seen.
#include <sqlite3.h>

#include <any>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/util/Clock.h"
#include "engine/util/Format.h"
#include "engine/util/TimeZone.h"
#include "framework/event/EventPool.h"
#include "framework/setting/Setting.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeBase.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeChangeEvent.h"
#include "tests/support/PhoneTest.h"

namespace settings_test {

// What a listener copies out of one change event.
struct SeenEvent {
    const void* sender;
    std::string key;
    const std::type_info* type;
    std::any oldValue;
    std::any value;
};

class SettingsTest : public testing_support::PhoneTest {
protected:
    // 2024-03-05 10:30:00 local time, at UTC+8, and that day's local midnight.
    static constexpr std::int64_t START_UTC_MS = 1709605800000;
    static constexpr std::int64_t START_DAY_MS = START_UTC_MS - (10 * 3600 + 30 * 60) * 1000;
    static constexpr int ZONE_MINUTES = 8 * 60;

    void SetUp() override {
        PhoneTest::SetUp();
        utcMs = START_UTC_MS;
        engine::Clock::SetForTests([this] { return utcMs; });
        engine::TimeZone::SetLocalForTests(engine::TimeZone::Fixed(ZONE_MINUTES));
        storeDir = DataDir();
        ASSERT_TRUE(engine::PlayerPrefs::Open(storeDir));
        // Another suite's leftovers written while no store was open must not leak in.
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::Save();
        Listen();
    }

    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::Clock::Reset();
        engine::TimeZone::ResetLocalForTests();
        PhoneTest::TearDown();
    }

    // The next launch: everything saved stays, the tables are built again from the store.
    void Relaunch() {
        engine::PlayerPrefs::Close();
        RebuildWorld();
        ASSERT_TRUE(engine::PlayerPrefs::Open(storeDir));
        Listen();
    }

    // The process killed now: only what was saved is there at the next launch.
    void CrashAndRelaunch() {
        const auto snapshot = DataDir() / ("crash" + std::to_string(crashes++));
        CopyStore(snapshot);
        engine::PlayerPrefs::Close();
        RebuildWorld();
        storeDir = snapshot;
        ASSERT_TRUE(engine::PlayerPrefs::Open(storeDir));
        Listen();
    }

    // The value column of `key` in what a crash right now would leave on disk.
    std::optional<std::string> OnDisk(const std::string& key) {
        const auto peek = DataDir() / "peek";
        std::filesystem::remove_all(peek);
        CopyStore(peek);
        std::optional<std::string> result;
        sqlite3* db = nullptr;
        const auto path = (peek / engine::PlayerPrefs::FILE_NAME).string();
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(stmt) == SQLITE_ROW) {
                    const unsigned char* text = sqlite3_column_text(stmt, 0);
                    result = text ? reinterpret_cast<const char*>(text) : "<null>";
                }
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        std::filesystem::remove_all(peek);
        return result;
    }

    // Delivers the queued events and hands back what the listener saw since the last call.
    std::vector<SeenEvent> Deliver() {
        Frames(1);
        return std::exchange(seen, {});
    }

    // The store's entry as text ("True", "12", "0.5", the text, "<null>", "<missing>").
    static std::string Stored(const std::string& key) {
        using framework::Setting;
        switch (Setting::GetStoredType(key)) {
            case framework::SettingType::None: return "<missing>";
            case framework::SettingType::Bool: return Setting::GetBool(key) ? "True" : "False";
            case framework::SettingType::Int: return std::to_string(Setting::GetInt(key));
            case framework::SettingType::Float: return engine::ToDisplayString(Setting::GetFloat(key));
            case framework::SettingType::String: return Setting::GetString(key);
            case framework::SettingType::Null: return "<null>";
        }
        return "?";
    }

    std::int64_t utcMs = START_UTC_MS;
    std::vector<SeenEvent> seen;

private:
    // The database and its log as they are (an open store holds the file's lock).
    void CopyStore(const std::filesystem::path& to) const {
        std::filesystem::create_directories(to);
        for (const char* suffix : {"", "-wal"}) {
            const auto file = storeDir / (std::string(engine::PlayerPrefs::FILE_NAME) + suffix);
            if (std::filesystem::exists(file)) std::filesystem::copy_file(file, to / file.filename());
        }
    }

    void RebuildWorld() {
        engine::Engine::ResetWorld();
        engine::Application::SetPersistentDataPath(DataDir());
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    }

    void Listen() {
        using Tallmoor::SettingNodeChangeEvent;
        framework::EventPool::Subscribe(
            Tallmoor::EventArgs<SettingNodeChangeEvent<>>::EVENT_ID,
            [this](const void* sender, const framework::GameEventArgs& e) {
                const auto& change = static_cast<const SettingNodeChangeEvent<>&>(e);
                seen.push_back({sender, change.Key, &change.ValueType(), change.GetOldValue(), change.GetValue()});
            });
    }

    std::filesystem::path storeDir;
    int crashes = 0;
};

}  // namespace settings_test
