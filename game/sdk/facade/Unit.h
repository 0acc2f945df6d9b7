#pragma once
// The value of callbacks that carry none.
namespace Ombrix {

struct Unit {
    static const Unit Value;
};

inline const Unit Unit::Value{};

}  // namespace Ombrix
