/*
 * Puts a damaged, foreign, empty or locked file where the preferences store belongs, then opens
 * the store and looks at what became of the file. A file that cannot serve as the store must be
 * renamed with its companions, its main file unchanged, and replaced by a fresh store that keeps
 * what is saved. A file that is only locked must stay in place, and opening fails. The table tests
 * share one course: build the file, note its bytes, drop old warnings, open, then compare. The
 * store is static, so each case closes it before the folder is wiped for the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "tests/engine/prefs/PrefsFixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using Prefs = PlayerPrefs;

// The helpers are public because the case functions in the tables are free lambdas that get the
// fixture as an argument.
class PlayerPrefsRecoveryTest : public PrefsFixture {
public:
    // A real store of many keys, closed, so the whole database is in the main file.
    void MakeStore(int keys) {
        // Closing is part of the job: callers then read and patch the main file as plain bytes,
        // which would miss rows still in a log.
        ASSERT_TRUE(Prefs::Open(folder));
        for (int i = 0; i < keys; ++i) {
            Prefs::SetString("key." + std::to_string(i), std::string(100, 'v'));
        }
        ASSERT_TRUE(Prefs::Save());
        Prefs::Close();
    }

    // The moved-aside main files, without their companions.
    std::vector<fs::path> AsideFiles() const {
        // Directory order is unspecified, so the result is sorted. The companions share the main
        // file's prefix and are left out by suffix, so the size of the result is the number of
        // stores moved aside.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm") &&
                !name.ends_with("-journal")) {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

// make is called on a removed folder and must leave a file at the store's path; the loops assert
// that before they go on.
struct CorruptCase {
    const char* name;
    std::function<void(PlayerPrefsRecoveryTest&)> make;
};

TEST_F(PlayerPrefsRecoveryTest, AnUnreadableFileIsMovedAsideAndAFreshStoreStarts) {
    // The first four are not readable as whole databases. The last two are sound SQLite files
    // whose tables do not fit the store, and they must be treated alike.
    const std::vector<CorruptCase> cases = {
        {"garbage bytes", [](auto& t) { t.WriteBytes(t.file, std::string(5000, '\x5a') + "not a database"); }},
        {"shorter than a header", [](auto& t) { t.WriteBytes(t.file, "SQLite format"); }},
        {"truncated store",
         [](auto& t) {
             // 300 values of 100 characters fill well over 30000 bytes, so half the file still
             // cuts into real data.
             t.MakeStore(300);
             std::string bytes = t.ReadBytes(t.file);
             t.WriteBytes(t.file, bytes.substr(0, bytes.size() / 2));
         }},
        {"damaged page",
         [](auto& t) {
             t.MakeStore(300);
             std::string bytes = t.ReadBytes(t.file);
             // With SQLite's usual pages of 4096 bytes this overwrites the second page from its
             // ninth byte on, offsets 4104 to 8191, and leaves the file's own header on the first
             // page readable.
             for (std::size_t i = 4096 + 8; i < 4096 * 2; ++i) bytes[i] = '\xee';
             t.WriteBytes(t.file, bytes);
         }},
        {"another program's database", [](auto& t) { t.RunSql("CREATE TABLE scores (player TEXT, points INTEGER)"); }},
        {"prefs table of other columns", [](auto& t) { t.RunSql("CREATE TABLE prefs (key TEXT, value TEXT)"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        c.make(*this);
        ASSERT_TRUE(fs::exists(file));
        const std::string original = ReadBytes(file);
        // Drops whatever building the case has logged, so that the single warning counted below
        // comes from Open.
        TakeWarnings();

        ASSERT_TRUE(Prefs::Open(folder));
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original) << "the unreadable file is kept as it was";
        auto warnings = TakeWarnings();
        ASSERT_EQ(warnings.size(), 1u);
        // The warning has to name both the old path and the new one, so that a user can find the
        // file again.
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];

        EXPECT_FALSE(Prefs::HasKey("key.0"));
        Prefs::SetInt("fresh", 1);
        ASSERT_TRUE(Prefs::Save());
        // Opening a second time shows that the fresh store is accepted as it is: the value is
        // there and no new warning appears.
        Reopen();
        EXPECT_EQ(Prefs::GetInt("fresh"), 1);
        EXPECT_TRUE(TakeWarnings().empty());
        Prefs::Close();
    }
}

// A good store, damaged in ways SQLite does not call corruption: each used to leave every
// start on memory only, every save failing, or a save reported done without its rows.
TEST_F(PlayerPrefsRecoveryTest, ADamagedStoreGoesAsideAndTheFreshOneKeepsItsSaves) {
    // Returns a case that builds a store of 20 keys and changes one byte of it. The captures are
    // copies because the returned function runs long after this call has ended. The offsets used
    // below all lie within SQLite's 100-byte file header.
    auto patchByte = [](std::size_t offset, char value) {
        return [=](PlayerPrefsRecoveryTest& t) {
            t.MakeStore(20);
            std::string bytes = t.ReadBytes(t.file);
            bytes[offset] = value;
            t.WriteBytes(t.file, bytes);
        };
    };
    // The SQL runs on a finished store through a connection of its own, so the file stays a valid
    // database and only its schema is no longer the expected one.
    auto withSql = [](std::string sql) {
        return [=](PlayerPrefsRecoveryTest& t) {
            t.MakeStore(20);
            t.RunSql(sql);
        };
    };
    // SQL that needs a collation the store does not know.
    auto withCollation = [](std::string sql) {
        return [=](PlayerPrefsRecoveryTest& t) {
            t.MakeStore(20);
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(t.file.c_str(), &db), SQLITE_OK);
            // A collation belongs to the connection, not to the file. The SQL works here, but the
            // file then names a collation that the store's own connection does not have.
            sqlite3_create_collation(db, "reverse", SQLITE_UTF8, nullptr,
                                     [](void*, int na, const void* a, int nb, const void* b) {
                                         return -std::memcmp(a, b, std::min(na, nb));
                                     });
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            sqlite3_close(db);
        };
    };
    const std::vector<CorruptCase> cases = {
        {"unsupported schema format (byte 47)", patchByte(47, 9)},
        {"newer write version (byte 18)", patchByte(18, 3)},
        {"newer read version (byte 19)", patchByte(19, 3)},
        {"newer write version beside a live log",
         [](auto& t) {
             t.MakeStore(20);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(t.file.c_str(), &db), SQLITE_OK);
             // The last connection to close normally copies the log into the main file and deletes
             // it. This switch turns that off, so the inserted row stays in the -wal file.
             sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             EXPECT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('logged', 2, 1)", nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
             ASSERT_TRUE(fs::exists(fs::path(t.file) += "-wal"));
             std::string bytes = t.ReadBytes(t.file);
             // Patched only after the insert, as SQLite would not write to a file that announces a
             // newer write version.
             bytes[18] = 3;
             t.WriteBytes(t.file, bytes);
         }},
        {"prefs is a view",
         [](auto& t) { t.RunSql("CREATE VIEW prefs AS SELECT 'key.0' AS key, 4 AS type, 'v' AS value"); }},
        {"a trigger that empties prefs",
         withSql("CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END")},
        {"a trigger on another table",
         withSql("CREATE TABLE other (x); CREATE TRIGGER t AFTER INSERT ON other BEGIN SELECT 1; END")},
        {"a view beside prefs", withSql("CREATE VIEW names AS SELECT key FROM prefs")},
        {"a unique index on the values", withSql("CREATE UNIQUE INDEX once ON prefs (type) WHERE type = 2")},
        {"prefs with a check", withSql("DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                                       "type INTEGER NOT NULL, value CHECK (type <> 2)) WITHOUT ROWID")},
        {"a key of an unknown collation",
         withCollation("DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY COLLATE reverse "
                       "NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                       "INSERT INTO prefs VALUES ('a', 2, 1), ('b', 2, 2)")},
        {"an index of an unknown collation", withCollation("CREATE INDEX byValue ON prefs (value COLLATE reverse)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The files must not be removed under an open store, and the value set further down has to
        // meet a closed one.
        Prefs::Close();
        fs::remove_all(folder);
        c.make(*this);
        ASSERT_TRUE(fs::exists(file));
        const std::string original = ReadBytes(file);
        // Noted before Open, so that a companion is demanded beside the moved file only if the
        // case made one, such as the log kept by the live log case.
        std::vector<std::string> companions;
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            if (fs::exists(fs::path(file) += suffix)) companions.push_back(suffix);
        }
        // Set while closed: memory only, until a store takes it.
        Prefs::SetInt("pending", 7);
        // Anything logged while the case was built or the value was set is dropped, leaving one
        // warning to expect from Open.
        TakeWarnings();

        ASSERT_TRUE(Prefs::Open(folder));
        auto warnings = TakeWarnings();
        // The message is evaluated only when the count is not 1, so a list that is not empty then
        // has a second entry to show.
        ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[1]);
        EXPECT_NE(warnings[0].find("moved it aside"), std::string::npos) << warnings[0];
        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), original) << "the damaged file is kept as it was";
        for (const std::string& suffix : companions) {
            EXPECT_TRUE(fs::exists(fs::path(aside[0]) += suffix)) << suffix << " went aside with it";
        }
        EXPECT_FALSE(Prefs::HasKey("key.0"));
        // No Save has been called since Open, so the value can only have reached the file through
        // Open itself.
        EXPECT_EQ(StoredText("pending"), "7") << "memory went into the fresh store at once";

        Prefs::SetInt("fresh", 1);
        // Uses a key the damaged store also had, with another value, so reading "new" later proves
        // that it comes from the fresh store.
        Prefs::SetString("key.0", "new");
        ASSERT_TRUE(Prefs::Save());
        Prefs::Close();
        // Read from the file after closing, which a store kept in memory only would not pass.
        EXPECT_EQ(StoredText("fresh"), "1") << "a save reported done is on disk";
        ASSERT_TRUE(Prefs::Open(folder));
        EXPECT_EQ(Prefs::GetInt("fresh"), 1);
        EXPECT_EQ(Prefs::GetInt("pending"), 7);
        EXPECT_EQ(Prefs::GetString("key.0"), "new");
        EXPECT_TRUE(TakeWarnings().empty());
        // Still one file aside: the second Open took the fresh store for good and did not move it
        // as well.
        EXPECT_EQ(AsideFiles().size(), 1u);
        // The next case expects key.0 to be absent, so the values of this one are deleted before
        // closing.
        Prefs::DeleteAll();
        Prefs::Close();
    }
}

TEST_F(PlayerPrefsRecoveryTest, CompanionsMoveAlongAndEveryBadFileGetsItsOwnName) {
    WriteBytes(file, "first bad file");
    // The log must go along: SQLite would otherwise find it beside the new main file under the
    // name it looks for.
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
    // Contents are compared in sorted order, since which of the two names sorts first does not
    // matter. Both texts present means the second file did not overwrite the first.
    std::vector<std::string> mains;
    for (const auto& p : AsideFiles()) mains.push_back(ReadBytes(p));
    std::sort(mains.begin(), mains.end());
    EXPECT_EQ(mains, (std::vector<std::string>{"first bad file", "second bad file"}));
}

// An empty main file alone counts as new, as the next test shows. With a log beside it there was
// once a store, so both are kept and a warning is given.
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
    // In a store with a write-ahead log BEGIN EXCLUSIVE alone still lets others read; the
    // exclusive locking mode shuts readers out too, so Open cannot even look at the tables.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    TakeWarnings();
    EXPECT_FALSE(Prefs::Open(folder));
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(TakeWarnings().size(), 1u);
    // A lock says nothing about damage. Moving the file would take the store away from the program
    // that is using it.
    EXPECT_TRUE(AsideFiles().empty());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    // In exclusive locking mode the lock outlasts the transaction, so it is the close that lets
    // the next Open in.
    sqlite3_close(other);

    ASSERT_TRUE(Prefs::Open(folder));
    // key.2 is the last of the three keys, so the original store is back and not a fresh one.
    EXPECT_TRUE(Prefs::HasKey("key.2"));
}

TEST_F(PlayerPrefsRecoveryTest, AFolderThatCannotBeMadeFailsWithoutTouchingAnything) {
    // A regular file stands where the folder should be, so no directory can be made there. Open
    // must report failure with one warning and leave the file's content alone.
    WriteBytes(folder / "plain-file", "x");
    EXPECT_FALSE(Prefs::Open(folder / "plain-file"));
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_EQ(ReadBytes(folder / "plain-file"), "x");
}

}  // namespace
}  // namespace engine::testing
