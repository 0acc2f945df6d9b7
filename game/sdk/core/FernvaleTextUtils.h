#pragma once
// Text built on the calling thread's reusable builder (from Cache), emptied after each use.
// The helpers must not nest on one thread: they would share and empty the same builder.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/FormatArg.h"

namespace Fernvale {

class FernvaleTextUtils {
public:
    using BuilderFunction = std::function<std::string(std::string& builder)>;

    // The function's result on the thread's builder; none for no function.
    static std::optional<std::string> Format(const BuilderFunction& build);
    static std::optional<std::string> Format(std::nullptr_t) { return std::nullopt; }
    // Composite formatting ("{0}", "{1:d2}", ...).
    static std::string FormatList(std::string_view format, const std::vector<engine::FormatArg>& args);
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        return FormatList(format, std::vector<engine::FormatArg>{engine::FormatArg(args)...});
    }
    static std::string Concat(std::string_view first, std::string_view second);
};

}  // namespace Fernvale
