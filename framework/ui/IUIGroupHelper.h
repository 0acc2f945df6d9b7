#pragma once
// What a form group asks of its helper. The helper is a component: its object is the
// group's root, under which the group's forms are placed.
namespace framework {

class IUIGroupHelper {
public:
    virtual ~IUIGroupHelper() = default;
    // The group's depth was set (when the group is added, and on every change).
    virtual void SetDepth(int depth) = 0;
};

}  // namespace framework
