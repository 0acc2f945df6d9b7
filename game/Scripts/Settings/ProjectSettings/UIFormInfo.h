#pragma once
// One row of the form table. A lookup that finds no row gives the empty record: every
// field empty.
#include <string>

namespace engine {
class TypeInfo;
}

namespace Tallmoor {

struct UIFormInfo {
    // Table name; also the file name of the form's asset.
    std::string name;
    // Sent in analytics.
    std::string displayName;
    // The framework group the form opens in.
    std::string group;
    // The logic class by its registered name ("Tallmoor.UIFormSplashLogic"); empty for a
    // form without game logic. Kept as a name so that a row can name a class that is not
    // built into this program.
    std::string type;

    bool IsEmpty() const { return name.empty(); }
    // The registered logic class; nullptr when the row has none or it is not built.
    const engine::TypeInfo* LogicType() const;
};

}  // namespace Tallmoor
