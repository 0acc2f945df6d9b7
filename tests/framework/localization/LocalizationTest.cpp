/*
 * Tests the text dictionary and the asynchronous reads that fill it. ReadData queues a file, later
 * frames load it and pass its text to the helper, and the outcome comes back as a success or
 * failure event that the fixture records. The tests check which text wins for a key, the order of
 * the answers, and what a world reset discards.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "framework/event/EventPool.h"
#include "framework/localization/LoadDictionaryEventArgs.h"
#include "framework/localization/Localization.h"
#include "tests/support/WorldTest.h"

namespace framework {
namespace {

// Each file holds "key=value" or one of the words below.
class LineHelper : public ILocalizationHelper {
public:
    // Gives a file three possible outcomes: an exception, a refusal, or one entry added. The
    // result of AddRawString is ignored, so a file whose key already exists still counts as read.
    bool ParseData(const std::string& text, const std::any&) override {
        if (text == "throw") throw std::runtime_error("broken");
        if (text == "refuse") return false;
        const auto eq = text.find('=');
        Localization::AddRawString(text.substr(0, eq), text.substr(eq + 1));
        return true;
    }
};

class LocalizationTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Makes relative names such as Assets/a.txt resolve to the files that Write creates.
        engine::AssetDatabase::SetRoot(DataDir());
        // Registered by address; the helper is a fixture member, so it lives as long as the test
        // body runs.
        Localization::SetLocalizationHelper(&helper);
        EventPool::Subscribe(EventId<LoadDictionarySuccessEventArgs>(), [this](const void*, const GameEventArgs& e) {
            answers.push_back("ok " + static_cast<const LoadDictionarySuccessEventArgs&>(e).dictionaryAssetName);
        });
        EventPool::Subscribe(EventId<LoadDictionaryFailureEventArgs>(), [this](const void*, const GameEventArgs& e) {
            answers.push_back("fail " + static_cast<const LoadDictionaryFailureEventArgs&>(e).dictionaryAssetName);
        });
    }
    // The stream is a temporary that closes when its statement ends, so the file is complete
    // before a read can be requested.
    void Write(const std::string& name, const std::string& text) {
        const auto path = DataDir() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    LineHelper helper;
    std::vector<std::string> answers;
};

// The second AddRawString returns false and changes nothing. A missing key yields a visible marker
// followed by the key, and arguments passed along with it are ignored.
TEST_F(LocalizationTest, DictionaryKeepsTheFirstTextAndNamesMissingKeys) {
    EXPECT_TRUE(Localization::AddRawString("A", "first {0} and {1}"));
    EXPECT_FALSE(Localization::AddRawString("A", "second"));
    EXPECT_TRUE(Localization::HasRawString("A"));
    EXPECT_EQ(Localization::GetRawString("A"), "first {0} and {1}");
    // More placeholders than arguments: the missing one stays as written.
    EXPECT_EQ(Localization::GetString("A", 5), "first 5 and {1}");
    EXPECT_EQ(Localization::GetString("A", 5, "x"), "first 5 and x");
    EXPECT_EQ(Localization::GetRawString("B"), "<NoKey>B");
    EXPECT_EQ(Localization::GetString("B", 1), "<NoKey>B");

    Localization::RemoveAllRawStrings();
    EXPECT_FALSE(Localization::HasRawString("A"));
    EXPECT_EQ(Localization::DictionaryCount(), 0u);
}

TEST_F(LocalizationTest, ReadsAnswerInRequestOrderWhateverTheirPriority) {
    Write("Assets/a.txt", "K=from a");
    Write("Assets/b.txt", "K=from b");
    Write("Assets/throw.txt", "throw");
    Write("Assets/refuse.txt", "refuse");
    // Files a and b both set K, and the first text stays. "from a" therefore proves that the
    // helper also saw the files in request order, although b has the highest priority.
    Localization::ReadData("Assets/a.txt", 0);
    Localization::ReadData("Assets/missing.txt", 50);
    Localization::ReadData("Assets/throw.txt", 10);
    Localization::ReadData("Assets/refuse.txt", 0);
    Localization::ReadData("Assets/b.txt", 100);  // loaded first, answered last
    EXPECT_EQ(Localization::PendingReadCount(), 5u);

    Frames(3);
    EXPECT_EQ(Localization::PendingReadCount(), 0u);
    EXPECT_EQ(Localization::GetRawString("K"), "from a");
    // A missing file, an exception and a refusal all end as failures, and none of them holds up
    // the answers behind it.
    EXPECT_EQ(answers, (std::vector<std::string>{"ok Assets/a.txt", "fail Assets/missing.txt", "fail Assets/throw.txt",
                                                 "fail Assets/refuse.txt", "ok Assets/b.txt"}));
    EXPECT_TRUE(log.Contains("broken"));
}

TEST_F(LocalizationTest, AResetDropsUnansweredReads) {
    Write("Assets/a.txt", "K=v");
    Localization::ReadData("Assets/a.txt");
    // No frame runs between the request and the reset, so the read is certainly unanswered. The
    // reset also drops the fixture's event subscriptions, which is why the checks look at the
    // pending count and the dictionary instead of the recorded answers.
    engine::Engine::ResetWorld();
    // Gives a read that had survived the reset time to finish and add its key.
    Frames(2);
    EXPECT_EQ(Localization::PendingReadCount(), 0u);
    EXPECT_FALSE(Localization::HasRawString("K"));
}

}  // namespace
}  // namespace framework
