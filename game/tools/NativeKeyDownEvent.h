#pragma once
// A key reported by the device: "VOLUME_UP", "VOLUME_DOWN" or a name the native side sends.
// The sender refills and raises the same object again; read it during the dispatch.
#include <string>

#include "game/tools/Event.h"

namespace Tallmoor {

class NativeKeyDownEvent : public Event {
public:
    std::string keyName;
};

}  // namespace Tallmoor
