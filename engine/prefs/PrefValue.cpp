/*
 * Maps a value's variant index to a name; the cases must follow the order of PrefValue's
 * alternatives.
 */
#include "engine/prefs/PrefValue.h"

namespace engine {

const char* PrefTypeName(const PrefValue& value) {
    switch (value.index()) {
        case 0: return "bool";
        case 1: return "int";
        case 2: return "float";
        case 3: return "string";
        default: return "null string";
    }
}

}  // namespace engine
