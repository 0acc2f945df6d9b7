/*
 * Writes the local time as text once per lookup and walks the rows in order until one matches.
 */
#include "game/Scripts/Component/UI/OverTimeSpriteData.h"

#include "engine/core/TypeBuilder.h"
#include "engine/util/DateTime.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

void OverTimeSpriteData::Data::Bind(engine::RecordBuilder<Data>& b) {
    b.Field("timeRegex", &Data::timeRegex).Field("sprite", &Data::sprite);
}

void OverTimeSpriteData::Bind(engine::RecordBuilder<OverTimeSpriteData>& b) {
    b.Field("defaultSprite", &OverTimeSpriteData::defaultSprite).Field("dataArray", &OverTimeSpriteData::dataArray);
}

bool OverTimeSpriteData::Data::IsMatch(const std::string& text) const {
    if (!compiled_) {
        // Set before compiling, so a bad expression is tried and reported once; a timeRegex
        // changed after the first test has no effect.
        compiled_ = true;
        try {
            regex_ = std::make_shared<const std::regex>(timeRegex);
        } catch (const std::regex_error& e) {
            Logger::Warn("[OverTimeSprite] The time expression '" + timeRegex + "' does not compile (" + e.what() +
                         "); its row never matches.");
        }
    }
    // Searches inside the text, so the expression " 07:" fits 07:00 to 07:59, morning or evening.
    return regex_ && std::regex_search(text, *regex_);
}

std::string OverTimeSpriteData::TimeText() { return engine::DateTime::Now().ToString("dddd yyyy-MM-dd hh:mm"); }

engine::Sprite* OverTimeSpriteData::GetSprite() const {
    const std::string text = TimeText();
    for (const Data& row : dataArray) {
        // The first match ends the search even if its row has no sprite; the default is not used
        // then.
        if (row.IsMatch(text)) return row.sprite.Get();
    }
    return defaultSprite.Get();
}

}  // namespace Tallmoor
