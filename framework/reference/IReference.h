#pragma once
// An object the reference pool can recycle: Clear puts it back to its fresh state.
namespace framework {

class ReferencePool;

class IReference {
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;

private:
    friend class ReferencePool;
    bool inPool_ = false;  // guarded by the pool's lock; catches a second Release
};

}  // namespace framework
