#pragma once
// The group helper used unless another type is set: keeps the depth and nothing more.
#include "engine/scene/Component.h"
#include "framework/ui/IUIGroupHelper.h"

namespace framework {

class DefaultUIGroupHelper : public engine::Behaviour, public IUIGroupHelper {
    ENGINE_OBJECT(DefaultUIGroupHelper, engine::Behaviour)
public:
    void SetDepth(int depth) override { depth_ = depth; }
    int Depth() const { return depth_; }

private:
    int depth_ = 0;
};

}  // namespace framework
