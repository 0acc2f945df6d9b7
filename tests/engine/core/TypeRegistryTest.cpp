#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Component.h"

namespace type_registry_test {

using engine::TypeRegistry;

// Registered on first use (not at start-up) so that the test controls when it happens.
class TakenName : public engine::Object {
    ENGINE_OBJECT(TakenName, engine::Object)
};

const engine::TypeInfo& TakenName::StaticType() {
    static const engine::TypeInfo& type = TypeRegistry::Define<TakenName>("engine.Behaviour");
    return type;
}

TEST(TypeRegistry, ATakenNameIsRefusedWithTheName) {
    try {
        TakenName::StaticType();
        FAIL() << "a second type named engine.Behaviour was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"engine.Behaviour\" is registered twice"), std::string::npos)
            << e.what();
    }
    // The first registration still stands.
    EXPECT_EQ(TypeRegistry::Find("engine.Behaviour"), &engine::Behaviour::StaticType());
}

}  // namespace type_registry_test
