/*
 * Sorts each form group on its own canvas and fits its rectangle to the screen, less a shared
 * table of insets. The table is filled from the screen on first use and SetArea changes it, after
 * which every group is laid out again. Awake finds the canvas and rectangle that SetDepth and
 * Setup need; both tolerate being called earlier, and Awake and Start then catch up.
 */
#include "game/Scripts/AppFramework/UIForm/UIGroupHelper.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Screen.h"
#include "framework/ui/UI.h"

namespace Tallmoor {

ENGINE_REGISTER(UIGroupHelper, "Tallmoor.UIGroupHelper")

namespace {

// The lambda runs once, so the reset hook is added once however often the slot is used. A reset
// drops the whole table, including insets set through SetArea.
std::unique_ptr<UIGroupHelper::AreaMap>& AreaSlot() {
    static std::unique_ptr<UIGroupHelper::AreaMap>& slot = []() -> std::unique_ptr<UIGroupHelper::AreaMap>& {
        static std::unique_ptr<UIGroupHelper::AreaMap> area;
        // A fresh world reads the screen again.
        engine::Engine::AddResetHook([] { area.reset(); });
        return area;
    }();
    return slot;
}

// Touches the slot during static initialisation, so the hook is registered even before a group
// asks for the table.
[[maybe_unused]] const bool areaSlotMade = (AreaSlot(), true);

bool EndsWith(const std::string& text, const std::string& suffix) {
    // The size check comes first because the subtraction is unsigned: "Top" against "Fill" would
    // wrap around instead of giving -1.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Values keep their sign, and a side without insets gives 0.
float UIGroupHelper::AreaMap::Sum(Direction side) const {
    float sum = 0;
    for (const auto& [key, value] : (*this)[side]) sum += value;
    return sum;
}

UIGroupHelper::AreaMap& UIGroupHelper::MutableArea() {
    auto& slot = AreaSlot();
    if (!slot) {
        const engine::Rect safe = engine::Screen::safeArea();
        const auto width = static_cast<float>(engine::Screen::width());
        const auto height = static_cast<float>(engine::Screen::height());
        slot = std::make_unique<AreaMap>();
        auto& sides = slot->sides_;
        // UP and RIGHT come out zero or negative, DOWN and LEFT zero or positive, ready to be
        // added to the offsets. On a 1080 x 2400 screen with a safe area at y 60, 2240 high and
        // full width, UP is 60 + 2240 - 2400 = -100, DOWN is 30, and LEFT and RIGHT are 0.
        sides[static_cast<int>(Direction::UP)]["safe"] = safe.y + safe.height - height;
        sides[static_cast<int>(Direction::DOWN)]["safe"] = safe.y * 0.5f;
        sides[static_cast<int>(Direction::LEFT)]["safe"] = safe.x;
        sides[static_cast<int>(Direction::RIGHT)]["safe"] = safe.x + safe.width - width;
    }
    return *slot;
}

const UIGroupHelper::AreaMap& UIGroupHelper::Area() { return MutableArea(); }

void UIGroupHelper::Awake() {
    engine::GameObject* go = gameObject();
    canvas = go->GetComponent<engine::Canvas>();
    if (!canvas) canvas = go->AddComponent<engine::Canvas>();
    if (!go->GetComponent<engine::GraphicRaycaster>()) go->AddComponent<engine::GraphicRaycaster>();
    rectTransform = engine::RequireRectTransform(*go);
    // The framework may have set the depth before this object woke.
    SetDepth(depth_);
}

void UIGroupHelper::Start() { Setup(); }

void UIGroupHelper::SetDepth(int depth) {
    depth_ = depth;
    // The depth is already stored, so a call before Awake is not lost.
    if (!canvas) return;
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(depth * DEPTH_FACTOR);
}

void UIGroupHelper::Setup() {
    // SetArea can reach a group that has not woken; its own Start lays it out later with the
    // insets of that time.
    if (!rectTransform) return;
    SetRect(rectTransform.Get(), EndsWith(gameObject()->name(), "Fill"));
}

void UIGroupHelper::SetRect(engine::RectTransform* rect, bool fill) {
    if (!rect) return;
    // Starting from a full stretch each time keeps repeated layouts from adding the insets twice.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    if (fill) return;
    const AreaMap& area = Area();
    const engine::Vector2 min = rect->offsetMin();
    const engine::Vector2 max = rect->offsetMax();
    // With UP -100 and DOWN 30 the bottom edge rises by 30 and the top edge drops by 100.
    rect->SetOffsetMin({min.x + area.Sum(Direction::LEFT), min.y + area.Sum(Direction::DOWN)});
    rect->SetOffsetMax({max.x + area.Sum(Direction::RIGHT), max.y + area.Sum(Direction::UP)});
}

void UIGroupHelper::SetArea(Direction direction, const std::string& key, float value) {
    // The value is added as given, so UP and RIGHT need a negative number to move the edge
    // inwards: -150 under "banner" with "safe" at -100 puts the top edge at -250.
    MutableArea().sides_[static_cast<int>(direction)][key] = value;
    for (UIGroupHelper* group : GetAllGroups()) group->Setup();
}

std::vector<UIGroupHelper*> UIGroupHelper::GetAllGroups() {
    std::vector<UIGroupHelper*> out;
    for (framework::UIGroup* group : framework::UI::GetAllUIGroups()) {
        // Groups driven by another kind of helper are skipped.
        if (auto* helper = dynamic_cast<UIGroupHelper*>(group->Helper())) out.push_back(helper);
    }
    return out;
}

}  // namespace Tallmoor
