#pragma once
// The SDK layer's log lines, each marked with the layer's prefix.
#include <string>
#include <string_view>

namespace Fernvale {

class InternalDebug {
public:
    static constexpr std::string_view Prefix = "EngineAgent-> ";

    static void Log(std::string_view message);
    static void Warn(std::string_view message);
    static void Error(std::string_view message);
};

}  // namespace Fernvale
