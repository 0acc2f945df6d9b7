#pragma once
// A world for level components that take pointer input: a screen-space canvas over the
// default 1080 x 1920 screen with an event system, rectangles placed by their centre in
// screen pixels, touches injected one frame each, and a journal the components' events
// write to.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/events/InspectorEvent.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventSystem.h"
#include "tests/support/PhoneTest.h"

namespace levellogic_test {

using Lines = std::vector<std::string>;

class LevelLogicInputTest : public testing_support::PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        MakeStage();
        journal.clear();
        log.Clear();
    }
    // A fresh world inside one test (a table of cases), with its canvas again.
    void Rebuild() {
        engine::Engine::ResetWorld();
        MakeStage();
        journal.clear();
    }
    void MakeStage() {
        auto* canvasObject = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::GraphicRaycaster>();
        canvas = static_cast<engine::RectTransform*>(canvasObject->transform());
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // A rectangle of `size` with its centre at the screen point `centre`.
    engine::GameObject* MakeRect(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                                 engine::Transform* parent = nullptr) {
        auto* go =
            engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), name, parent ? parent : canvas);
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->SetSizeDelta(size);
        rt->SetPosition({centre.x, centre.y, 0});
        return go;
    }
    engine::Texture2D* MakeTexture(int width, int height, engine::Color32 fill) {
        textures.push_back(std::make_unique<engine::Texture2D>(width, height));
        for (auto& p : textures.back()->pixels()) p = fill;
        return textures.back().get();
    }

    // Writes `line` to the journal whenever `event` is raised.
    template <class... A>
    void Note(engine::InspectorEvent<A...>& event, std::string line) {
        event.AddListener([this, line](A...) { journal.push_back(line); });
    }
    Lines Take() { return std::exchange(journal, {}); }

    // One frame after each injection.
    void Down(engine::Vector2 p, int id = 0) { engine::Input::TouchDown(id, p), Frames(1); }
    void Move(engine::Vector2 p, int id = 0) { engine::Input::TouchMove(id, p), Frames(1); }
    void Up(engine::Vector2 p, int id = 0) { engine::Input::TouchUp(id, p), Frames(1); }
    void Tap(engine::Vector2 p, int id = 0) {
        Down(p, id);
        Up(p, id);
    }

    static constexpr engine::Vector2 CENTRE{540, 960};
    engine::RectTransform* canvas = nullptr;
    std::vector<std::unique_ptr<engine::Texture2D>> textures;
    Lines journal;
};

}  // namespace levellogic_test
