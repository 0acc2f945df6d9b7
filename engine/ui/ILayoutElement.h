#pragma once
// The layout interfaces. Elements report sizes (a negative value means no preference);
// controllers set rectangles; an ignorer takes its object out of its parent's layout.
// Interface components implement them beside their component base.

namespace engine {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called children first, before the sizes of that axis are read.
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    // Among the elements of one object, the highest priority with a preference wins.
    virtual int layoutPriority() const = 0;
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    // Called parents first, horizontal for the whole tree before vertical.
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Sets the rectangles of its children.
class ILayoutGroup : public ILayoutController {};
// Sets its own rectangle; runs before the groups of the same object.
class ILayoutSelfController : public ILayoutController {};

class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
