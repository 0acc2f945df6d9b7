#pragma once
// An error of the value codec's users about a value's type.
#include <stdexcept>
#include <string>

namespace Fernvale {

class AnyNativeDataTypeException : public std::runtime_error {
public:
    explicit AnyNativeDataTypeException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Fernvale
