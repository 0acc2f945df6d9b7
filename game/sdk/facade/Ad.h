#pragma once
// The ad record of the native ad events.
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"
#include "game/sdk/facade/AdType.h"

namespace Ombrix {

struct Ad {
    std::string type;  // an AdType name
    std::string networkName;
    std::string adUnitId;
    double ecpm = 0;

    // Throws NativeFormatError when `type` names no kind (ignoring case).
    AdType Type() const;
    const std::string& NetworkName() const { return networkName; }
    const std::string& AdUnitId() const { return adUnitId; }
    double Ecpm() const { return ecpm; }
    // The record carries no revenue of its own: the eCPM stands for it.
    double Revenue() const { return ecpm; }

    // Throws NativeFormatError for text that does not read as the record.
    static Ad FromJson(std::string_view text);

    static void Bind(engine::RecordBuilder<Ad>& b);
};

}  // namespace Ombrix
