#pragma once
// A record that fills its fields from a record buffer, in its fixed field order.
namespace Fernvale {

class NativeDataReader;

class INativeDataReader {
public:
    virtual ~INativeDataReader() = default;
    virtual void Reader(NativeDataReader& reader) = 0;
};

}  // namespace Fernvale
