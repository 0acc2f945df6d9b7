/*
 * Exercises setting nodes, which tie a typed live value to one entry of the Setting store.
 * Building a node reads the entry, or writes the default if there is none; setting it updates the
 * value, saves the store and queues a change event that Deliver() hands back. Untyped values are
 * converted, refused or ignored depending on the kind of node. The tests therefore compare three
 * places that can differ: the node's value, the store in memory, and what OnDisk() finds saved.
 */
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/util/Format.h"
#include "framework/reference/ReferencePool.h"
#include "framework/setting/Setting.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeBool.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeFloat.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeInt.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeLong.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeObj.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeString.h"
#include "tests/game/settings/SettingsFixture.h"

namespace settings_test {
namespace {

using framework::Setting;
using framework::SettingType;
using Tallmoor::SettingNodeBase;
using Tallmoor::SettingNodeBool;
using Tallmoor::SettingNodeChangeEvent;
using Tallmoor::SettingNodeFloat;
using Tallmoor::SettingNodeInt;
using Tallmoor::SettingNodeLong;
using Tallmoor::SettingNodeObj;
using Tallmoor::SettingNodeString;
using IntList = std::vector<std::int32_t>;

using SettingNodeTest = SettingsTest;

TEST_F(SettingNodeTest, FirstBuildWritesDefaultsUnsavedAndTheFirstSetSavesThemInTheirEncodings) {
    SettingNodeBool flag("t", "flag", true);
    SettingNodeInt count("t", "count", 7);
    // Too large for 32 bits and negative, so a narrowed or unsigned encoding would show.
    SettingNodeLong stamp("t", "stamp", -1234567890123);
    SettingNodeFloat ratio("t", "ratio", 0.5f);
    SettingNodeString name("t", "name", "abc");
    // A null default still makes an entry: the key exists with the type Null, which differs from
    // an absent key.
    SettingNodeString none("t", "none", std::nullopt);
    SettingNodeObj<IntList> list("t", "list", IntList{1, 2});

    EXPECT_EQ(flag.key, "t.flag");
    EXPECT_EQ(flag.originalKey, "flag");
    for (const char* key : {"t.flag", "t.count", "t.stamp", "t.ratio", "t.name", "t.none", "t.list"}) {
        EXPECT_TRUE(Setting::Has(key)) << key << " is written at construction";
        EXPECT_EQ(OnDisk(key), std::nullopt) << key << " is not saved at construction";
    }
    EXPECT_EQ(Setting::GetStoredType("t.stamp"), SettingType::String) << "a long is decimal text";
    EXPECT_EQ(Setting::GetStoredType("t.none"), SettingType::Null);

    count.Value(8);
    EXPECT_EQ(OnDisk("t.count"), "8");
    EXPECT_EQ(OnDisk("t.flag"), "1") << "one set saves every written default";
    EXPECT_EQ(OnDisk("t.stamp"), "-1234567890123");
    EXPECT_EQ(OnDisk("t.ratio"), "0.5");
    EXPECT_EQ(OnDisk("t.name"), "abc");
    // OnDisk gives nullopt for an absent key, so a saved null needs this marker of its own.
    EXPECT_EQ(OnDisk("t.none"), "<null>");
    // Objects are saved inside a "value" member; text given to an object node's SetValue is
    // unwrapped from the same form.
    EXPECT_EQ(OnDisk("t.list"), R"({"value":[1,2]})");
}

TEST_F(SettingNodeTest, StoredEntriesWinAndAreNotWrittenBack) {
    // Except for the empty text, these entries differ from the defaults passed below, so a node
    // that ignored its entry would be caught.
    Setting::SetBool("t.flag", false);
    Setting::SetInt("t.count", 3);
    // This is 2^53 + 1, which a double cannot hold; a detour through floating point would give
    // 9007199254740992.
    Setting::SetString("t.stamp", "9007199254740993");
    Setting::SetString("t.empty", "");
    Setting::SetFloat("t.ratio", 2.25f);
    Setting::SetNullString("t.name");
    Setting::SetString("t.list", R"({"value":[4]})");
    Setting::Save();

    SettingNodeBool flag("t", "flag", true);
    SettingNodeInt count("t", "count", 7);
    SettingNodeLong stamp("t", "stamp", 0);
    SettingNodeLong empty("t", "empty", 42);
    SettingNodeFloat ratio("t", "ratio", 0.5f);
    SettingNodeString name("t", "name", "abc");
    SettingNodeObj<IntList> list("t", "list", IntList{1, 2});

    EXPECT_FALSE(flag.Value());
    EXPECT_EQ(count.Value(), 3);
    EXPECT_EQ(stamp.Value(), 9007199254740993);
    EXPECT_EQ(empty.Value(), 42) << "empty text reads as the default";
    // The fallback "<absent>" tells an entry that holds empty text from one that is gone.
    EXPECT_EQ(Setting::GetString("t.empty", "<absent>"), "") << "and the default is not written back";
    EXPECT_EQ(ratio.Value(), 2.25f);
    EXPECT_EQ(name.Value(), std::nullopt) << "a stored null text";
    EXPECT_EQ(list.Value(), IntList{4});
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
}

TEST_F(SettingNodeTest, ReadsGoThroughTheHookAndTheRawValueStays) {
    // The hook applies on reading only: 50 is stored, and 50 / 2 = 25 is what Value(), the
    // conversion, GetValue() and the text form give.
    SettingNodeInt halved("t", "halved", 50, [](const std::int32_t& v) { return v / 2; });
    SettingNodeString hooked("t", "hooked", "raw",
                             [](const std::optional<std::string>&) { return std::optional<std::string>("hooked"); });
    SettingNodeString nullHook("t", "nullHook", "raw",
                               [](const std::optional<std::string>&) { return std::optional<std::string>(); });
    SettingNodeObj<IntList> list("t", "list", IntList{1, 2});

    EXPECT_EQ(halved.Value(), 25);
    EXPECT_EQ(static_cast<std::int32_t>(halved), 25) << "the conversion is the same read";
    EXPECT_EQ(std::any_cast<std::int32_t>(halved.GetValue()), 25);
    EXPECT_EQ(halved.ToString(), "25");
    EXPECT_EQ(engine::Format("{0} bulbs", halved), "25 bulbs") << "nodes format as their text form";
    EXPECT_EQ(Setting::GetInt("t.halved"), 50) << "the store keeps the raw value";
    EXPECT_EQ(hooked.Value(), "hooked");
    EXPECT_EQ(nullHook.Value(), "raw") << "a null hook result falls back to the stored text";
    EXPECT_EQ(list.ToString(), R"({"value":[1,2]})");
    // Equal addresses mean that no copy is made, so a change through either reference alters the
    // node's own object. In-place edits followed by Save() depend on this.
    EXPECT_EQ(&list.Value(), &static_cast<IntList&>(list)) << "an object node reads as its live object";

    // Sets 50 over a stored 50. Had the old value been read through the hook, the event would
    // carry 25.
    halved.Value(50);
    const auto events = Deliver();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::any_cast<std::int32_t>(events[0].oldValue), 50) << "the old value is the raw one";
}

TEST_F(SettingNodeTest, ASetQueuesOneEventPerSetEvenForTheSameValue) {
    SettingNodeInt count("t", "count", 7);
    SettingNodeString name("t", "name", "a");

    // Sets the default again on purpose: there is no equality check that would skip the save or
    // the event.
    count.Value(7);
    EXPECT_EQ(OnDisk("t.count"), "7") << "the same value is saved too";
    EXPECT_EQ(count.Value(), 7);
    EXPECT_EQ(seen.size(), 0u) << "events wait for the next dispatch";
    name.Value(std::nullopt);

    const auto events = Deliver();
    // Fatal, since the lines below index both events. They come in the order of the sets.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].sender, &count);
    EXPECT_EQ(events[0].key, "t.count");
    EXPECT_EQ(*events[0].type, typeid(std::int32_t));
    EXPECT_EQ(std::any_cast<std::int32_t>(events[0].oldValue), 7);
    EXPECT_EQ(std::any_cast<std::int32_t>(events[0].value), 7);
    EXPECT_EQ(events[1].key, "t.name");
    // The event names the plain text type, not the optional one the node works with; null is shown
    // by an empty std::any instead.
    EXPECT_EQ(*events[1].type, typeid(std::string));
    EXPECT_EQ(std::any_cast<std::string>(events[1].oldValue), "a");
    EXPECT_FALSE(events[1].value.has_value()) << "a null text is an empty value";
    // Pools are kept per event type. The text event is a different instantiation, so only the one
    // from count is expected here.
    EXPECT_EQ(framework::ReferencePool::UnusedCount<SettingNodeChangeEvent<std::int32_t>>(), 1u)
        << "the event went back to the pool";
    EXPECT_EQ(Deliver().size(), 0u);
}

TEST_F(SettingNodeTest, ChangeEventsShareOneIdAndClearToZero) {
    using Tallmoor::EventArgs;
    // One id for every value type lets a single subscription hear all nodes; the handler tells
    // them apart by the event's type field.
    const int id = EventArgs<SettingNodeChangeEvent<>>::EVENT_ID;
    auto a = SettingNodeChangeEvent<std::int64_t>::Create("k", 1, 2);
    auto b = SettingNodeChangeEvent<IntList>::Create("k", {1}, {2});
    EXPECT_EQ(a->Id(), id);
    EXPECT_EQ(b->Id(), id);
    // Events are reused through the pool, so Clear() must drop the key and both values, or the
    // next user would find the old list.
    b->Clear();
    EXPECT_EQ(b->Key, "");
    EXPECT_TRUE(b->OldValue.empty());
    EXPECT_TRUE(b->Value.empty());
}

// What an untyped value does to each kind of node.
TEST_F(SettingNodeTest, UntypedSetTakesExactlyTheNodesType) {
    SettingNodeBool flag("t", "flag", false);
    SettingNodeInt count("t", "count", 0);
    SettingNodeLong stamp("t", "stamp", 0);
    SettingNodeFloat ratio("t", "ratio", 0.0f);
    struct Case {
        SettingNodeBase* node;
        std::any value;
        std::string after;  // the node's text afterwards; "" when ignored
    };
    // std::any keeps the exact type and converts nothing: a plain 9 is an int and does not fit a
    // long node, and 0.25 is a double and does not fit a float node. std::int64_t and long long
    // can be distinct types of the same width, so both are listed as accepted.
    const std::vector<Case> cases = {
        {&flag, true, "True"},
        {&flag, 1, ""},
        {&count, 5, "5"},
        {&count, std::int64_t{5}, ""},
        {&count, 5.0f, ""},
        {&count, std::string("5"), ""},
        {&stamp, std::int64_t{9}, "9"},
        {&stamp, 9LL, "9"},
        {&stamp, 9, ""},
        {&stamp, 9.0, ""},
        {&ratio, 0.25f, "0.25"},
        {&ratio, 0.25, ""},
        {&ratio, 1, ""},
    };
    for (const auto& c : cases) {
        // Starts each case from the same values, which differ from every accepted one, so a set
        // that takes effect changes the text.
        flag.Value(false);
        count.Value(0);
        stamp.Value(0);
        ratio.Value(0.0f);
        // Throws away the four events of the resets, leaving only those of the case to be counted.
        Deliver();
        const std::string before = c.node->ToString();
        c.node->SetValue(c.value);
        const auto events = Deliver();
        const std::string what = c.node->key + " given " + c.value.type().name();
        if (c.after.empty()) {
            EXPECT_EQ(c.node->ToString(), before) << what;
            EXPECT_EQ(events.size(), 0u) << what;
        } else {
            EXPECT_EQ(c.node->ToString(), c.after) << what;
            EXPECT_EQ(events.size(), 1u) << what;
        }
    }
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u) << "a wrong type is ignored silently";
}

TEST_F(SettingNodeTest, UntypedSetOfATextNodeTakesTheTextForm) {
    SettingNodeString name("t", "name", "x");
    // A text node converts instead of ignoring. A literal arrives as a const char* and counts as
    // text, booleans are capitalized, the double 0.1 prints in its short form, and an empty
    // std::any becomes null.
    const std::vector<std::pair<std::any, std::optional<std::string>>> cases = {
        {std::string("plain"), "plain"}, {"literal", "literal"}, {true, "True"}, {12, "12"},
        {std::int64_t{-3}, "-3"},        {0.5f, "0.5"},          {0.1, "0.1"},   {std::any(), std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        name.SetValue(value);
        EXPECT_EQ(name.Value(), expected) << value.type().name();
    }
    // Eight values, eight events: each conversion ends in an ordinary set.
    EXPECT_EQ(Deliver().size(), cases.size());

    // A list has no text form. The last case left the node null, so null here means unchanged, and
    // the warning names the key.
    name.SetValue(IntList{1});
    EXPECT_EQ(name.Value(), std::nullopt) << "a value without a text form is ignored";
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("t.name"));
}

TEST_F(SettingNodeTest, UntypedSetOfAListNodeTakesAListOrItsWrappedJson) {
    SettingNodeObj<IntList> list("t", "list", IntList{1});

    list.SetValue(IntList{2, 3});
    EXPECT_EQ(list.Value(), (IntList{2, 3}));
    list.SetValue(std::string(R"({"value":[4,5]})"));
    EXPECT_EQ(list.Value(), (IntList{4, 5}));
    EXPECT_EQ(Deliver().size(), 2u) << "one event each";

    // Both texts parse but give no list. The node then sets its current list again, which also
    // saves the unsaved 6: the live list is 4, 5, 6 and the saved text becomes {"value":[4,5,6]}.
    // Removing the 6 afterwards gives the second round the same start.
    for (const char* yieldsNull : {R"({"value":null})", "{}"}) {
        list.Value().push_back(6);  // in place, unsaved
        list.SetValue(yieldsNull);
        const auto events = Deliver();
        ASSERT_EQ(events.size(), 1u) << yieldsNull << ": the current list is set again";
        EXPECT_EQ(OnDisk("t.list"), Tallmoor::Serialization::ToJson(list.Value())) << "and saved";
        list.Value().pop_back();
    }

    log.Clear();
    // Three refusals: text that is not JSON, JSON whose value is text and not a list, and a type
    // that is neither list nor text. Only the first two warn.
    list.SetValue(std::string("1,2"));
    list.SetValue(std::string(R"({"value":"1,2"})"));
    list.SetValue(7);
    EXPECT_EQ(list.Value(), (IntList{4, 5}));
    EXPECT_EQ(Deliver().size(), 0u);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2u) << "unreadable text is reported, another type is not";
}

TEST_F(SettingNodeTest, UntypedSetOfATextObjectNodeRunsBothSteps) {
    SettingNodeObj<std::string> lines("t", "lines", "10\n20");
    EXPECT_EQ(lines.ValueType(), typeid(std::string));

    // Here the value type is itself text, so the argument matches both ways of setting: first as
    // the value, then as wrapped JSON to be read. The node passes through the raw text and ends at
    // 30.
    lines.SetValue(std::string(R"({"value":"30"})"));
    auto events = Deliver();
    ASSERT_EQ(events.size(), 2u) << "set as the text, then as what the text wraps";
    EXPECT_EQ(std::any_cast<std::string>(events[0].value), R"({"value":"30"})");
    EXPECT_EQ(std::any_cast<std::string>(events[1].value), "30");
    EXPECT_EQ(lines.Value(), "30");

    // The second step cannot read this as JSON. A list node would warn; a text node stays silent,
    // because the first step has already taken the text.
    lines.SetValue(std::string("10\n40"));
    EXPECT_EQ(Deliver().size(), 1u) << "plain text is taken as it is";
    EXPECT_EQ(lines.Value(), "10\n40");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);

    // The first step stores the raw JSON text, the second reads null and sets the current text
    // again, so both events come from one call.
    lines.SetValue(std::string(R"({"value":null})"));
    events = Deliver();
    ASSERT_EQ(events.size(), 2u) << "null sets the current (just set) text again";
    EXPECT_EQ(lines.Value(), R"({"value":null})");
    // The kept text is itself JSON, so its quotes are escaped inside the wrapper.
    EXPECT_EQ(OnDisk("t.lines"), R"({"value":"{\"value\":null}"})");
}

TEST_F(SettingNodeTest, TextThatIsNotUtf8IsKeptRepairedWithOneWarning) {
    // U+FFFD, the Unicode replacement character, as its three UTF-8 bytes.
    const std::string fffd = "\xEF\xBF\xBD";
    SettingNodeObj<std::string> text("t", "text", "");
    // The byte FF cannot occur in UTF-8. The literal is split because a hex escape takes in every
    // hex digit that follows, and c is one.
    EXPECT_NO_THROW(
        text.SetValue(std::string("ab\xFF"
                                  "c")));
    EXPECT_EQ(text.Value(), "ab" + fffd + "c");
    EXPECT_EQ(OnDisk("t.text"), R"({"value":"ab)" + fffd + R"(c"})");
    const auto events = Deliver();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(events[0].value), "ab" + fffd + "c") << "the event carries what is kept";
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);

    // Changed in place, a list is repaired when it is saved.
    SettingNodeObj<std::vector<std::string>> tips("t", "tips", {});
    // E2 82 opens a three-byte character whose last byte is missing. The two bytes together become
    // one replacement character, not two.
    tips.Value().push_back("A3\xE2\x82");
    EXPECT_NO_THROW(tips.Save());
    // Save() repairs the live list as well, so memory and saved text agree.
    EXPECT_EQ(tips.Value(), (std::vector<std::string>{"A3" + fffd}));
    EXPECT_EQ(OnDisk("t.tips"), R"({"value":["A3)" + fffd + R"("]})");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2u);
}

TEST_F(SettingNodeTest, InPlaceChangesAreSavedWithoutAnEvent) {
    SettingNodeObj<std::vector<std::string>> tips("t", "tips", {});
    // Value() returns a reference, so the node cannot notice this change; it stays in memory until
    // Save(), which writes it but tells no listener.
    tips.Value().push_back("A3");
    tips.Save();
    EXPECT_EQ(OnDisk("t.tips"), R"({"value":["A3"]})");
    EXPECT_EQ(Deliver().size(), 0u);
}

TEST_F(SettingNodeTest, NodesOfOneKeyShareTheEntry) {
    SettingNodeLong first("t", "shared", 111);
    SettingNodeLong second("t", "shared", 222);
    EXPECT_EQ(second.Value(), 111) << "the second reads what the first wrote";
    second.Value(333);
    // A node reads its entry once, when it is built. After this the store holds 333 while the
    // first node still holds 111, and saving the first would write 111 back over it.
    EXPECT_EQ(first.Value(), 111) << "nodes never reload";
    EXPECT_EQ(Setting::GetString("t.shared"), "333");
}

TEST_F(SettingNodeTest, TheRegistryKeepsLiveNodesInConstructionOrder) {
    // The registry is static and may already hold nodes from elsewhere, so the checks count from
    // its present size.
    const auto before = SettingNodeBase::NODES.size();
    SettingNodeInt a("t", "a", 1);
    {
        // The inner scope ends the lives of two nodes from the middle of the registry; a and c
        // must then be neighbours in their original order.
        SettingNodeInt gone("t", "gone", 2);
        SettingNodeInt b("t", "b", 3);
        EXPECT_EQ(SettingNodeBase::NODES.size(), before + 3);
    }
    SettingNodeInt c("t", "c", 4);
    ASSERT_EQ(SettingNodeBase::NODES.size(), before + 2) << "a destroyed node is not findable";
    EXPECT_EQ(SettingNodeBase::NODES[before], &a);
    EXPECT_EQ(SettingNodeBase::NODES[before + 1], &c);

    // The node still holds 1, and SaveAll writes what nodes hold, so the 9 is overwritten.
    Setting::SetInt("t.a", 9);  // an entry changed behind the nodes' back
    SettingNodeBase::SaveAll();
    EXPECT_EQ(OnDisk("t.a"), "1") << "SaveAll writes every node, then saves";
    EXPECT_EQ(OnDisk("t.c"), "4");
}

// An entry a node cannot read: one warning naming the key, the default, and the entry
// left as it was until the node is set.
TEST_F(SettingNodeTest, UnreadableEntriesKeepTheirTextUntilTheNextSet) {
    // A case stores an entry under t.k, builds a node on that key, and gives the text the node
    // must show when it falls back to its default.
    struct Case {
        std::function<void()> store;
        std::function<std::unique_ptr<SettingNodeBase>()> make;
        std::string defaultText;
    };
    // The long cases fail on a stray letter, on a number beyond 64 bits, and on an int entry,
    // since longs are kept as text. The object cases fail on bad JSON, a wrong or null value, and
    // two booleans where three are needed. The rest hold an entry of another type. For the bool
    // node the default is True, so it is the warning that shows the stored 1 was refused.
    const std::vector<Case> cases = {
        {[] { Setting::SetString("t.k", "12x"); }, [] { return std::make_unique<SettingNodeLong>("t", "k", 5); }, "5"},
        {[] { Setting::SetString("t.k", "99999999999999999999"); },
         [] { return std::make_unique<SettingNodeLong>("t", "k", 5); }, "5"},
        {[] { Setting::SetInt("t.k", 3); }, [] { return std::make_unique<SettingNodeLong>("t", "k", 5); }, "5"},
        {[] { Setting::SetString("t.k", "not json"); },
         [] { return std::make_unique<SettingNodeObj<IntList>>("t", "k", IntList{5}); }, R"({"value":[5]})"},
        {[] { Setting::SetString("t.k", R"({"value":"1,2"})"); },
         [] { return std::make_unique<SettingNodeObj<IntList>>("t", "k", IntList{5}); }, R"({"value":[5]})"},
        {[] { Setting::SetString("t.k", R"({"value":null})"); },
         [] { return std::make_unique<SettingNodeObj<IntList>>("t", "k", IntList{5}); }, R"({"value":[5]})"},
        {[] { Setting::SetString("t.k", R"({"value":[true,false]})"); },
         [] { return std::make_unique<SettingNodeObj<std::array<bool, 3>>>("t", "k", std::array<bool, 3>{}); },
         R"({"value":[false,false,false]})"},
        {[] { Setting::SetInt("t.k", 1); }, [] { return std::make_unique<SettingNodeBool>("t", "k", true); }, "True"},
        {[] { Setting::SetFloat("t.k", 2.5f); }, [] { return std::make_unique<SettingNodeInt>("t", "k", 5); }, "5"},
        {[] { Setting::SetString("t.k", "2.5"); }, [] { return std::make_unique<SettingNodeFloat>("t", "k", 5.0f); },
         "5"},
        {[] { Setting::SetInt("t.k", 7); }, [] { return std::make_unique<SettingNodeString>("t", "k", "d"); }, "d"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        // Removes what the previous case saved, so the entry has only this case's type and
        // content.
        Setting::RemoveSetting("t.k");
        c.store();
        // Taken before the node is built, to show afterwards that the failed read did not replace
        // the entry.
        const std::string stored = Stored("t.k");
        log.Clear();

        auto node = c.make();
        EXPECT_EQ(node->ToString(), c.defaultText) << "case " << i;
        ASSERT_EQ(log.Count(engine::LogType::Warning), 1u) << "case " << i;
        EXPECT_TRUE(log.Contains("'t.k'")) << "case " << i;
        EXPECT_EQ(Stored("t.k"), stored) << "case " << i << ": the entry is kept";

        // Saving writes the default over the unreadable entry. A second node on the key then reads
        // it without a warning, which the cleared log makes visible.
        node->Save();
        log.Clear();
        EXPECT_EQ(c.make()->ToString(), c.defaultText) << "case " << i << ": the next save replaces it";
        EXPECT_EQ(log.Count(engine::LogType::Warning), 0u) << "case " << i;
    }
}

TEST_F(SettingNodeTest, LongTextIsReadAsTheParserOfThePhoneReadsIt) {
    // Spaces around the number and a plus sign are accepted, and both ends of the 64-bit range are
    // exact. The lowest value has no positive counterpart, so reading the digits first and
    // negating afterwards would overflow.
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"-5", -5}, {" 7 ", 7}, {"+8", 8}, {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN},
    };
    for (const auto& [text, expected] : cases) {
        Setting::SetString("t.n", text);
        // Built anew in each round, because a node reads its entry only at construction.
        SettingNodeLong n("t", "n", 0);
        EXPECT_EQ(n.Value(), expected) << text;
    }
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0u);
}

}  // namespace
}  // namespace settings_test
