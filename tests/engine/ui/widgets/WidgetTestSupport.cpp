/*
 * Registers the sink under the type name that templates use and binds its methods by name, so
 * authored listeners can find them.
 */
#include "tests/engine/ui/widgets/WidgetTest.h"

#include "engine/core/TypeBuilder.h"

namespace engine::testing {

ENGINE_REGISTER(WidgetSink, "Test.WidgetSink")

void WidgetSink::Bind(TypeBuilder<WidgetSink>& b) {
    b.Method("Ping", &WidgetSink::Ping)
        .Method("SetFlag", &WidgetSink::SetFlag)
        .Method("SetProgress", &WidgetSink::SetProgress)
        .Method("Finish", &WidgetSink::Finish);
}

}  // namespace engine::testing
