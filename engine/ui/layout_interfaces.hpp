#pragma once
// Layout roles. An element reports the sizes it wants; a controller sets the
// rects of its children (a group) or of its own object (a self controller,
// a size fitter). The UI system runs them once per frame; see UiSystem::RunLayout.
namespace engine {

/// Sizes in canvas units; a negative value means "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Called bottom-up before the controllers of the axis run.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1.f; }
    virtual float PreferredWidth() const { return -1.f; }
    virtual float FlexibleWidth() const { return -1.f; }
    virtual float MinHeight() const { return -1.f; }
    virtual float PreferredHeight() const { return -1.f; }
    virtual float FlexibleHeight() const { return -1.f; }
    /// Among the elements of one object, the highest priority that has an opinion wins.
    virtual int LayoutPriority() const { return 0; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

/// Controls its own rect; runs before the groups of the same object.
class ILayoutSelfController : public ILayoutController {};

/// An object a parent group leaves alone.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

}  // namespace engine
