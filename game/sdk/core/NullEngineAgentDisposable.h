#pragma once
// The handle of a call with nothing to cancel: disposed from the start.
#include "game/sdk/core/IEngineAgentDisposable.h"

namespace Fernvale {

class NullEngineAgentDisposable final : public IEngineAgentDisposable {
public:
    bool Disposed() const override { return true; }
    void Dispose() override {}
};

}  // namespace Fernvale
