#pragma once
// The JSON shape of every wrapped value: an object with the one member "value".
#include <utility>

#include "engine/core/TypeRegistry.h"

namespace Tallmoor {

template <class T>
class SerializableWrapper {
public:
    explicit SerializableWrapper(T value) : value(std::move(value)) {}

    const T& Value() const& { return value; }
    T Value() && { return std::move(value); }

    static void Bind(engine::RecordBuilder<SerializableWrapper>& b) { b.Field("value", &SerializableWrapper::value); }

private:
    T value;
};

}  // namespace Tallmoor
