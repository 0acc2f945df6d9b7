#pragma once
// The error for a text-asset blob whose signature is not the expected one (shared by the
// file package and the language text asset).
#include <stdexcept>

namespace Fernvale {

class BadLanguageTextAsset : public std::runtime_error {
public:
    BadLanguageTextAsset() : std::runtime_error("LanguageTextAsset not supported.") {}
};

}  // namespace Fernvale
