#pragma once
// Random (version 4) identifiers as lower-case hyphenated text.
#include <cstdint>
#include <string>

namespace engine {

class Guid {
public:
    // "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", y one of 8 9 a b. Safe from any thread.
    static std::string NewGuid();
    // Makes the following identifiers reproducible.
    static void SetSeedForTests(std::uint64_t seed);
};

}  // namespace engine
