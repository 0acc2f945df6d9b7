#pragma once
// The error of a text asset whose signature is not its format's.
#include <stdexcept>

namespace Fernvale {

class BadLanguageTextAsset : public std::runtime_error {
public:
    BadLanguageTextAsset() : std::runtime_error("LanguageTextAsset not supported.") {}
};

}  // namespace Fernvale
