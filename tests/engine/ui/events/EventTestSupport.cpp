/*
 * Holds the one event list that the probes share, and the code that writes to it.
 */
#include <sstream>

#include "engine/core/TypeBuilder.h"
#include "tests/engine/ui/events/EventTest.h"

namespace engine::testing {

ENGINE_REGISTER(TapProbe, "Test.TapProbe")
ENGINE_REGISTER(PointerProbe, "Test.PointerProbe")

std::vector<std::string>& EventLog() {
    static std::vector<std::string> log;
    return log;
}

void TapProbe::Record(const std::string& event, PointerEventData& e) {
    EventLog().push_back(GetName() + " " + event + " #" + std::to_string(e.pointerId));
    // The hook comes last because it may throw or destroy this probe; nothing may use the object
    // afterwards.
    if (hook) hook(event, e);
}

}  // namespace engine::testing
