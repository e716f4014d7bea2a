/*
 * Rebuilds the rows from scratch, adding each row that makeItem returns to the list before
 * bindItem fills it.
 */
#include "engine/ui/list_view.h"

namespace engine::toolkit {

void ListView::rebuild() {
    clear();
    if (!itemsCount_ || !makeItem) return;
    for (size_t i = 0; i < *itemsCount_; ++i) {
        std::unique_ptr<VisualElement> row = makeItem();
        if (!row) continue;
        VisualElement& added = add(std::move(row));
        if (bindItem) bindItem(added, static_cast<int>(i));
    }
}

}  // namespace engine::toolkit
