#pragma once
// The rows of the inspectors' list views: a label with a remove button and, optionally, a duplicate
// button; and refreshing those buttons on every row of a list view.
//
// Row parts are found by name: "itemWrapper", "itemWrapperLeft", "itemWrapperRight", "itemLabel",
// "itemRemove", "itemCopy", "itemToggle". The refresh operations act on rows that have an
// "itemWrapperRight", for each item index below both the list's count and the view's items source.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/list_view.h"
#include "engine/ui/toolkit_controls.h"

namespace Quillmarsh::Shared::Utility {

class QMListViewUtility {
public:
    QMListViewUtility() = delete;

    // "itemWrapper" (a row, its ends apart) holding "itemWrapperLeft" with the label "itemLabel" and
    // "itemWrapperRight" with the duplicate button (with createItemCopy) and then the remove button.
    static std::unique_ptr<engine::toolkit::VisualElement> MakeItemWrapperReorderable(bool createItemCopy);
    // An outer element (background (70, 70, 70), left margin 8) holding "itemWrapper" with the label
    // "itemLabel" and a remove button. It has no "itemWrapperRight".
    static std::unique_ptr<engine::toolkit::VisualElement> MakeItemWrapperNotReorderable();

    // Gives each row a new remove button at the end of its "itemWrapperRight" (replacing the old
    // one) whose click calls itemRemovedClicked with the row's index.
    template <class T>
    static void CreateItemRemoves(engine::toolkit::ListView& listView, const std::vector<T>& itemList,
                                  std::function<void(int32_t)> itemRemovedClicked) {
        ReplaceButtons(listView, itemList.size(), "itemRemove", &CreateItemRemoveButton, std::move(itemRemovedClicked));
    }
    // The same with the duplicate button and itemCopyClicked.
    template <class T>
    static void CreateItemCopies(engine::toolkit::ListView& listView, const std::vector<T>& itemList,
                                 std::function<void(int32_t)> itemCopyClicked) {
        ReplaceButtons(listView, itemList.size(), "itemCopy", &CreateItemCopyButton, std::move(itemCopyClicked));
    }
    // Moves each row's toggle "itemToggle" to the end of its "itemWrapperRight". itemToggleClicked is
    // not called.
    template <class T>
    static void CreateItemToggle(engine::toolkit::ListView& listView, const std::vector<T>& itemList,
                                 std::function<void(int32_t)> /*itemToggleClicked*/) {
        MoveToggles(listView, itemList.size());
    }

private:
    static std::unique_ptr<engine::toolkit::Button> CreateItemRemoveButton();
    static std::unique_ptr<engine::toolkit::Button> CreateItemCopyButton();
    static std::unique_ptr<engine::toolkit::Label> MakeItemLabel();
    // The "itemWrapperRight" of row `index`, or null when the row is to be skipped.
    static engine::toolkit::VisualElement* RowRight(const engine::toolkit::ListView& listView, size_t count,
                                                    int32_t index);
    static void ReplaceButtons(engine::toolkit::ListView& listView, size_t count, const char* buttonName,
                               std::unique_ptr<engine::toolkit::Button> (*make)(),
                               const std::function<void(int32_t)>& clicked);
    static void MoveToggles(engine::toolkit::ListView& listView, size_t count);
};

}  // namespace Quillmarsh::Shared::Utility
