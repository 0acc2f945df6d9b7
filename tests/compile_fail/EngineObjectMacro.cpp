// Compiled by ctest with one CASE_ defined: each case must be refused by ENGINE_OBJECT's
// checks, and the file without a case must compile (so a refusal is not a typo here).
#include "engine/core/TypeRegistry.h"

namespace compile_fail {

class Base : public engine::Object {
    ENGINE_OBJECT(Base, engine::Object)
};

class Middle : public Base {
    ENGINE_OBJECT(Middle, Base)
};

class Other : public engine::Object {
    ENGINE_OBJECT(Other, engine::Object)
};

// An unregistered helper between two registered classes is allowed.
template <class T>
class Helper : public Middle {};

class Leaf : public Helper<Leaf> {
    ENGINE_OBJECT(Leaf, Helper<Leaf>)
};

#if defined(CASE_WRONG_CLASS)
class Copied : public Base {
    ENGINE_OBJECT(Middle, Base)
};
#elif defined(CASE_NOT_A_BASE)
class Unrelated : public Base {
    ENGINE_OBJECT(Unrelated, Other)
};
#elif defined(CASE_SKIPS_A_BASE)
class Skipping : public Middle {
    ENGINE_OBJECT(Skipping, Base)
};
#elif defined(CASE_ITSELF)
class Itself : public Base {
    ENGINE_OBJECT(Itself, Itself)
};
#elif defined(CASE_TEMPLATE_SKIPS_A_BASE)
template <class T>
class Generic : public Middle {
    ENGINE_OBJECT(Generic, engine::Object)
};
template class Generic<int>;
#endif

}  // namespace compile_fail
