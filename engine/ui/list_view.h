#pragma once
// A list view of the toolkit: one row element per item of its items source. Headless, every item has
// a row (nothing is virtualised): rebuild() makes the rows with makeItem and fills each with
// bindItem; the rows are the list view's children, in item order.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "engine/ui/visual_element.h"

namespace engine::toolkit {

class ListView : public VisualElement {
public:
    using VisualElement::VisualElement;

    std::function<std::unique_ptr<VisualElement>()> makeItem;
    std::function<void(VisualElement& row, int index)> bindItem;

    // The items source, by its number of items; none until set.
    void setItemsSource(size_t count) { itemsCount_ = count; }
    void clearItemsSource() { itemsCount_.reset(); }
    bool hasItemsSource() const { return itemsCount_.has_value(); }
    size_t itemsCount() const { return itemsCount_.value_or(0); }

    // Replaces the rows: one per item (none without an items source or without makeItem).
    void rebuild();
    // The root element of row `index`; null when there is no such row.
    VisualElement* rowAt(int index) const { return childAt(index); }

private:
    std::optional<size_t> itemsCount_;
};

}  // namespace engine::toolkit
