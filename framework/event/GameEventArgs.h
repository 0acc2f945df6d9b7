#pragma once
// The base of every event on the event pool. Event objects are pooled: the pool hands them
// back to the reference pool after dispatch, so a handler copies what it needs.
#include <typeinfo>

#include "framework/reference/IReference.h"

namespace framework {

class GameEventArgs : public IReference {
public:
    // The id handlers subscribe under; usually EventId<the event class>().
    virtual int Id() const = 0;
};

namespace detail {
int RegisterEventType(const std::type_info& type);
}

// One id per event class, fixed on first use for the rest of the run.
template <class T>
int EventId() {
    static const int id = detail::RegisterEventType(typeid(T));
    return id;
}

}  // namespace framework
