// The money display.

#include "game/MoneyCounter.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/MoneyAdd.h"
#include "game/SaveManager.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

// Checks that the label follows the save manager's money, by comparing its text before and after a
// grant.
class MoneyCounterTest : public game_test::GameTest {};

TEST_F(MoneyCounterTest, ShowsTheMoneyEveryFrame) {
    GameObject::create("Save Manager").addComponent<SaveManager>();
    GameObject& label = inactive("Money");
    Text& text = label.addComponent<Text>();
    label.addComponent<MoneyCounter>();
    label.setActive(true);
    frames(1);
    EXPECT_EQ(text.text, "0");
    // Granted after the label has already shown 0, so the new text must come from a later refresh
    // and not from its start.
    GameObject::create("Grants").addComponent<MoneyAdd>().Buy100();
    frames(1);
    EXPECT_EQ(text.text, "100");
}

}  // namespace
