#pragma once
// The object's local position per language; an ignored axis keeps its coordinate.
// Languages without an authored position keep the one the object had at creation.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "game/Scripts/AppFramework/Localization/Language.h"
#include "game/Scripts/AppFramework/Localization/LocalizationBase.h"

namespace Tallmoor {

class LocalizationPosition : public LocalizationBase {
    ENGINE_OBJECT(LocalizationPosition, LocalizationBase)
public:
    struct Data {
        Language target = Language::English;
        engine::Vector3 localPosition{};
        static void Bind(engine::RecordBuilder<Data>& b);
    };
    struct Axis {
        bool x = false;
        bool y = false;
        bool z = false;
        static void Bind(engine::RecordBuilder<Axis>& b);
    };

    std::vector<Data>& dataList() { return dataList_; }
    Axis& ignoreAxis() { return ignoreAxis_; }
    void Trigger(const std::string& language) override;

    static void Bind(engine::TypeBuilder<LocalizationPosition>& b);

protected:
    void Awake() override;

private:
    std::vector<Data> dataList_;
    Axis ignoreAxis_;
};

}  // namespace Tallmoor
