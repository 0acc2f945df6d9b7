#pragma once
// Names of the facade's enumerations: the texts that cross the bridge. Each enumeration
// specialises EnumNames with its own name (TYPE) and its names in value order (values 0,
// 1, 2, ...).
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Ombrix {

template <class E>
struct EnumNames;

// The enumerator's name; a value without one is written as its number.
template <class E>
std::string NameOf(E value) {
    const auto index = static_cast<std::size_t>(value);
    const auto& names = EnumNames<E>::NAMES;
    return index < names.size() ? std::string(names[index]) : std::to_string(static_cast<long long>(value));
}

// The enumerator named by `text`, ignoring (ASCII) case; none for any other text.
template <class E>
std::optional<E> ParseEnum(std::string_view text) {
    const auto& names = EnumNames<E>::NAMES;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view name = names[i];
        if (name.size() != text.size()) continue;
        bool same = true;
        for (std::size_t c = 0; c < name.size() && same; ++c) {
            const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
            same = lower(name[c]) == lower(text[c]);
        }
        if (same) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace Ombrix
