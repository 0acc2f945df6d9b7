#pragma once
// The event fixture plus a sink whose operations authored listeners call.
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "tests/engine/ui/events/EventTest.h"

namespace engine::testing {

class WidgetSink : public Behaviour {
    ENGINE_OBJECT(WidgetSink, Behaviour)
public:
    void Ping() { EventLog().push_back(GetName() + ".Ping"); }
    void SetFlag(bool v) { EventLog().push_back(GetName() + ".SetFlag " + (v ? "true" : "false")); }
    void SetProgress(float v) { EventLog().push_back(GetName() + ".SetProgress " + std::to_string(v)); }
    void Finish(std::string s) { EventLog().push_back(GetName() + ".Finish " + s); }
    static void Bind(TypeBuilder<WidgetSink>& b);
};

class WidgetTest : public EventTest {
protected:
    // Builds a template under the canvas; fails the test when it is refused.
    GameObject* Build(const std::string& json) {
        auto t = Template::Parse(json, "Assets/widgets.prefab");
        EXPECT_TRUE(t.has_value()) << "template refused";
        return t ? t->Instantiate(root) : nullptr;
    }
    GameObject* Find(GameObject* tree, const std::string& path) {
        Transform* t = tree->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
};

}  // namespace engine::testing
