#pragma once
// Base of every studio event. Events are plain objects; a sender may keep one and fire it
// again.
namespace Tallmoor {

class Event {
public:
    virtual ~Event() = 0;

protected:
    Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
};

inline Event::~Event() = default;

}  // namespace Tallmoor
