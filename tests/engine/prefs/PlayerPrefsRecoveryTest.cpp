#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/engine/prefs/PrefsFixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using Prefs = PlayerPrefs;

class PlayerPrefsRecoveryTest : public PrefsFixture {
public:
    // A real store of many keys, closed, so the whole database is in the main file.
    void MakeStore(int keys) {
        ASSERT_TRUE(Prefs::Open(folder));
        for (int i = 0; i < keys; ++i) {
            Prefs::SetString("key." + std::to_string(i), std::string(100, 'v'));
        }
        ASSERT_TRUE(Prefs::Save());
        Prefs::Close();
    }

    // The moved-aside main files, without their companions.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm") && !name.ends_with("-journal")) {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

struct CorruptCase {
    const char* name;
    std::function<void(PlayerPrefsRecoveryTest&)> make;
};

TEST_F(PlayerPrefsRecoveryTest, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    const std::vector<CorruptCase> cases = {
        {"garbage bytes",
         [](auto& t) { t.WriteBytes(t.file, std::string(5000, '\x5a') + "not a database"); }},
        {"shorter than a header", [](auto& t) { t.WriteBytes(t.file, "SQLite format"); }},
        {"truncated store",
         [](auto& t) {
             t.MakeStore(300);
             std::string bytes = t.ReadBytes(t.file);
             t.WriteBytes(t.file, bytes.substr(0, bytes.size() / 2));
         }},
        {"damaged page",
         [](auto& t) {
             t.MakeStore(300);
             std::string bytes = t.ReadBytes(t.file);
             for (std::size_t i = 4096 + 8; i < 4096 * 2; ++i) bytes[i] = '\xee';
             t.WriteBytes(t.file, bytes);
         }},
        {"another program's database",
         [](auto& t) { t.RunSql("CREATE TABLE scores (player TEXT, points INTEGER)"); }},
        {"prefs table of other columns",
         [](auto& t) { t.RunSql("CREATE TABLE prefs (key TEXT, value TEXT)"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        c.make(*this);
        ASSERT_TRUE(fs::exists(file));
        const std::string original = ReadBytes(file);
        TakeWarnings();

        ASSERT_TRUE(Prefs::Open(folder));
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original) << "the unreadable file is kept as it was";
        auto warnings = TakeWarnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];

        EXPECT_FALSE(Prefs::HasKey("key.0"));
        Prefs::SetInt("fresh", 1);
        ASSERT_TRUE(Prefs::Save());
        Reopen();
        EXPECT_EQ(Prefs::GetInt("fresh"), 1);
        EXPECT_TRUE(TakeWarnings().empty());
        Prefs::Close();
    }
}

TEST_F(PlayerPrefsRecoveryTest, CompanionsMoveAlongAndEveryBadFileGetsItsOwnName) {
    WriteBytes(file, "first bad file");
    WriteBytes(fs::path(file) += "-wal", "its log");
    WriteBytes(fs::path(file) += "-shm", "its index");
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::Close();
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_FALSE(fs::exists(fs::path(file) += "-wal")) << "no stale log beside the fresh store";
    EXPECT_EQ(ReadBytes(fs::path(aside[0]) += "-wal"), "its log");
    EXPECT_TRUE(fs::exists(fs::path(aside[0]) += "-shm"));  // only an index: SQLite may rebuild it

    // Within the same second as the first, most likely: the name takes a counter.
    WriteBytes(file, "second bad file");
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::Close();
    std::vector<std::string> mains;
    for (const auto& p : AsideFiles()) mains.push_back(ReadBytes(p));
    std::sort(mains.begin(), mains.end());
    EXPECT_EQ(mains, (std::vector<std::string>{"first bad file", "second bad file"}));
}

TEST_F(PlayerPrefsRecoveryTest, AnEmptyFileBesideALogGoesAsideWithIt) {
    WriteBytes(file, "");
    WriteBytes(fs::path(file) += "-wal", "frames of a lost store");
    ASSERT_TRUE(Prefs::Open(folder));
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(fs::path(aside[0]) += "-wal"), "frames of a lost store");
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

TEST_F(PlayerPrefsRecoveryTest, AnEmptyFileIsAFreshStore) {
    WriteBytes(file, "");
    ASSERT_TRUE(Prefs::Open(folder));
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(TakeWarnings().empty());
}

TEST_F(PlayerPrefsRecoveryTest, AStoreLockedByAnotherProgramIsLeftAlone) {
    MakeStore(3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    TakeWarnings();
    EXPECT_FALSE(Prefs::Open(folder));
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_TRUE(AsideFiles().empty());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_TRUE(Prefs::Open(folder));
    EXPECT_TRUE(Prefs::HasKey("key.2"));
}

TEST_F(PlayerPrefsRecoveryTest, AFolderThatCannotBeMadeFailsWithoutTouchingAnything) {
    WriteBytes(folder / "plain-file", "x");
    EXPECT_FALSE(Prefs::Open(folder / "plain-file"));
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_EQ(ReadBytes(folder / "plain-file"), "x");
}

}  // namespace
}  // namespace engine::testing
