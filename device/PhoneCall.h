#pragma once
// One call the simulated phone received, with its arguments as text.
#include <string>

namespace device {

struct PhoneCall {
    std::string className;
    std::string member;
    // As the bridge writes them: (1, "x", null); empty for a field read.
    std::string args;
    bool isStatic = false;
    bool isField = false;

    // "a.b.C.method(1)" for static members, "a.b.C#method(1)" for instance ones, no
    // brackets for fields.
    std::string ToString() const;
};

}  // namespace device
