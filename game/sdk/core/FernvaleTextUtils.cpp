/*
 * Builds strings in the calling thread's shared builder, borrowed through a guard object that
 * empties it when the helper returns or throws.
 */
#include "game/sdk/core/FernvaleTextUtils.h"

#include "engine/util/Format.h"
#include "game/sdk/core/Cache.h"

namespace Fernvale {
namespace {

// Empties the builder on every way out, so a failure leaves nothing for the next call.
class Borrowed {
public:
    Borrowed() : builder_(Cache::Instance().StringBuilderCache()) {}
    // Clearing at the end rather than the start means each borrower must find the builder empty,
    // as FormatList and Concat append without checking.
    ~Borrowed() { builder_.clear(); }
    Borrowed(const Borrowed&) = delete;
    std::string& operator*() { return builder_; }

private:
    std::string& builder_;
};

}  // namespace

std::optional<std::string> FernvaleTextUtils::Format(const BuilderFunction& build) {
    if (!build) return std::nullopt;
    Borrowed builder;
    return build(*builder);
}

std::string FernvaleTextUtils::FormatList(std::string_view format, const std::vector<engine::FormatArg>& args) {
    Borrowed builder;
    *builder += engine::FormatList(format, args);
    // The result is copied out before the guard's destructor clears the builder.
    return *builder;
}

std::string FernvaleTextUtils::Concat(std::string_view first, std::string_view second) {
    Borrowed builder;
    *builder += first;
    *builder += second;
    return *builder;
}

}  // namespace Fernvale
