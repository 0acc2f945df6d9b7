#pragma once
// A record of the native interface: read and written field by field, same order both ways.
// Types used with the generic record reads are constructible empty.
#include "game/sdk/core/INativeDataReader.h"
#include "game/sdk/core/INativeDataWriter.h"

namespace Fernvale {

class INativeData : public INativeDataReader, public INativeDataWriter {};

}  // namespace Fernvale
