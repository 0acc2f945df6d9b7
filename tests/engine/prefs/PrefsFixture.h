/*
 * Keeps tests of the static PlayerPrefs store apart and gives them a view of the disk that goes
 * around it. SetUp chooses the paths and starts collecting warnings but leaves the store closed,
 * so a test calls Open itself. RunSql and StoredText talk to SQLite directly, while Reopen sends
 * values through the file and back. TearDown resets the store before it deletes the folder.
 */
#pragma once
// A fresh, closed preference store in its own temporary folder, with the warnings it logs.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine::testing {

class PrefsFixture : public ::testing::Test {
public:
    void SetUp() override {
        // The process id separates test programs running at once, and the counter separates
        // repeated runs of one test in the same program.
        static std::atomic<int> serial{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            // Parameterised tests have slashes in their names, which would otherwise turn into
            // subfolders.
            if (c == '/') c = '_';
        }
        folder = std::filesystem::temp_directory_path() /
                 ("prefs-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + "-" + name);
        std::filesystem::remove_all(folder);
        file = folder / PlayerPrefs::FILE_NAME;
        token = Log::Subscribe([this](const LogEntry& e) {
            if (e.type != LogType::Warning) return;
            std::lock_guard lock(mutex);
            warnings.push_back(e.message);
        });
    }

    void TearDown() override {
        // The limit goes first so that Close can write what a full-disk test left pending;
        // otherwise those changes would stay in the static store and show up in the next test.
        PlayerPrefs::LimitPagesForTests(0);
        PlayerPrefs::Close();
        PlayerPrefs::SetDurability(PlayerPrefs::Durability::Process);
        // The callback holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        Log::Unsubscribe(token);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::vector<std::string> TakeWarnings() {
        std::lock_guard lock(mutex);
        return std::exchange(warnings, {});
    }

    void Reopen() {
        PlayerPrefs::Close();
        // A failed assertion leaves only this helper; the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(PlayerPrefs::Open(folder));
    }

    // Raw SQL on the closed store's file, to plant rows or read what really is on disk.
    void RunSql(const std::string& sql) {
        std::filesystem::create_directories(folder);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << msg;
    }

    // The value column of `key` as text in what a crash right now would leave on disk (a copy
    // of the file and its log, since an open store holds the lock); "<missing>" when absent.
    std::string StoredText(const std::string& key) {
        namespace fs = std::filesystem;
        const fs::path peek = folder / "peek";
        // copy_file throws when its target exists, so an earlier copy has to go first.
        fs::remove_all(peek);
        fs::create_directories(peek);
        const fs::path copy = peek / PlayerPrefs::FILE_NAME;
        fs::copy_file(file, copy);
        // Saves that are not yet checkpointed exist only in the log. Without it they would look
        // unwritten, and SQLite finds the copy only if its name matches the copied database.
        if (fs::exists(fs::path(file) += "-wal")) {
            fs::copy_file(fs::path(file) += "-wal", fs::path(copy) += "-wal");
        }
        sqlite3* db = nullptr;
        std::string result = "<missing>";
        if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                if (sqlite3_step(stmt) == SQLITE_ROW) {
                    const unsigned char* t = sqlite3_column_text(stmt, 0);
                    // SQLite turns numbers into text here, so an int 10 comes back as "10". A null
                    // pointer means the row exists but holds NULL.
                    result = t ? reinterpret_cast<const char*>(t) : "<null>";
                }
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        fs::remove_all(peek);
        return result;
    }

    // A file that cannot be opened gives an empty string, not an error.
    static std::string ReadBytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::filesystem::path folder;
    std::filesystem::path file;

private:
    std::uint64_t token = 0;
    // Guards warnings, since a message may be logged from a thread other than the test's.
    std::mutex mutex;
    std::vector<std::string> warnings;
};

}  // namespace engine::testing
