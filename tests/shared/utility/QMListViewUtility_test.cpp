// Inspector-toolkit helpers: row templates, refreshed row buttons and their clicks, hover colours and
// label styles.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/list_view.h"
#include "engine/ui/toolkit_controls.h"
#include "shared/utility/QMColors.h"
#include "shared/utility/QMLabelExtensions.h"
#include "shared/utility/QMListViewUtility.h"
#include "shared/utility/QMToggleExtensions.h"
#include "shared/utility/QMVisualElementExtensions.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Shared::Utility;
using namespace engine::toolkit;

namespace {

// Checks the helpers that build and refresh list rows, along with hover colours and label styles.
// The fixture makes a list view of three rows from the reorderable template, and its members are
// shared within a test: callbacks append to clicks, and the tests read the order of each row's
// children by name. The refresh helpers take the view, the backing list and a callback, and move
// the refreshed control to the end of its wrapper. Later tests work on single elements without the
// view.
class QMListViewUtilityTest : public testing_support::EngineTest {
protected:
    ListView view;
    std::vector<std::string> items = {"a", "b", "c"};
    std::vector<int> clicks;

    QMListViewUtilityTest() {
        // The factory has to be in place before rebuild, which creates the rows from it.
        view.makeItem = [] { return QMListViewUtility::MakeItemWrapperReorderable(true); };
        view.setItemsSource(items.size());
        view.rebuild();
    }
    // Dereferences without a check, so the row must exist, here 0 to 2, and must come from the
    // template with a right-hand wrapper.
    VisualElement& right(int row) { return *view.rowAt(row)->q("itemWrapperRight"); }
    // Lists direct children only, in their order, so a comparison checks both presence and
    // position.
    std::vector<std::string> names(const VisualElement& e) {
        std::vector<std::string> out;
        for (int i = 0; i < e.childCount(); ++i) out.push_back(e.childAt(i)->name);
        return out;
    }
};

TEST_F(QMListViewUtilityTest, RowTemplatesHoldTheirPartsInOrder) {
    std::unique_ptr<VisualElement> row = QMListViewUtility::MakeItemWrapperReorderable(true);
    EXPECT_EQ(row->name, "itemWrapper");
    EXPECT_EQ(names(*row), (std::vector<std::string>{"itemWrapperLeft", "itemWrapperRight"}));
    EXPECT_EQ(names(*row->q("itemWrapperRight")), (std::vector<std::string>{"itemCopy", "itemRemove"}));
    // The label isn't a direct child of the row, as the names above show; the query searches
    // deeper levels too.
    auto* label = row->q<Label>("itemLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->style.width, 180);
    EXPECT_EQ(label->style.fontStyle, engine::FontStyle::Bold);
    auto* remove = row->q<Button>("itemRemove");
    EXPECT_EQ(remove->text, "-");
    EXPECT_EQ(remove->tooltip, "Remove");
    EXPECT_EQ(row->q<Button>("itemCopy")->tooltip, "Duplicate");
    // Without the flag the copy button is left out. The temporary row lives until the end of the
    // full expression, so its wrapper can still be read here.
    EXPECT_EQ(names(*QMListViewUtility::MakeItemWrapperReorderable(false)->q("itemWrapperRight")),
              std::vector<std::string>{"itemRemove"});

    std::unique_ptr<VisualElement> plain = QMListViewUtility::MakeItemWrapperNotReorderable();
    EXPECT_EQ(plain->style.marginLeft, 8);
    // The fixed-order template has an outer element with a margin, and its wrapper holds label and
    // button directly, with no left and right parts.
    EXPECT_EQ(names(*plain->q("itemWrapper")), (std::vector<std::string>{"itemLabel", "itemRemove"}));
    EXPECT_EQ(plain->q("itemWrapperRight"), nullptr);
}

TEST_F(QMListViewUtilityTest, RefreshedButtonsCallBackWithTheirRowsIndexOncePerRow) {
    const auto note = [this](int i) { clicks.push_back(i); };
    QMListViewUtility::CreateItemRemoves(view, items, note);
    // Refreshing a second time must not add another button or a second callback for the same
    // click.
    QMListViewUtility::CreateItemRemoves(view, items, note);
    // The 10 added here tells copy clicks from remove clicks: row 2 notes 12.
    QMListViewUtility::CreateItemCopies(view, items, [this](int i) { clicks.push_back(10 + i); });
    // One of each per row; the refreshed buttons go to the end.
    EXPECT_EQ(names(right(1)), (std::vector<std::string>{"itemRemove", "itemCopy"}));
    right(1).q<Button>("itemRemove")->click();
    right(2).q<Button>("itemCopy")->click();
    // Exactly two entries: the remove click on row 1 called back once despite the double refresh.
    EXPECT_EQ(clicks, (std::vector<int>{1, 12}));

    // Rows beyond the list or the source are left alone.
    std::vector<std::string> shorter = {"a"};
    // With a one-item list only row 0 is refreshed. Its remove button moves behind the copy
    // button, while row 1 keeps the order from the earlier calls.
    QMListViewUtility::CreateItemRemoves(view, shorter, note);
    EXPECT_EQ(names(right(1)), (std::vector<std::string>{"itemRemove", "itemCopy"}));
    EXPECT_EQ(names(right(0)), (std::vector<std::string>{"itemCopy", "itemRemove"}));
}

TEST_F(QMListViewUtilityTest, ARowsToggleMovesToTheEndOfIt) {
    // The template has no toggle, so only row 0 gets one, placed first so that a move to the end
    // can be seen.
    right(0).insert(0, std::make_unique<Toggle>("", "itemToggle"));
    QMListViewUtility::CreateItemToggle(view, items, [this](int i) { clicks.push_back(i); });
    EXPECT_EQ(names(right(0)), (std::vector<std::string>{"itemCopy", "itemRemove", "itemToggle"}));
    EXPECT_EQ(names(right(1)), (std::vector<std::string>{"itemCopy", "itemRemove"}));
    // Wiring up the toggle must not call back by itself.
    EXPECT_TRUE(clicks.empty());
}

TEST_F(QMListViewUtilityTest, HoverRestoresTheBackgroundTheElementHadWhenAskedToRestoreTheEmptyColour) {
    VisualElement element;
    element.style.backgroundColor = engine::Color(0.1f, 0.2f, 0.3f, 1);
    // The clear colour as the last argument means "restore what is there now", so the background
    // must be set before this call.
    QMVisualElementExtensions::QMBackgroundColorHover(element, engine::Color::red(), engine::Color::clear());
    element.style.backgroundColor = engine::Color::green();  // a later change is not what is restored
    element.sendPointerEnter();
    EXPECT_EQ(element.style.backgroundColor, engine::Color::red());
    element.sendPointerLeave();
    EXPECT_EQ(element.style.backgroundColor, engine::Color(0.1f, 0.2f, 0.3f, 1));

    VisualElement unset;
    // A leave colour other than clear is used as given.
    QMVisualElementExtensions::QMBackgroundColorHover(unset, engine::Color::red(), engine::Color::blue());
    unset.sendPointerEnter();
    unset.sendPointerLeave();
    EXPECT_EQ(unset.style.backgroundColor, engine::Color::blue());
}

TEST_F(QMListViewUtilityTest, LabelAndToggleStyles) {
    Label header;
    QMLabelExtensions::QMHeaderSmall(header);
    EXPECT_EQ(header.style.paddingTop, 4);
    EXPECT_EQ(header.style.paddingBottom, 4);
    EXPECT_EQ(header.style.paddingLeft, 0);
    EXPECT_EQ(header.style.fontStyle, engine::FontStyle::Bold);

    Label floatLabel;
    QMLabelExtensions::QMFloatFieldLabel(floatLabel);
    // Comparing whole vectors makes the order of the classes count as well as their presence.
    EXPECT_EQ(floatLabel.classes(),
              (std::vector<std::string>{FieldClasses::baseFieldLabel, FieldClasses::textFieldLabel,
                                        FieldClasses::floatFieldLabel, FieldClasses::labelWithDragger}));

    Toggle toggle;
    QMToggleExtensions::QMToggleStyleDefault(toggle);
    EXPECT_EQ(toggle.style.top, 2);
    // The alpha is 125 of 255, about 0.49, so the red is half transparent.
    EXPECT_EQ(QMColors::HoverButtonRed(), engine::Color(1, 0, 0, 125.0f / 255));
}

}  // namespace
