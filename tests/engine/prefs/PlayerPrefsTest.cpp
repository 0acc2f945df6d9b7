/*
 * Exercises the static PlayerPrefs store against a real SQLite file: typed reads, exact round
 * trips, the moment a change reaches the disk, odd rows, a full disk, threads, checkpoints and the
 * lock on the folder. Values go in through the typed setters, stay pending in memory until Save or
 * Close writes them, and are checked from memory, after Reopen, or with StoredText, which reads
 * the disk without the store. Because the store is static, one test's pending changes and settings
 * could reach the next, so each test relies on the fixture's TearDown. Several tests finish by
 * requiring an empty warning list, so an unexpected warning fails them too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "engine/prefs/PrefsDatabase.h"
#include "tests/engine/prefs/PrefsFixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using Prefs = PlayerPrefs;

// One stored value and what each of the four typed reads must give for it. The defaults differ
// from the stored values, so a default that comes back can be told from a real read; that is why
// the stored bool is false while the bool default is true.
struct TypedCase {
    const char* name;
    PrefValue stored;
    std::int32_t asInt;  // each read's result with defaults -1, -1.5f, "dflt", true
    float asFloat;
    std::string asString;
    bool asBool;
};

// The case numbers are the positions of the types inside PrefValue, so the two must change
// together: std::get throws when the index and the type disagree. The null string carries no data
// and falls to the default branch.
void Store(const std::string& key, const PrefValue& v) {
    switch (v.index()) {
        case 0: Prefs::SetBool(key, std::get<bool>(v)); break;
        case 1: Prefs::SetInt(key, std::get<std::int32_t>(v)); break;
        case 2: Prefs::SetFloat(key, std::get<float>(v)); break;
        case 3: Prefs::SetString(key, std::get<std::string>(v)); break;
        default: Prefs::SetNullString(key); break;
    }
}

class PlayerPrefsTest : public PrefsFixture {};

TEST_F(PlayerPrefsTest, EachReadGivesTheDefaultForAnotherStoredType) {
    // No read converts between types: the string "12" read as an int gives -1, not 12. A null
    // string gives the default even to GetString, so only HasKey and GetValue tell it from a key
    // that is absent.
    const std::vector<TypedCase> cases = {
        {"bool", false, -1, -1.5f, "dflt", false},       {"int", 7, 7, -1.5f, "dflt", true},
        {"float", 2.25f, -1, 2.25f, "dflt", true},       {"string", std::string("12"), -1, -1.5f, "12", true},
        {"null", NullString{}, -1, -1.5f, "dflt", true},
    };
    ASSERT_TRUE(Prefs::Open(folder));
    for (const auto& c : cases) Store(c.name, c.stored);
    ASSERT_TRUE(Prefs::Save());
    // Pass 0 reads what the setters left in memory, pass 1 what was loaded from the file. The
    // Reopen at the end also runs after pass 1, so the checks on "missing" see a freshly loaded
    // store.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pass ? " after reopen" : " in memory"));
            EXPECT_TRUE(Prefs::HasKey(c.name));
            EXPECT_EQ(Prefs::GetInt(c.name, -1), c.asInt);
            EXPECT_EQ(Prefs::GetFloat(c.name, -1.5f), c.asFloat);
            EXPECT_EQ(Prefs::GetString(c.name, "dflt"), c.asString);
            EXPECT_EQ(Prefs::GetBool(c.name, true), c.asBool);
            // An assertion rather than an expectation, because the next line dereferences the
            // optional.
            ASSERT_TRUE(Prefs::GetValue(c.name).has_value());
            EXPECT_EQ(Prefs::GetValue(c.name)->index(), c.stored.index());
        }
        Reopen();
    }
    EXPECT_FALSE(Prefs::HasKey("missing"));
    EXPECT_FALSE(Prefs::GetValue("missing").has_value());
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Prefs::GetString("missing"), "");
    EXPECT_FALSE(Prefs::GetBool("missing"));
    EXPECT_TRUE(TakeWarnings().empty());
}

TEST_F(PlayerPrefsTest, ValuesAndKeysSurviveReopenBitForBit) {
    using std::string_literals::operator""s;
    // The s suffix keeps the full length: "a\0b\0"s has four characters, where a plain literal
    // turned into a string would end at the first nul. The same goes for the key with a nul in it,
    // and the empty key is a valid key like the others.
    const std::vector<std::pair<std::string, PrefValue>> cases = {
        {"player_prefs.light", 12},
        {"ABTestSave", "{\"new_adcompare_20250826\":2}"s},
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"float.tenth", 0.1f},
        {"float.negative_zero", -0.0f},
        {"float.infinity", -std::numeric_limits<float>::infinity()},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"string.empty", ""s},
        {"string.null", NullString{}},
        {"string.nul_bytes", "a\0b\0"s},
        {"string.utf8", "在没有同意隐私协议前"s},
        {"string.long", std::string(200000, 'x')},
        {""s, true},
        {"key\0with nul"s, false},
        {"ключ ünïcode", 3},
    };
    ASSERT_TRUE(Prefs::Open(folder));
    for (const auto& [key, value] : cases) Store(key, value);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE("key \"" + key + "\"");
        auto read = Prefs::GetValue(key);
        ASSERT_TRUE(read.has_value());
        // The type must match before the values are compared, since std::get<float> below throws
        // on any other alternative.
        ASSERT_EQ(read->index(), value.index());
        if (const float* f = std::get_if<float>(&value)) {
            const float g = std::get<float>(*read);
            // Comparing bytes tells -0.0f from 0.0f, which == treats as equal. A NaN is never
            // equal to itself and its bits may change on the way through the file, so any NaN is
            // accepted for a NaN.
            EXPECT_TRUE(std::memcmp(f, &g, sizeof g) == 0 || (std::isnan(*f) && std::isnan(g))) << g;
        } else {
            EXPECT_TRUE(*read == value);
        }
    }
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("float.nan")));
    EXPECT_TRUE(TakeWarnings().empty());
}

TEST_F(PlayerPrefsTest, OnlySaveWritesAndDeletesReachTheFile) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetInt("c", 3);
    ASSERT_TRUE(Prefs::Save());

    // From here memory and disk differ: memory has a = 10 and no b, while the file keeps 1 and 2
    // until the second Save.
    Prefs::SetInt("a", 10);
    Prefs::DeleteKey("b");
    EXPECT_EQ(Prefs::GetInt("a"), 10) << "reads see unsaved sets";
    EXPECT_FALSE(Prefs::HasKey("b")) << "reads see unsaved deletes";
    EXPECT_EQ(StoredText("a"), "1") << "a set is not written before Save";
    EXPECT_EQ(StoredText("b"), "2") << "a delete is not written before Save";
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(StoredText("a"), "10");
    EXPECT_EQ(StoredText("b"), "<missing>");

    // The order of the calls has to survive into the save. Key c held 3 and must end as "again",
    // while a stays gone; clearing the table after writing the sets would lose c.
    Prefs::DeleteAll();
    Prefs::SetString("c", "again");
    EXPECT_FALSE(Prefs::HasKey("a"));
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetValue("c"), PrefValue(std::string("again"))) << "set after DeleteAll";

    // Both calls fall into one save, and the later one wins. The row also changes from a string to
    // a bool, so the type has to be replaced along with the value.
    Prefs::DeleteKey("c");
    Prefs::SetBool("c", true);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetValue("c"), PrefValue(true)) << "set after delete, with another type";
    EXPECT_TRUE(Prefs::Save()) << "nothing pending";
}

TEST_F(PlayerPrefsTest, CloseSavesPendingChanges) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("kept", 5);
    // There is no Save in this test, so the 5 can reach the file only through Close.
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_FALSE(Prefs::HasKey("kept")) << "a closed store holds no file data";
    ASSERT_TRUE(Prefs::Open(folder));
    EXPECT_EQ(Prefs::GetInt("kept"), 5);
}

TEST_F(PlayerPrefsTest, StoredValuesOfUnexpectedTypesAreReadAsWhatTheyHold) {
    ASSERT_TRUE(Prefs::Open(folder));
    // Opening the store first creates the prefs table that the raw inserts need. It is closed
    // again before RunSql because an open store holds the lock on the file.
    Prefs::SetInt("fine", 1);
    Prefs::Close();
    RunSql(
        "INSERT INTO prefs VALUES"
        " ('int_as_text', 2, 'seven'),"
        " ('bool_of_seven', 1, 7),"
        " ('wide_int', 2, 8589934592),"
        " ('float_as_int', 3, 4),"
        " ('string_as_real', 4, 2.5),"
        " ('blob', 4, x'00ff41'),"
        " ('int_null', 2, NULL),"
        " ('unknown_tag', 99, 'x'),"
        " ('text_tag', 'int', 5)");
    ASSERT_TRUE(Prefs::Open(folder));
    // The kind of value SQLite holds decides the result, not the type number beside it: text
    // 'seven' under type 2 becomes a string, and integer 7 under type 1 becomes an int.
    EXPECT_EQ(Prefs::GetValue("int_as_text"), PrefValue(std::string("seven")));
    EXPECT_EQ(Prefs::GetInt("int_as_text", -1), -1);
    EXPECT_EQ(Prefs::GetValue("bool_of_seven"), PrefValue(std::int32_t{7}));
    // 8589934592 is 2 to the power 33, too large for 32 bits, so it is kept as its digits in a
    // string instead of being cut down to 0.
    EXPECT_EQ(Prefs::GetValue("wide_int"), PrefValue(std::string("8589934592")));
    EXPECT_EQ(Prefs::GetValue("float_as_int"), PrefValue(std::int32_t{4}));
    EXPECT_EQ(Prefs::GetValue("string_as_real"), PrefValue(2.5f));
    // The literal is split because "\xffA" would be read as one hex escape. The explicit length 3
    // keeps the leading nul byte.
    EXPECT_EQ(Prefs::GetValue("blob"), PrefValue(std::string("\0\xff"
                                                             "A",
                                                             3)));
    EXPECT_EQ(Prefs::GetValue("int_null"), PrefValue(NullString{}));
    EXPECT_EQ(Prefs::GetValue("unknown_tag"), PrefValue(std::string("x")));
    EXPECT_EQ(Prefs::GetValue("text_tag"), PrefValue(std::int32_t{5}));
    EXPECT_EQ(Prefs::GetInt("fine"), 1);

    auto warnings = TakeWarnings();
    // Nine rows were planted; "fine" has a matching type and adds no warning.
    EXPECT_EQ(warnings.size(), 9u) << "one warning per odd row";
    std::string all;
    for (const auto& w : warnings) all += w + "\n";
    EXPECT_NE(all.find("key \"int_as_text\" holds an unexpected value (type 2, stored as text); "
                       "read as string"),
              std::string::npos)
        << all;

    // Saving other keys leaves the odd rows exactly as they were.
    Prefs::SetInt("fine", 2);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    EXPECT_EQ(StoredText("int_as_text"), "seven");
    EXPECT_EQ(StoredText("wide_int"), "8589934592");
    EXPECT_EQ(StoredText("fine"), "2");
}

TEST_F(PlayerPrefsTest, FullDiskFailsTheSaveAndKeepsEveryEarlierValue) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("coins", 100);
    Prefs::SetString("name", "first");
    ASSERT_TRUE(Prefs::Save());
    // Empties the list so that the count after the failed save starts from zero.
    TakeWarnings();

    Prefs::LimitPagesForTests(1);  // clamps to the current size: any growth is SQLITE_FULL
    Prefs::SetInt("coins", 250);
    // 64 KiB cannot fit into the few pages the file already has, so this value is what forces the
    // growth that the limit refuses. Together with the overwrite and the delete around it, it
    // shows that a failed save undoes all three kinds of change.
    Prefs::SetString("big", std::string(64 * 1024, 'b'));
    Prefs::DeleteKey("name");
    EXPECT_FALSE(Prefs::Save());
    auto warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("full"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];

    EXPECT_EQ(Prefs::GetInt("coins"), 250) << "the set value stays readable";
    EXPECT_EQ(Prefs::GetString("big").size(), 64u * 1024);
    EXPECT_FALSE(Prefs::HasKey("name"));
    EXPECT_EQ(StoredText("coins"), "100") << "nothing of the failed save was written";
    EXPECT_EQ(StoredText("name"), "first");
    EXPECT_EQ(StoredText("big"), "<missing>");

    // Still full: the retry fails the same way, then succeeds once there is room.
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(TakeWarnings().size(), 1u);
    // Zero lifts the limit. Nothing is set again before the next Save, so its success proves that
    // the changes from the failed saves were still pending.
    Prefs::LimitPagesForTests(0);
    EXPECT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("coins"), 250);
    EXPECT_EQ(Prefs::GetString("big").size(), 64u * 1024);
    EXPECT_FALSE(Prefs::HasKey("name"));
    EXPECT_TRUE(TakeWarnings().empty());
}

TEST_F(PlayerPrefsTest, FullDiskAtCloseKeepsTheFileAsLastSaved) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("coins", 100);
    ASSERT_TRUE(Prefs::Save());
    Prefs::LimitPagesForTests(1);
    Prefs::SetString("big", std::string(64 * 1024, 'b'));
    Prefs::SetInt("coins", 7);
    // Close returns no result, so the warning is the only sign that its save failed.
    Prefs::Close();
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_EQ(StoredText("coins"), "100");
    EXPECT_EQ(StoredText("big"), "<missing>");
    // The unsaved changes are still pending in this process and go with the next open.
    Prefs::LimitPagesForTests(0);
    // The file says 100 and the pending set says 7. Open must lay the pending changes over the
    // loaded rows, or the newer value would be lost.
    ASSERT_TRUE(Prefs::Open(folder));
    EXPECT_EQ(Prefs::GetInt("coins"), 7);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(StoredText("coins"), "7");
}

TEST_F(PlayerPrefsTest, SavingAClosedStoreFailsWithOneWarningAndKeepsTheValues) {
    // A subscriber that reads the store while the warning is written must not deadlock.
    bool seen = false;
    auto token = Log::Subscribe([&](const LogEntry&) { seen = Prefs::HasKey("early"); });
    Prefs::SetInt("early", 3);
    EXPECT_FALSE(Prefs::Save());
    // The callback writes to a local variable, so it has to be removed before this function
    // returns. This token hides the fixture's own, which TearDown still needs.
    Log::Unsubscribe(token);
    EXPECT_TRUE(seen);
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("early"), 3);

    ASSERT_TRUE(Prefs::Open(folder));
    EXPECT_EQ(Prefs::GetInt("early"), 3) << "a set made before Open is kept";
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("early"), 3);
}

TEST_F(PlayerPrefsTest, ConcurrentSetsAndSavesLoseNothing) {
    ASSERT_TRUE(Prefs::Open(folder));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                // Each thread has its own 20 keys and writes each of them ten times. Key k gets k,
                // k + 20 and so on up to 180 + k; t0.3, for instance, ends at 183.
                Prefs::SetInt("t" + std::to_string(t) + "." + std::to_string(i % 20), i);
                if (i % 10 == 0) Prefs::Save();
            }
        });
    }
    for (auto& th : threads) th.join();
    // The last Save inside a thread comes at i = 190, so the values from 191 on may still be
    // pending here. A failed Save in a thread is not checked there, but its warning would fail the
    // last line of the test.
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    for (int t = 0; t < 4; ++t) {
        for (int k = 0; k < 20; ++k) {
            EXPECT_EQ(Prefs::GetInt("t" + std::to_string(t) + "." + std::to_string(k), -1), 180 + k);
        }
    }
    EXPECT_TRUE(TakeWarnings().empty());
}

TEST_F(PlayerPrefsTest, PowerLossDurabilityStillSavesAndReads) {
    // The setting belongs to the static store and outlasts this test; TearDown puts it back to
    // Process.
    Prefs::SetDurability(Prefs::Durability::PowerLoss);
    ASSERT_TRUE(Prefs::Open(folder));
    EXPECT_EQ(Prefs::GetDurability(), Prefs::Durability::PowerLoss);
    Prefs::SetFloat("volume", 0.5f);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
}

TEST_F(PlayerPrefsTest, TheLogIsCopiedIntoTheFileInTheBackground) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("first", 7);
    ASSERT_TRUE(Prefs::Save());
    // Two pages and more per save: past the checkpoint size well before the last save.
    const std::string filler(6000, 'x');
    // At two pages a save, the loop writes about 100 pages more than CHECKPOINT_PAGES. The number
    // at the end makes each value new, so each Save has something to write.
    for (int i = 0; i < PrefsDatabase::CHECKPOINT_PAGES / 2 + 50; ++i) {
        Prefs::SetString("filler", filler + std::to_string(i));
        ASSERT_TRUE(Prefs::Save());
    }
    // The copying runs in the background, so the file must not be read before it has finished.
    Prefs::WaitForCheckpointsForTests();

    // The database file alone, without its log, already holds the early save.
    const fs::path peek = folder / "peek";
    fs::create_directories(peek);
    // SQLite looks for the log under the database's own name plus "-wal". The copy has none beside
    // it, so only rows already moved into the main file can be found.
    fs::copy_file(file, peek / "alone.sqlite3");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((peek / "alone.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'first'", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 7);
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    // Saves go on after the checkpoint, and a reopen sees the last one.
    Prefs::SetInt("first", 8);
    ASSERT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("first"), 8);
    EXPECT_EQ(Prefs::GetString("filler"), filler + std::to_string(PrefsDatabase::CHECKPOINT_PAGES / 2 + 49));
    EXPECT_TRUE(TakeWarnings().empty());
}

TEST_F(PlayerPrefsTest, ASecondStoreOnTheSameFolderIsRefusedWhileTheFirstIsOpen) {
    ASSERT_TRUE(Prefs::Open(folder));
    Prefs::SetInt("mine", 1);
    ASSERT_TRUE(Prefs::Save());
    // A separate database object in the same process, so the refusal must hold between two
    // connections of one program as well.
    PrefsDatabase second;
    PrefMap rows;
    std::vector<std::string> notes;
    std::string reason;
    EXPECT_EQ(second.Open(file, rows, notes, reason), PrefsDatabase::OpenResult::Failed);
    EXPECT_EQ(reason, "the store is open elsewhere");
    EXPECT_FALSE(second.IsOpen());
    EXPECT_TRUE(Prefs::Save());

    Prefs::Close();
    // The object that was refused can be used again: once Close has released the lock, the same
    // call succeeds and fills rows from the file.
    EXPECT_EQ(second.Open(file, rows, notes, reason), PrefsDatabase::OpenResult::Opened) << reason;
    EXPECT_EQ(rows.at("mine"), PrefValue(1));
}

}  // namespace
}  // namespace engine::testing
