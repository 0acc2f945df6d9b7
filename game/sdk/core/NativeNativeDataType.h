#pragma once
// The value codec's entry for a registered record type: a value is a std::shared_ptr<T>,
// travelling as a nested record (presence byte, then the record's fields).
#include <concepts>
#include <cstdint>
#include <memory>

#include "game/sdk/core/INativeData.h"
#include "game/sdk/core/TypedNativeDataType.h"

namespace Fernvale {

template <class T>
requires std::derived_from<T, INativeData> && std::default_initializable<T>
class NativeNativeDataType final : public TypedNativeDataType<std::shared_ptr<T>> {
public:
    explicit NativeNativeDataType(std::int32_t id) : id_(id) {}
    std::int32_t Type() const override { return id_; }
    std::size_t MinBodySize() const override { return 1; }

protected:
    std::shared_ptr<T> ReadBody(NativeDataReader& reader) const override { return reader.ReadNativeData<T>(); }
    void WriteBody(NativeDataWriter& writer, const std::shared_ptr<T>& value) const override {
        writer.WriteNativeData(value);
    }

private:
    std::int32_t id_;
};

}  // namespace Fernvale
