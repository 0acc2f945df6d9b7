// The online configuration applied to the setting nodes: the per-type readings, the key
// ending rule, invariant numbers, and texts that are not a configuration.
#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/Phone.h"
#include "game/Scripts/Settings/ProjectSettings/ProjectSetting.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeBool.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeFloat.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeInt.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeLong.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeObj.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeString.h"
#include "game/Scripts/SingleManager/RemoteConfigManager.h"
#include "tests/game/settings/SettingsFixture.h"

namespace settings_test {
namespace {

using Tallmoor::ProjectSetting;
using Tallmoor::RemoteConfigManager;
using Tallmoor::SettingNodeBool;
using Tallmoor::SettingNodeFloat;
using Tallmoor::SettingNodeInt;
using Tallmoor::SettingNodeLong;
using Tallmoor::SettingNodeObj;
using Tallmoor::SettingNodeString;

// Feeds a configuration text to the manager through the scripted phone and looks at the outcome in
// the setting nodes, the store and the log. Load() clears the log first, so Warnings() afterwards
// holds just what the latest load wrote.
class RemoteConfigManagerTest : public SettingsTest {
protected:
    // Serves `config` as the online parameter and applies it; true when the completion ran.
    bool Load(const std::string& config) {
        device::Phone::Edit([&](device::PhoneScript& s) { s.sdk.onlineParams["adConfiguration"] = config; });
        log.Clear();
        bool completed = false;
        // The lambda writes to a local by reference, so the completion has to run before
        // LoadDataAsync returns. A completion that came later would be reported as false here and
        // would write to a dead variable.
        RemoteConfigManager::Inst()->LoadDataAsync([&] { completed = true; });
        return completed;
    }

    std::vector<std::string> Warnings() const { return log.Messages(engine::LogType::Warning); }
};

// One node of each value type.
struct TypedNodes {
    // The first two arguments join with a dot into the full key, so this node is stored as
    // "t.text". The third is the default that tests expect back while no override has been
    // accepted.
    SettingNodeString text{"t", "text", "old"};
    SettingNodeBool flag{"t", "flag", true};
    SettingNodeInt count{"t", "count", 7};
    SettingNodeFloat ratio{"t", "ratio", 0.25f};
    SettingNodeLong stamp{"t", "stamp", 1};
    SettingNodeObj<std::vector<std::int32_t>> list{"t", "list", {1}};
};

// The rows run in order against the same nodes, so a rejected row expects what the last accepted
// row for that key left behind. For example, "-2147483648" is accepted for count, and the
// following "2147483648" is one past the int maximum, so the stored entry stays "-2147483648".
// Moving or removing an accepted row changes what later rows must expect.
TEST_F(RemoteConfigManagerTest, EachValueTypeTakesItsInvariantReadingOrWarnsAndKeepsItsValue) {
    TypedNodes nodes;
    struct Case {
        const char* key;
        const char* value;
        const char* stored;   // the store's entry afterwards
        const char* warning;  // the warning's head, or "" for none
    };
    // Accepted values are stored in normalized form, not as received: " TRUE " becomes "True",
    // "+3" becomes "3" and "2.5E-1" becomes "0.25". Text is the exception and keeps its blanks.
    // The last two rows are refused for other reasons than a bad number: a list node has no
    // reading from text, and an empty value gets the missing-node warning although the count node
    // exists.
    const std::vector<Case> cases{
        {"text", "hello", "hello", ""},
        {"text", " 12 ", " 12 ", ""},
        {"flag", "False", "False", ""},
        {"flag", " TRUE ", "True", ""},
        {"flag", "no", "True", "远程配置-bool转换失败-未配置: "},
        {"flag", "1", "True", "远程配置-bool转换失败-未配置: "},
        {"count", "20", "20", ""},
        {"count", " -7\t", "-7", ""},
        {"count", "+3", "3", ""},
        {"count", "-2147483648", "-2147483648", ""},
        {"count", "2147483648", "-2147483648", "远程配置-int转换失败-未配置: "},
        {"count", "1,000", "-2147483648", "远程配置-int转换失败-未配置: "},
        {"count", "1.5", "-2147483648", "远程配置-int转换失败-未配置: "},
        {"count", "+-1", "-2147483648", "远程配置-int转换失败-未配置: "},
        {"count", "0x10", "-2147483648", "远程配置-int转换失败-未配置: "},
        {"ratio", "0.5", "0.5", ""},
        {"ratio", "-.5", "-0.5", ""},
        {"ratio", "5.", "5", ""},
        {"ratio", "1,234.5", "1234.5", ""},
        {"ratio", "2.5E-1", "0.25", ""},
        {"ratio", "0,5", "5", ""},  // "," groups digits in the invariant culture
        {"ratio", ",5", "5", "远程配置-float转换失败-未配置: "},
        {"ratio", "1.2.3", "5", "远程配置-float转换失败-未配置: "},
        {"ratio", "1e", "5", "远程配置-float转换失败-未配置: "},
        {"ratio", "1e39", "5", "远程配置-float转换失败-未配置: "},
        {"ratio", "NaN", "5", "远程配置-float转换失败-未配置: "},
        {"ratio", "Infinity", "5", "远程配置-float转换失败-未配置: "},
        {"stamp", "9007199254740993", "9007199254740993", ""},
        {"stamp", "-9223372036854775808", "-9223372036854775808", ""},
        {"stamp", "9223372036854775808", "-9223372036854775808", "远程配置-long转换失败-未配置: "},
        {"stamp", "12.0", "-9223372036854775808", "远程配置-long转换失败-未配置: "},
        {"list", "[2]", R"({"value":[1]})", "远程配置-未知类型: "},
        {"count", "", "-2147483648", "远程配置-不存在节点: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = '" + c.value + "'");
        const std::string member = std::string(c.key);
        // The value goes in as a JSON string even for numbers and flags, because members of other
        // JSON types are skipped before any reading is tried.
        const std::string config = engine::Json({{member, c.value}}).dump();
        EXPECT_TRUE(Load(config)) << "the completion runs after the members";
        EXPECT_EQ(Stored("t." + member), c.stored);
        if (*c.warning) {
            // Comparing the whole vector also proves that a rejected value gives exactly one
            // warning. The message quotes the raw text, blanks included, not a trimmed form.
            EXPECT_EQ(Warnings(), std::vector<std::string>{std::string(c.warning) + c.key + " : " + c.value});
        } else {
            EXPECT_TRUE(Warnings().empty());
        }
    }
    // Change events pile up over all the loads and are delivered here at once: 2 for text, 2 for
    // flag, 4 for count, 6 for ratio and 2 for stamp make 16. A new accepted row must raise this
    // number.
    EXPECT_EQ(Deliver().size(), 16u) << "one change event per accepted value";
}

// A key is matched against the end of each node's full key, and the earliest constructed node
// wins. "tips" ends both "a.light_value_tips" and "b.light_value_tips", so it changes the first;
// adding the "b." prefix is what reaches the second. The match need not begin at a dot.
TEST_F(RemoteConfigManagerTest, AKeyFindsTheFirstNodeWhoseFullKeyEndsWithIt) {
    SettingNodeInt first("a", "light_value_tips", 1);
    SettingNodeInt second("b", "light_value_tips", 2);
    SettingNodeInt other("b", "value", 3);
    struct Case {
        const char* key;
        int first, second, other;
        bool warns;
    };
    const std::vector<Case> cases{
        {"light_value_tips", 10, 2, 3, false},
        {"b.light_value_tips", 10, 20, 3, false},
        {"tips", 30, 20, 3, false},
        {"value", 30, 20, 40, false},   // the node "b.value", not a "..._tips" one
        {"B.value", 30, 20, 40, true},  // case counts
        {"light_value_tips.x", 30, 20, 40, true},
        {"", 30, 20, 40, true},  // an empty name would end every key
    };
    // The value grows by ten after an accepted row, so the four accepted rows write 10, 20, 30 and
    // 40. The three refused rows all offer 50, which no node holds, so a wrong match would show
    // up.
    int next = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key '") + c.key + "'");
        const std::string value = std::to_string(next);
        Load(engine::Json({{c.key, value}}).dump());
        EXPECT_EQ(first.Value(), c.first);
        EXPECT_EQ(second.Value(), c.second);
        EXPECT_EQ(other.Value(), c.other);
        if (c.warns) {
            EXPECT_EQ(Warnings(),
                      std::vector<std::string>{"远程配置-不存在节点: " + std::string(c.key) + " : " + value});
        } else {
            EXPECT_TRUE(Warnings().empty());
            next += 10;
        }
    }

    // Two names of one node: both apply, in the object's order.
    EXPECT_TRUE(Load(R"({"a.light_value_tips":"5","light_value_tips":"6"})"));
    // Both names resolve to the first node, so 5 is written and then replaced by 6. That gives two
    // more change events on top of the four accepted rows, six in all.
    EXPECT_EQ(first.Value(), 6);
    EXPECT_EQ(Deliver().size(), 6u);
}

// German swaps the roles of point and comma, so a reading that followed the locale would give
// other results: "1.000" would be a grouped 1000 and "2,5" would be 2.5. The expected outcome is
// that count refuses "1.000" and keeps 7, while "2,5" becomes 25.
TEST_F(RemoteConfigManagerTest, NumbersReadTheSameUnderACommaLocale) {
    SettingNodeFloat ratio("t", "ratio", 0.25f);
    SettingNodeInt count("t", "count", 7);
    SettingNodeLong stamp("t", "stamp", 1);
    std::locale previous;
    try {
        // Installing the locale returns the former one for restoring later. If the name is
        // unknown, the constructor throws before anything global has changed, so the skip needs no
        // cleanup.
        previous = std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    // Number routines from the C library follow the C locale and stream-based ones follow the C++
    // locale, so both are switched.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const bool completed = Load(R"({"ratio":"1.5","count":"1.000","stamp":"-12"})");
    const float afterPoint = ratio.Value();
    Load(R"({"ratio":"2,5"})");
    const float afterComma = ratio.Value();
    // The values were copied out above so that the process-wide locale can be put back before the
    // checks, and later tests do not inherit it.
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");

    EXPECT_TRUE(completed);
    EXPECT_EQ(afterPoint, 1.5f);
    EXPECT_EQ(afterComma, 25.0f) << "the comma groups digits, as in the invariant culture";
    EXPECT_EQ(count.Value(), 7);
    EXPECT_EQ(stamp.Value(), -12);
}

// Covers an absent text, a truncated one, a bare string and an array. The truncated text and the
// array both contain a readable count of 20, so count staying at 7 shows that nothing is applied
// piecemeal.
TEST_F(RemoteConfigManagerTest, ATextThatIsNoConfigurationIsOneWarningAndNothingChanges) {
    TypedNodes nodes;
    struct Case {
        const char* config;
        const char* warning;
    };
    const std::vector<Case> cases{
        {"", "远程配置-加载失败"},
        {R"({"count":"20")", "[RemoteConfigManager] adConfiguration is not JSON"},
        {"\"count\"", "[RemoteConfigManager] adConfiguration is not a JSON object; nothing is applied."},
        {R"([{"count":"20"}])", "[RemoteConfigManager] adConfiguration is not a JSON object; nothing is applied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        EXPECT_FALSE(Load(c.config)) << "the completion does not run";
        // Stops the test here if there is no warning, since the next line indexes the first one.
        ASSERT_EQ(Warnings().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It leaves room for parser details after the fixed head.
        EXPECT_EQ(Warnings()[0].rfind(c.warning, 0), 0u) << Warnings()[0];
        EXPECT_EQ(nodes.count.Value(), 7);
    }
    EXPECT_TRUE(Deliver().empty());
}

// The number and the array are refused for their JSON type, before the node's own type matters;
// the string "[2]" would instead draw the unknown-type warning. Null is read as an empty text and
// so ends in the missing-node warning. The ratio comes last to show that the refusals before it do
// not stop the loop.
TEST_F(RemoteConfigManagerTest, AMemberThatIsNoTextIsSkippedAndTheOthersApply) {
    TypedNodes nodes;
    EXPECT_TRUE(Load(R"({"count":20,"flag":"false","list":[2],"text":null,"ratio":"0.5"})"));
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "[RemoteConfigManager] The value of 'count' is not a text: 20; skipped.",
                              "[RemoteConfigManager] The value of 'list' is not a text: [2]; skipped.",
                              "远程配置-不存在节点: text : ",
                          }));
    EXPECT_EQ(nodes.count.Value(), 7);
    EXPECT_FALSE(nodes.flag.Value());
    EXPECT_EQ(nodes.text.Value(), "old");
    EXPECT_EQ(nodes.ratio.Value(), 0.5f);
}

TEST_F(RemoteConfigManagerTest, AnOverrideIsSavedAndReadAtTheNextLaunchBeforeTheConfigurationArrives) {
    // The tables are built at start-up, before the configuration arrives.
    EXPECT_EQ(ProjectSetting::LIGHT_VALUE_TIPS->Value(), 10);
    EXPECT_TRUE(Load(R"({"light_value_tips":"20","ad_interstitial_show":"False"})"));
    EXPECT_TRUE(Warnings().empty());
    // The override must already be on disk when the load returns, because the simulated crash that
    // follows gives no chance of a later save.
    EXPECT_EQ(OnDisk("project_setting.light_value_tips"), "20");

    CrashAndRelaunch();
    EXPECT_EQ(Stored("project_setting.light_value_tips"), "20");
    // The store keeps the raw 20, while Value() passes it through the node's hook and yields 8.
    // Compare Stored() with what was sent and Value() with what the game sees.
    EXPECT_EQ(ProjectSetting::LIGHT_VALUE_TIPS->Value(), 8) << "read through its hook, 0.4 of 20";
    EXPECT_FALSE(ProjectSetting::AD_INTERSTITIAL_SHOW->Value());

    // A later configuration without the key leaves the override, not the compiled default.
    Load(R"({"ad_interstitial_show":"true"})");
    EXPECT_EQ(Stored("project_setting.light_value_tips"), "20");
    EXPECT_TRUE(ProjectSetting::AD_INTERSTITIAL_SHOW->Value());
}

// Away from the device there is no parameter to read, and the result equals that of an empty text:
// the load-failed warning and no completion.
TEST_F(RemoteConfigManagerTest, OffTheDeviceTheParameterIsEmpty) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Editor);
    bool completed = false;
    RemoteConfigManager::Inst()->LoadDataAsync([&] { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"远程配置-加载失败"});
}

}  // namespace
}  // namespace settings_test
