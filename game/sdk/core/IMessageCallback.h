#pragma once
// A listener for messages from the native side.
#include "game/sdk/core/Message.h"

namespace Fernvale {

class IMessageCallback {
public:
    virtual ~IMessageCallback() = default;
    virtual void OnMessageReceived(const Message& message) = 0;
};

}  // namespace Fernvale
