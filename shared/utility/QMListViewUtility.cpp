/*
 * Builds the rows of list views and later rewires the controls in them. The row makers return
 * detached elements whose buttons have no click action yet. Once the view has its items and rows,
 * ReplaceButtons swaps in buttons that report their row index, and MoveToggles shifts toggles,
 * both reaching the row through RowRight. Each of these passes appends at the right end, so the
 * pass run last decides which control stands outermost.
 */
#include "shared/utility/QMListViewUtility.h"

#include "shared/utility/QMColors.h"
#include "shared/utility/QMVisualElementExtensions.h"

namespace Quillmarsh::Shared::Utility {

using engine::toolkit::Button;
using engine::toolkit::Label;
using engine::toolkit::VisualElement;

// The name "itemRemove" is the key by which ReplaceButtons finds the old button, so it must match
// the one CreateItemRemoves passes. The same holds for "itemCopy".
std::unique_ptr<Button> QMListViewUtility::CreateItemRemoveButton() {
    auto button = std::make_unique<Button>("-", "itemRemove");
    button->tooltip = "Remove";
    QMVisualElementExtensions::QMBackgroundColorHover(*button, QMColors::HoverButtonRed(), engine::Color::clear());
    return button;
}

std::unique_ptr<Button> QMListViewUtility::CreateItemCopyButton() {
    auto button = std::make_unique<Button>("\u2261", "itemCopy");
    button->tooltip = "Duplicate";
    QMVisualElementExtensions::QMBackgroundColorHover(*button, QMColors::SceneHeaderBlue(), engine::Color::clear());
    return button;
}

std::unique_ptr<Label> QMListViewUtility::MakeItemLabel() {
    auto label = std::make_unique<Label>("", "itemLabel");
    label->style.width = 180;
    label->style.textAlign = engine::TextAnchor::MiddleLeft;
    label->style.color = QMColors::InspectorVariableText();
    QMVisualElementExtensions::QMBackgroundColorHover(*label, QMColors::ListViewHover(), engine::Color::clear());
    label->style.fontStyle = engine::FontStyle::Bold;
    // The label takes the free width of its row, which pushes what follows it to the right edge.
    label->style.flexGrow = 1;
    return label;
}

std::unique_ptr<VisualElement> QMListViewUtility::MakeItemWrapperReorderable(bool createItemCopy) {
    auto wrapper = std::make_unique<VisualElement>("itemWrapper");
    wrapper->style.flexDirection = engine::toolkit::FlexDirection::Row;
    wrapper->style.justifyContent = engine::toolkit::Justify::SpaceBetween;
    auto left = std::make_unique<VisualElement>("itemWrapperLeft");
    left->style.flexDirection = engine::toolkit::FlexDirection::Row;
    left->style.flexGrow = 1;
    auto right = std::make_unique<VisualElement>("itemWrapperRight");
    right->style.flexDirection = engine::toolkit::FlexDirection::Row;
    // The duplicate button goes in first so that a fresh row ends with the remove button.
    if (createItemCopy) right->add(CreateItemCopyButton());
    left->add(MakeItemLabel());
    right->add(CreateItemRemoveButton());
    wrapper->add(std::move(left));
    wrapper->add(std::move(right));
    return wrapper;
}

// Having no "itemWrapperRight", these rows are skipped by ReplaceButtons and MoveToggles, and
// their remove button stays as built.
std::unique_ptr<VisualElement> QMListViewUtility::MakeItemWrapperNotReorderable() {
    auto outer = std::make_unique<VisualElement>();
    outer->style.backgroundColor = QMColors::ListViewBackground();
    outer->style.marginLeft = 8;
    auto wrapper = std::make_unique<VisualElement>("itemWrapper");
    wrapper->style.flexDirection = engine::toolkit::FlexDirection::Row;
    wrapper->add(MakeItemLabel());
    wrapper->add(CreateItemRemoveButton());
    outer->add(std::move(wrapper));
    return outer;
}

VisualElement* QMListViewUtility::RowRight(const engine::toolkit::ListView& listView, size_t count, int32_t index) {
    // A negative index turns into a huge size_t and fails the comparison, so it yields null as
    // well. With 5 list items and 3 in the view, indices 3 and 4 are skipped.
    if (!listView.hasItemsSource() || static_cast<size_t>(index) >= listView.itemsCount() ||
        static_cast<size_t>(index) >= count)
        return nullptr;
    VisualElement* row = listView.rowAt(index);
    if (!row) return nullptr;
    // A row made by MakeItemWrapperReorderable is itself "itemWrapper"; look below it.
    return row->q("itemWrapperRight");
}

void QMListViewUtility::ReplaceButtons(engine::toolkit::ListView& listView, size_t count, const char* buttonName,
                                       std::unique_ptr<Button> (*make)(), const std::function<void(int32_t)>& clicked) {
    for (size_t i = 0; i < count; ++i) {
        const auto index = static_cast<int32_t>(i);
        VisualElement* right = RowRight(listView, count, index);
        if (!right) continue;
        // remove hands back ownership of the element, as MoveToggles uses it; here the result is
        // dropped, which destroys the old button. Swapping the button keeps one click action per
        // button however often the rows are refreshed.
        if (Button* old = right->q<Button>(buttonName)) old->parent()->remove(*old);
        std::unique_ptr<Button> button = make();
        // The callback is captured by copy because the click comes after this call has returned.
        // The index is fixed now, so the pass has to run again when rows are added, removed or
        // reordered.
        button->onClicked([clicked, index] {
            if (clicked) clicked(index);
        });
        right->add(std::move(button));
    }
}

void QMListViewUtility::MoveToggles(engine::toolkit::ListView& listView, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        VisualElement* right = RowRight(listView, count, static_cast<int32_t>(i));
        if (!right) continue;
        auto* toggle = right->q<engine::toolkit::Toggle>("itemToggle");
        if (!toggle) continue;
        // The same toggle is detached and added again, so its value and handlers stay with it.
        right->add(toggle->parent()->remove(*toggle));
    }
}

}  // namespace Quillmarsh::Shared::Utility
