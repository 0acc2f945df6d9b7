#pragma once
// A table of sprites by date and time: each row's regular expression is tested against
// the local now written as "dddd yyyy-MM-dd hh:mm" (full weekday name, 12-hour clock
// with no day-half marker, so 07:05 and 19:05 read the same); the first row that matches
// anywhere gives its sprite, no match gives the default one.
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/graphics/Sprite.h"

namespace Tallmoor {

class OverTimeSpriteData {
public:
    struct Data {
        // Authored.
        std::string timeRegex;
        engine::Ref<engine::Sprite> sprite;

        // Compiles timeRegex on first use. An expression that does not compile is one
        // warning, and the row never matches.
        bool IsMatch(const std::string& text) const;

        static void Bind(engine::RecordBuilder<Data>& b);

    private:
        mutable bool compiled_ = false;
        mutable std::shared_ptr<const std::regex> regex_;
    };

    // Authored: rows in priority order.
    engine::Ref<engine::Sprite> defaultSprite;
    std::vector<Data> dataArray;

    // The local now as the rows see it.
    static std::string TimeText();
    engine::Sprite* GetSprite() const;
    operator engine::Sprite*() const { return GetSprite(); }  // NOLINT: reads as its sprite

    static void Bind(engine::RecordBuilder<OverTimeSpriteData>& b);
};

}  // namespace Tallmoor
