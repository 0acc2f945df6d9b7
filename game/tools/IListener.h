#pragma once
// An object whose handler methods receive studio events. C++ has no reflection, so a
// listener lists its handlers itself, in order:
//   void DeclareHandlers(EventHandlers& h) override { h.Add(&Foo::OnCover); h.Add(&Foo::OnReveal); }
#include <memory>

namespace Tallmoor {

class EventHandlers;

class IListener {
public:
    virtual ~IListener();

    virtual void DeclareHandlers(EventHandlers& handlers) = 0;

protected:
    IListener() : life_(std::make_shared<Life>()) {}
    // A copy is a new listener: it is not registered.
    IListener(const IListener&) : IListener() {}
    IListener& operator=(const IListener&) { return *this; }

private:
    friend class EventManager;
    // Cleared by the destructor, so a dispatch already under way skips this listener.
    struct Life {
        bool alive = true;
    };
    std::shared_ptr<Life> life_;
    bool added_ = false;
};

}  // namespace Tallmoor
