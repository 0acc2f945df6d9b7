#pragma once
// A record that appends its fields to a record buffer, in the order its reader takes them.
namespace Fernvale {

class NativeDataWriter;

class INativeDataWriter {
public:
    virtual ~INativeDataWriter() = default;
    virtual void Writer(NativeDataWriter& writer) const = 0;
};

}  // namespace Fernvale
