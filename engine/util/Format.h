#pragma once
// C#-style composite formatting with invariant-culture numbers:
// "{index[,alignment][:format]}", "{{" and "}}" escapes, standard numeric formats
// (D X F N P E G R) and custom patterns ("0.00", "#,##0", "0.#;-0.#;zero").
// A bad placeholder, a missing argument or an unsupported format never throws: the
// placeholder stays as written and a warning is logged. Never reads the process locale.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/FormatArg.h"

namespace engine {

std::string FormatList(std::string_view fmt, const std::vector<FormatArg>& args);

template <class... Args>
std::string Format(std::string_view fmt, const Args&... args) {
    return FormatList(fmt, std::vector<FormatArg>{FormatArg(args)...});
}

// The argument's plain C# ToString text: "True"/"False", "" for null, shortest
// round-trip floats ("0.1", "1E+20", "-0", "NaN", "Infinity").
std::string ToDisplayString(const FormatArg& arg);

// One value with a format string as after the colon of a placeholder; nullopt when the
// format does not apply to the value (e.g. "D" on a float).
std::optional<std::string> FormatValue(const FormatArg& arg, std::string_view format);

}  // namespace engine
