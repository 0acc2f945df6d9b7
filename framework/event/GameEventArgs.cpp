#include "framework/event/GameEventArgs.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace framework::detail {

// The id is the type's name hash folded to 32 bits. Two classes whose hashes collide
// would receive each other's events, so a taken id moves on to the next free one.
int RegisterEventType(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<int, std::type_index> owners;
    const std::uint64_t hash = std::hash<std::string_view>{}(type.name());
    auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(hash ^ (hash >> 32)));
    std::lock_guard lock(mutex);
    for (;;) {
        auto [it, inserted] = owners.try_emplace(id, type);
        if (inserted || it->second == std::type_index(type)) return id;
        id = static_cast<std::int32_t>(static_cast<std::uint32_t>(id) + 1u);
    }
}

}  // namespace framework::detail
