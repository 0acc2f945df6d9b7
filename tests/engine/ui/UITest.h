/*
 * Builds the canvas before each test and leaves the screen size to the tests. MakeRect lays out a
 * rectangle under that canvas, WorldRect reads back where it ended up, and the ExpectNear
 * overloads compare the result within a tolerance. A fixture that overrides SetUp must call this
 * one before placing rectangles, since root, the default parent, is null until then.
 */
#pragma once
// A world with a screen-space root canvas (scaler and raycaster) and helpers to place
// rectangles in it.
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/WorldTest.h"

namespace engine::testing {

// A failure is reported at the line inside this helper, so the text in what tells the caller's
// checks apart. A failed axis does not stop the next one from being checked.
inline void ExpectNear(Vector2 a, Vector2 b, const std::string& what, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol) << what << " (x)";
    EXPECT_NEAR(a.y, b.y, tol) << what << " (y)";
}
inline void ExpectNear(Vector3 a, Vector3 b, const std::string& what, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol) << what << " (x)";
    EXPECT_NEAR(a.y, b.y, tol) << what << " (y)";
    EXPECT_NEAR(a.z, b.z, tol) << what << " (z)";
}
inline void ExpectNear(Rect a, Rect b, const std::string& what, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol) << what << " (x)";
    EXPECT_NEAR(a.y, b.y, tol) << what << " (y)";
    EXPECT_NEAR(a.width, b.width, tol) << what << " (width)";
    EXPECT_NEAR(a.height, b.height, tol) << what << " (height)";
}

// Lower-left and upper-right world corners.
inline Rect WorldRect(const RectTransform* rt) {
    // Two opposite corners are enough while the rectangle is upright; for a rotated one the result
    // would not be its bounding box.
    Vector3 c[4];
    rt->GetWorldCorners(c);
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

class UITest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        canvasObject = GameObject::CreateWith(TypeOf<RectTransform>(), "Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        scaler = canvasObject->AddComponent<CanvasScaler>();
        raycaster = canvasObject->AddComponent<GraphicRaycaster>();
        // The cast relies on the object having been created with a RectTransform above; a plain
        // transform would make it invalid.
        root = static_cast<RectTransform*>(canvasObject->transform());
    }

    // A rectangle under `parent` (the canvas by default).
    RectTransform* MakeRect(const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                            Vector2 sizeDelta, Vector2 pivot = {0.5f, 0.5f}, Transform* parent = nullptr) {
        auto* go = GameObject::CreateWith(TypeOf<RectTransform>(), name, parent ? parent : root);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(anchoredPosition);
        return rt;
    }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    RectTransform* root = nullptr;
};

}  // namespace engine::testing
