#pragma once
// The native SDK's analytics end points; the name is the end-point text of the calls.
#include "game/sdk/facade/EnumNames.h"

namespace Ombrix {

enum class EventEndPoint { FIREBASE = 0, ADJUST = 1, ZK = 2, UMENG = 3 };

template <>
struct EnumNames<EventEndPoint> {
    static constexpr const char* TYPE = "EventEndPoint";
    static constexpr std::array<const char*, 4> NAMES{"FIREBASE", "ADJUST", "ZK", "UMENG"};
};

}  // namespace Ombrix
