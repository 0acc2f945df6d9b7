#pragma once
// A world for the interface widgets (with a simulated phone, which the setting tables
// ask for its version): a screen-space canvas that takes touches over the
// default 1080 x 1920 screen, the clock pinned to a local instant, and rectangles placed
// around the screen centre.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Clock.h"
#include "engine/util/TimeZone.h"
#include "tests/support/PhoneTest.h"

namespace widget_test {

class WidgetTest : public testing_support::PhoneTest {
protected:
    // 2025-03-08 (a Saturday) 19:05:00 at UTC+8.
    static constexpr std::int64_t SATURDAY_EVENING_MS = 1741431900000;
    static constexpr int ZONE_MINUTES = 8 * 60;

    void SetUp() override {
        PhoneTest::SetUp();
        nowMs = SATURDAY_EVENING_MS;
        engine::Clock::SetForTests([this] { return nowMs; });
        engine::TimeZone::SetLocalForTests(engine::TimeZone::Fixed(ZONE_MINUTES));
        MakeCanvas();
        log.Clear();
    }
    void TearDown() override {
        PhoneTest::TearDown();
        engine::Clock::Reset();
        engine::TimeZone::ResetLocalForTests();
    }

    // A fresh world inside one test (a table of cases), with its canvas again.
    void Rebuild() {
        engine::Engine::ResetWorld();
        MakeCanvas();
    }

    void MakeCanvas() {
        auto* canvasObject = engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), "Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::GraphicRaycaster>();
        root = static_cast<engine::RectTransform*>(canvasObject->transform());
    }

    // A rectangle of `size` centred on the screen (under `parent`, the canvas by default);
    // inactive objects wake their components only when shown.
    engine::GameObject* MakeObject(const std::string& name, engine::Vector2 size = {200, 100},
                                   engine::Transform* parent = nullptr, bool active = true) {
        auto* go =
            engine::GameObject::CreateWith(engine::TypeOf<engine::RectTransform>(), name, parent ? parent : root);
        go->SetActive(active);
        static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta(size);
        return go;
    }

    // A sprite over the whole of a fresh texture of that size, kept with the fixture.
    engine::Sprite* MakeSprite(int width, int height, const std::string& name = "frame") {
        textures.push_back(std::make_unique<engine::Texture2D>(width, height));
        sprites.push_back(engine::Sprite::Create(textures.back().get(),
                                                 {0, 0, static_cast<float>(width), static_cast<float>(height)}));
        sprites.back()->SetName(name);
        return sprites.back().get();
    }

    static bool HitAt(engine::Vector2 screenPoint) {
        return !engine::GraphicRaycaster::RaycastAll(screenPoint).empty();
    }

    std::int64_t nowMs = SATURDAY_EVENING_MS;
    engine::RectTransform* root = nullptr;
    std::vector<std::unique_ptr<engine::Texture2D>> textures;
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
};

}  // namespace widget_test
