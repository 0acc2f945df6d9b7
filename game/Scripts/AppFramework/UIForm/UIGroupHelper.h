#pragma once
// The game's form group helper. Each group gets its own canvas (sorting order = depth x
// DEPTH_FACTOR) and ray-caster, and a rectangle over the screen: groups whose object name
// ends in "Fill" cover the whole screen, the others stay inside the named insets of each
// side ("safe" from the device's safe area; others such as "banner" set through SetArea).
//
// The "safe" insets are read once, from the safe area and screen size of the moment the
// table is first used; the bottom one is half the bottom inset.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/IUIGroupHelper.h"

namespace Tallmoor {

class UIGroupHelper : public engine::MonoBehaviour, public framework::IUIGroupHelper {
    ENGINE_OBJECT(UIGroupHelper, engine::MonoBehaviour)
public:
    enum class Direction { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };
    static constexpr int DEPTH_FACTOR = 100;

    // Inset name to screen pixels.
    using Insets = std::map<std::string, float>;
    // The four sides, fixed; their insets grow through SetArea only.
    class AreaMap {
    public:
        const Insets& operator[](Direction side) const { return sides_[static_cast<int>(side)]; }
        // The sum of the side's insets.
        float Sum(Direction side) const;

    private:
        friend class UIGroupHelper;
        std::array<Insets, 4> sides_;
    };

    static const AreaMap& Area();

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> rectTransform;

    // The framework hook.
    void SetDepth(int depth) override;
    // Lays this group out: filling when its object's name ends in "Fill" (case-sensitive).
    void Setup();

    // Stretches over the parent, then, unless `fill`, moves the edges in by the insets
    // (pixel values used unchanged as offsets in the parent's units).
    static void SetRect(engine::RectTransform* rectTransform, bool fill);
    // Sets (or adds) one inset, then lays out every group again. Insets are never removed;
    // set 0 to drop one's effect.
    static void SetArea(Direction direction, const std::string& key, float value);
    // The helpers of the framework's groups, in the framework's order.
    static std::vector<UIGroupHelper*> GetAllGroups();

protected:
    void Awake() override;
    void Start() override;

private:
    static AreaMap& MutableArea();
    int depth_ = 0;
};

}  // namespace Tallmoor
