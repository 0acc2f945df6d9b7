/*
 * Puts the prefix in front of each message and passes the joined line to the engine log at info,
 * warning or error level, keeping nothing between calls.
 */
#include "game/sdk/core/InternalDebug.h"

#include "engine/core/Log.h"

namespace Fernvale {
namespace {

std::string Line(std::string_view message) {
    std::string line(InternalDebug::Prefix);
    line += message;
    return line;
}

}  // namespace

void InternalDebug::Log(std::string_view message) { engine::Log::Info(Line(message)); }
void InternalDebug::Warn(std::string_view message) { engine::Log::Warning(Line(message)); }
void InternalDebug::Error(std::string_view message) { engine::Log::Error(Line(message)); }

}  // namespace Fernvale
