#pragma once
// A handle handed back to callers of the native interface: disposing it cancels what it stands for.
namespace Fernvale {

class IEngineAgentDisposable {
public:
    virtual ~IEngineAgentDisposable() = default;
    virtual bool Disposed() const = 0;
    virtual void Dispose() = 0;
};

}  // namespace Fernvale
