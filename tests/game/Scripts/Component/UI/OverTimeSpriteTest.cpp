/*
 * Tests an image whose sprite depends on the local time. The current time is written as text such
 * as "Saturday 2025-03-08 07:05", each row's regular expression is searched in it, and the first
 * match gives the sprite, or the default when none does. The component applies the result each
 * time it is enabled. The tests move the shared clock nowMs, which starts on a Saturday at 19:05.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/Scripts/Component/UI/OverTimeSprite.h"
#include "game/Scripts/Component/UI/OverTimeSpriteData.h"
#include "tests/game/Scripts/Component/WidgetFixture.h"

namespace widget_test {
namespace {

using Tallmoor::OverTimeSprite;
using Tallmoor::OverTimeSpriteData;

constexpr std::int64_t HOUR_MS = 3600 * 1000;

class OverTimeSpriteTest : public WidgetTest {
protected:
    // Builds one row: the expression to search for and the sprite it gives.
    static OverTimeSpriteData::Data Row(const std::string& expression, engine::Sprite* sprite) {
        OverTimeSpriteData::Data row;
        row.timeRegex = expression;
        row.sprite = engine::Ref<engine::Sprite>(sprite);
        return row;
    }
};

TEST_F(OverTimeSpriteTest, TheTimeTextIsTheLocalWeekdayDateAndTwelveHourClock) {
    // The text has no AM or PM, so 19:05 and 07:05 read the same and no expression can tell them
    // apart. In the third case, taking off 19 h 5 min reaches midnight and adding 30 min gives
    // 00:30, written as 12:30.
    const struct {
        std::int64_t offsetMs;
        const char* text;
    } cases[] = {
        {0, "Saturday 2025-03-08 07:05"},                                            // 19:05
        {-12 * HOUR_MS, "Saturday 2025-03-08 07:05"},                                // 07:05: the same text
        {-(19 * 60 + 5) * 60 * 1000 + 30 * 60 * 1000, "Saturday 2025-03-08 12:30"},  // 00:30
        {-(7 * 60 + 5) * 60 * 1000 + 30 * 60 * 1000, "Saturday 2025-03-08 12:30"},   // 12:30
        {5 * HOUR_MS, "Sunday 2025-03-09 12:05"},                                    // past local midnight
    };
    for (const auto& c : cases) {
        // Each case counts from the same start, not from the case before.
        nowMs = SATURDAY_EVENING_MS + c.offsetMs;
        EXPECT_EQ(OverTimeSpriteData::TimeText(), c.text) << c.offsetMs;
    }
}

TEST_F(OverTimeSpriteTest, TheFirstRowMatchingAnywhereGivesItsSprite) {
    engine::Sprite* fallback = MakeSprite(4, 4, "default");
    engine::Sprite* weekend = MakeSprite(4, 4, "weekend");
    engine::Sprite* march = MakeSprite(4, 4, "march");
    engine::Sprite* sunday = MakeSprite(4, 4, "sunday");
    OverTimeSpriteData data;
    data.defaultSprite = engine::Ref<engine::Sprite>(fallback);
    // On Saturday in March the first row fails and the other two both match, so the order of the
    // rows decides.
    data.dataArray = {Row("^Sunday", sunday), Row("-03-", march), Row("Saturday|Sunday", weekend)};
    EXPECT_EQ(data.GetSprite(), march) << "the earlier row wins over a later match";
    // 19:05 plus five hours is 00:05 on Sunday. Now all three rows match and the first one wins.
    nowMs += 5 * HOUR_MS;
    EXPECT_EQ(data.GetSprite(), sunday);
    // Thirty days after 9 March is 8 April, so neither the weekday nor "-03-" is found.
    nowMs += 30LL * 24 * HOUR_MS;
    // The cast goes through the data's conversion to a sprite pointer, which gives the same choice
    // as GetSprite.
    EXPECT_EQ(static_cast<engine::Sprite*>(data), fallback) << "April, a Tuesday: no row";
}

TEST_F(OverTimeSpriteTest, AnExpressionThatDoesNotCompileIsOneWarningAndNeverMatches) {
    engine::Sprite* broken = MakeSprite(4, 4, "broken");
    engine::Sprite* good = MakeSprite(4, 4, "good");
    OverTimeSpriteData data;
    // The bracket and the group are never closed, so the expression is invalid. That row is passed
    // over and the next one is still tried.
    data.dataArray = {Row("Saturday([", broken), Row("Saturday", good)};
    EXPECT_EQ(data.GetSprite(), good);
    // The second request finds the expression already known as broken, which keeps the count at
    // one warning instead of one per request.
    EXPECT_EQ(data.GetSprite(), good);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("'Saturday([' does not compile"));
}

TEST_F(OverTimeSpriteTest, EachEnableShowsTheSpriteOfTheMomentAtItsNativeSize) {
    engine::Sprite* authored = MakeSprite(30, 30, "authored");
    engine::Sprite* night = MakeSprite(64, 32, "night");
    // Kept inactive until the image, its sprite and the rows are in place, since the first enable
    // already uses them all.
    engine::GameObject* go = MakeObject("Sky", {500, 500}, nullptr, false);
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(authored);
    auto* sky = go->AddComponent<OverTimeSprite>();
    // Matches at 19:05 because the twelve-hour text reads 07.
    sky->data.dataArray = {Row("Saturday 2025-03-08 07", night)};
    go->SetActive(true);
    EXPECT_EQ(sky->data.defaultSprite.Get(), authored) << "the image's sprite became the default";
    EXPECT_EQ(image->sprite(), night);
    // The 500 x 500 object takes the size of the new sprite, 64 x 32.
    EXPECT_EQ(image->rectTransform()->sizeDelta(), (engine::Vector2{64, 32}));

    // An hour later the text reads 08:05, which the row no longer matches. Nothing changes until
    // the object is enabled again.
    nowMs += HOUR_MS;
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(image->sprite(), authored) << "08:05: back to the default";
    EXPECT_EQ(image->rectTransform()->sizeDelta(), (engine::Vector2{30, 30}));

    // A size set by hand survives an enable that picks the sprite already shown. Resizing every
    // time would bring back 30 x 30.
    image->rectTransform()->SetSizeDelta({200, 200});
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(image->rectTransform()->sizeDelta(), (engine::Vector2{200, 200})) << "the same sprite: no resize";
}

TEST_F(OverTimeSpriteTest, AnAuthoredDefaultStaysAndNoImageIsAWarning) {
    engine::Sprite* authored = MakeSprite(30, 30, "authored");
    engine::Sprite* fallback = MakeSprite(40, 40, "fallback");
    engine::GameObject* go = MakeObject("Sky", {500, 500}, nullptr, false);
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(authored);
    auto* sky = go->AddComponent<OverTimeSprite>();
    // With a default already set, the image's own sprite is not taken over. There are no rows, so
    // this default is shown.
    sky->data.defaultSprite = engine::Ref<engine::Sprite>(fallback);
    go->SetActive(true);
    EXPECT_EQ(image->sprite(), fallback);

    // This object is active from the start, so the component wakes as it is added and looks for
    // its image then.
    MakeObject("Bare")->AddComponent<OverTimeSprite>();
    EXPECT_TRUE(log.Contains("'Bare' has no image"));
}

}  // namespace
}  // namespace widget_test
