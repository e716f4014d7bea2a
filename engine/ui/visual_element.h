#pragma once
// The retained-mode element toolkit for inspector helpers: a tree of elements with names, style
// classes, style values, tooltips and pointer callbacks. Headless: nothing is laid out or drawn; the
// tree holds what a layout would read, and tests (or tools) send pointer events with
// sendPointerEnter() and sendPointerLeave().
//
// An element owns its children. Style values are optional: an unset value means "not set on this
// element" (the toolkit's default, or inherited).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/ui/ui_types.h"

namespace engine::toolkit {

enum class FlexDirection { Column, ColumnReverse, Row, RowReverse };
enum class Justify { FlexStart, Center, FlexEnd, SpaceBetween, SpaceAround };
enum class Align { Auto, FlexStart, Center, FlexEnd, Stretch };

// Lengths in pixels.
struct ElementStyle {
    std::optional<float> paddingLeft, paddingRight, paddingTop, paddingBottom;
    std::optional<float> marginLeft, marginRight, marginTop, marginBottom;
    std::optional<float> width, height, left, top;
    std::optional<float> flexGrow, flexShrink;
    std::optional<FlexDirection> flexDirection;
    std::optional<Justify> justifyContent;
    std::optional<Align> alignItems;
    std::optional<TextAnchor> textAlign;
    std::optional<FontStyle> fontStyle;
    std::optional<Color> color;            // text colour
    std::optional<Color> backgroundColor;
};

class VisualElement {
public:
    explicit VisualElement(std::string elementName = {}) : name(std::move(elementName)) {}
    virtual ~VisualElement();
    VisualElement(const VisualElement&) = delete;
    VisualElement& operator=(const VisualElement&) = delete;

    std::string name;
    std::string tooltip;
    ElementStyle style;

    // ---- style classes ------------------------------------------------------------------------
    void addClass(std::string className);  // once; adding a present class does nothing
    void removeClass(std::string_view className);
    bool hasClass(std::string_view className) const;
    const std::vector<std::string>& classes() const { return classes_; }

    // ---- hierarchy ----------------------------------------------------------------------------
    // Adds `child` at the end (or at `index`, clamped to [0, childCount]) and returns it.
    VisualElement& add(std::unique_ptr<VisualElement> child);
    VisualElement& insert(int index, std::unique_ptr<VisualElement> child);
    template <class T, class... Args>
    T& add(Args&&... args) {
        return static_cast<T&>(add(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Takes a child out and hands it back; null when `child` is not a child of this element.
    std::unique_ptr<VisualElement> remove(const VisualElement& child);
    void clear();
    int childCount() const { return static_cast<int>(children_.size()); }
    VisualElement* childAt(int index) const;  // null outside [0, childCount)
    int indexOf(const VisualElement& child) const;  // -1 when not a child
    VisualElement* parent() const { return parent_; }

    // The first descendant (depth first, this element excluded) with `name` (any name when empty)
    // that is a T; null when there is none.
    template <class T = VisualElement>
    T* q(std::string_view named = {}) const {
        T* found = nullptr;
        visitDescendants([&](VisualElement& e) {
            if (!named.empty() && e.name != named) return false;
            found = dynamic_cast<T*>(&e);
            return found != nullptr;
        });
        return found;
    }

    // ---- pointer ------------------------------------------------------------------------------
    void onPointerEnter(std::function<void()> callback) { enter_.push_back(std::move(callback)); }
    void onPointerLeave(std::function<void()> callback) { leave_.push_back(std::move(callback)); }
    // Runs the callbacks registered for the pointer entering or leaving this element, in order.
    void sendPointerEnter();
    void sendPointerLeave();

private:
    // Calls fn on every descendant, depth first, until it returns true.
    bool visitDescendants(const std::function<bool(VisualElement&)>& fn) const;

    std::vector<std::string> classes_;
    std::vector<std::unique_ptr<VisualElement>> children_;
    VisualElement* parent_ = nullptr;  // non-owning: the parent owns this element
    std::vector<std::function<void()>> enter_, leave_;
};

}  // namespace engine::toolkit
