// The retained-mode element toolkit: trees, classes, styles, pointer callbacks, controls, list views.

#include <gtest/gtest.h>

#include "engine/ui/list_view.h"
#include "engine/ui/toolkit_controls.h"

using namespace engine;
using namespace engine::toolkit;

namespace {

// Exercises the element toolkit directly, with no engine fixture or runtime: tests build trees,
// send pointer events and clicks by hand, and check the effects at once. Parents own their
// children through unique pointers, so the references and raw pointers used here only borrow
// elements. List rows come from two callbacks, one making a row and one filling it for an index,
// which run when the list is rebuilt.
TEST(ToolkitTest, ElementsFormATreeFoundByNameAndType) {
    VisualElement root("root");
    auto& row = root.add<VisualElement>("itemWrapper");
    auto& left = row.add<VisualElement>("itemWrapperLeft");
    auto& right = row.add<VisualElement>("itemWrapperRight");
    left.add<Label>("Bones", "itemLabel");
    right.add<Button>("-", "itemRemove");
    // Inserting at 0 puts the copy button ahead of the remove button, so the remove button moves
    // to index 1.
    right.insert(0, std::make_unique<Button>("=", "itemCopy"));

    EXPECT_EQ(root.q("itemWrapperRight"), &right);
    EXPECT_EQ(right.parent(), &row);
    EXPECT_EQ(root.q<Label>()->text, "Bones");
    EXPECT_EQ(root.q<Button>("itemRemove")->text, "-");
    // Name and type must both match the same element; the search does not fall back to another
    // button.
    EXPECT_EQ(root.q<Button>("itemLabel"), nullptr);  // that name is a label
    EXPECT_EQ(right.childAt(0)->name, "itemCopy");
    EXPECT_EQ(right.childAt(5), nullptr);

    // Removal hands ownership back to the caller. The element stays alive in this pointer with no
    // parent, and can be added again later.
    std::unique_ptr<VisualElement> taken = right.remove(*right.childAt(1));
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(right.childCount(), 1);
    EXPECT_FALSE(right.remove(*taken));  // no longer a child
    // Adding appends, so the button lands after the copy button, at index 1 again.
    right.add(std::move(taken));
    EXPECT_EQ(right.indexOf(*root.q("itemRemove")), 1);
}

TEST(ToolkitTest, ClassesStylesAndPointerCallbacks) {
    Label label("Header");
    label.addClass("field__label");
    // A repeated class is stored once, which is why two classes are counted, and why one removal
    // is enough to clear it.
    label.addClass("field__label");
    label.addClass("float-field__label");
    EXPECT_EQ(label.classes().size(), 2u);
    label.removeClass("field__label");
    EXPECT_FALSE(label.hasClass("field__label"));
    EXPECT_TRUE(label.hasClass("float-field__label"));

    EXPECT_FALSE(label.style.backgroundColor.has_value());
    label.style.paddingTop = 4;
    label.style.fontStyle = FontStyle::Bold;
    label.style.textAlign = TextAnchor::MiddleLeft;
    label.style.flexGrow = 1;
    label.tooltip = "Remove";

    const Color original = Color(0.2f, 0.2f, 0.2f, 1);
    label.style.backgroundColor = original;
    std::vector<std::string> events;
    // The callbacks capture locals by reference, so the events are sent while those locals are
    // still in scope.
    label.onPointerEnter([&] {
        events.push_back("enter");
        label.style.backgroundColor = Color::red();
    });
    label.onPointerLeave([&] {
        events.push_back("leave");
        label.style.backgroundColor = original;
    });
    label.sendPointerEnter();
    EXPECT_EQ(label.style.backgroundColor, Color::red());
    label.sendPointerLeave();
    EXPECT_EQ(label.style.backgroundColor, original);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "leave"}));
}

TEST(ToolkitTest, ButtonsTogglesAndListViewRows) {
    ListView list("modules");
    int removed = -1;
    list.makeItem = [] {
        auto row = std::make_unique<VisualElement>("itemWrapper");
        row->add<Label>("", "itemLabel");
        row->add<Toggle>("on", "itemToggle");
        return row;
    };
    list.bindItem = [&](VisualElement& row, int index) {
        row.q<Label>("itemLabel")->text = "Module " + std::to_string(index);
        // The index is copied into the handler because the parameter is gone when the click
        // arrives, while the result is captured by reference so the test can read it.
        row.add<Button>("-", "itemRemove").onClicked([&removed, index] { removed = index; });
    };
    list.rebuild();
    EXPECT_EQ(list.childCount(), 0);  // no items source yet

    list.setItemsSource(3);
    list.rebuild();
    ASSERT_EQ(list.childCount(), 3);
    EXPECT_EQ(list.rowAt(2)->q<Label>()->text, "Module 2");
    EXPECT_EQ(list.rowAt(3), nullptr);
    list.rowAt(1)->q<Button>("itemRemove")->click();
    EXPECT_EQ(removed, 1);

    Toggle* toggle = list.rowAt(0)->q<Toggle>();
    std::vector<bool> changes;
    toggle->onValueChanged([&](bool v) { changes.push_back(v); });
    toggle->setValue(true);
    // Setting the value it already has notifies nobody. The silent reset to false still counts as
    // a change of state, so the last call goes from false to true and adds the second entry.
    toggle->setValue(true);
    toggle->setValueWithoutNotify(false);
    toggle->setValue(true);
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));

    list.setItemsSource(1);
    list.rebuild();
    EXPECT_EQ(list.childCount(), 1);
}

}  // namespace
