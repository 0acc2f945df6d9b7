#pragma once
// The nodes of one holder table, built together on first use and kept for the run. A
// fresh world (tests) drops them, so that the next use builds them again from the store.
#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"

namespace Tallmoor {

template <class Table>
class SettingHolder {
public:
    // Main thread only, as every node.
    static Table& Get() {
        if (table_) return *table_;
        return Build();
    }

private:
    static Table& Build() {
        // A table whose defaults read itself would see half-built nodes.
        if (building_) throw std::logic_error("a setting table was used while it was being built");
        static const bool hooked = [] {
            engine::Engine::AddResetHook([] { delete std::exchange(table_, nullptr); });
            return true;
        }();
        (void)hooked;
        building_ = true;
        struct Done {
            ~Done() { building_ = false; }
        } done;
        table_ = new Table();
        return *table_;
    }

    static inline Table* table_ = nullptr;
    static inline bool building_ = false;
};

}  // namespace Tallmoor
