// The immediate-mode overlay: labels recorded per pass, with styles copied from the skin.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/runtime/script_behaviour.h"
#include "engine/ui/overlay.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace overlay_test {

// Draws two labels per GUI pass from a script and checks what the overlay recorded after each
// runtime step. The script copies the skin's label style and recolours the copy, so its red text
// never reaches the shared skin. Its counter goes up after drawing, so the first pass shows 0 and
// the second 1, which also proves that a step runs one pass.
class CounterOverlay : public ScriptBehaviour {
    ENGINE_CLASS(CounterOverlay, ScriptBehaviour)
public:
    Color color = Color::black();
    int count = 0;

protected:
    void onGUI() override {
        OverlayStyle style = Overlay::skin().label;
        style.textColor = color;
        Overlay::label({10, 10, 175, 20}, std::to_string(count), style);
        Overlay::label({50, 10, 175, 20}, "<b>Count</b>", style);
        ++count;
    }
};

}  // namespace overlay_test

namespace {

using OverlayTest = testing_support::EngineTest;

TEST_F(OverlayTest, EachPassRecordsTheLabelsDrawnInIt) {
    auto& go = GameObject::create("Profiler");
    auto& overlay = go.addComponent<overlay_test::CounterOverlay>();
    overlay.color = Color::red();
    // Set before the step, because the script copies the skin's style while it draws.
    Overlay::skin().label.fontSize = 18;

    runtime.step();
    ASSERT_EQ(Overlay::drawnLabels().size(), 2u);
    const OverlayLabel& count = Overlay::drawnLabels()[0];
    EXPECT_EQ(count.text, "0");
    EXPECT_EQ(count.rect, (Rect{10, 10, 175, 20}));
    EXPECT_EQ(count.style.textColor, Color::red());
    EXPECT_EQ(count.style.fontSize, 18);  // the rest of the style comes from the skin
    EXPECT_EQ(Overlay::skin().label.textColor, Color::white());  // the skin itself is unchanged
    ASSERT_EQ(Overlay::findLabels("Count").size(), 1u);
    EXPECT_EQ(Overlay::findLabels("Count")[0].text, "<b>Count</b>");

    runtime.step();
    // Still two labels, not four: a pass replaces the previous list instead of adding to it.
    ASSERT_EQ(Overlay::drawnLabels().size(), 2u);
    EXPECT_EQ(Overlay::drawnLabels()[0].text, "1");

    go.setActive(false);
    runtime.step();
    // The list is emptied even when no script draws in the pass.
    EXPECT_TRUE(Overlay::drawnLabels().empty());
}

}  // namespace
