/*
 * Elements form a tree in which the children list owns each child and parent_ points back up. Both
 * add() forms end in insert(), which sets the back pointer, and remove() clears it, so the two
 * sides stay in step. Lookups are linear scans, and pointer events run the registered callbacks
 * directly.
 */
#include "engine/ui/visual_element.h"

#include <algorithm>
#include <cassert>

namespace engine::toolkit {

VisualElement::~VisualElement() = default;

void VisualElement::addClass(std::string className) {
    if (!hasClass(className)) classes_.push_back(std::move(className));
}

void VisualElement::removeClass(std::string_view className) {
    std::erase_if(classes_, [&](const std::string& c) { return c == className; });
}

bool VisualElement::hasClass(std::string_view className) const {
    return std::find(classes_.begin(), classes_.end(), className) != classes_.end();
}

VisualElement& VisualElement::add(std::unique_ptr<VisualElement> child) {
    return insert(childCount(), std::move(child));
}

VisualElement& VisualElement::insert(int index, std::unique_ptr<VisualElement> child) {
    // A set parent_ means another element still owns the child, and a second owner would delete it
    // twice.
    assert(child && !child->parent_ && "add a new element, or one taken out with remove()");
    index = std::clamp(index, 0, childCount());
    child->parent_ = this;
    // Taken before the move below, which leaves `child` null.
    VisualElement& ref = *child;
    children_.insert(children_.begin() + index, std::move(child));
    return ref;
}

std::unique_ptr<VisualElement> VisualElement::remove(const VisualElement& child) {
    const int i = indexOf(child);
    if (i < 0) return nullptr;
    // Moving the pointer out first keeps the erase from destroying the element. A caller that
    // drops the result destroys it with its whole subtree.
    std::unique_ptr<VisualElement> out = std::move(children_[static_cast<size_t>(i)]);
    children_.erase(children_.begin() + i);
    out->parent_ = nullptr;
    return out;
}

// Destroys the children, so pointers from childAt() or q() into this subtree dangle afterwards.
void VisualElement::clear() { children_.clear(); }

VisualElement* VisualElement::childAt(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int VisualElement::indexOf(const VisualElement& child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &child) return static_cast<int>(i);
    return -1;
}

void VisualElement::sendPointerEnter() {
    // The copy lets a callback register another one during the loop; the newcomer first runs at
    // the next event.
    const auto callbacks = enter_;
    for (const auto& cb : callbacks)
        if (cb) cb();
}

void VisualElement::sendPointerLeave() {
    const auto callbacks = leave_;
    for (const auto& cb : callbacks)
        if (cb) cb();
}

bool VisualElement::visitDescendants(const std::function<bool(VisualElement&)>& fn) const {
    for (const auto& c : children_) {
        // An element is tested before its own children, and a true result unwinds every level at
        // once, which is how q() stops at its first match.
        if (fn(*c)) return true;
        if (c->visitDescendants(fn)) return true;
    }
    return false;
}

}  // namespace engine::toolkit
