// Input: one source per frame read by the touch-controls layer and the engine's own input; edges that
// last one frame; smoothing; unknown names; scripted timelines.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_timeline.h"
#include "engine/input/touch_controls.h"
#include "engine/runtime/script_behaviour.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace input_test {

// Moves along x with the touch stick and counts what went down, as a game script would.
class InputWalker : public ScriptBehaviour {
    ENGINE_CLASS(InputWalker, ScriptBehaviour)
public:
    // Units per second at full stick, since update() multiplies it by the frame's delta time.
    // Declared as a field, unlike the counters below.
    float speed = 1;
    // Each counter grows by at most one per update, so its total is the number of frames in which
    // the matching read was true.
    int jumps = 0, spaceDowns = 0, spaceUps = 0, spaceHeldFrames = 0, rightClicks = 0;
    Vector3 clickPosition;
    ENGINE_FIELDS(speed)

protected:
    void update() override {
        transform().translate(Vector3(TouchControls::getAxisRaw("Horizontal") * speed * Time::deltaTime(), 0, 0));
        if (TouchControls::getButtonDown("Jump")) ++jumps;
        if (Input::getKeyDown(KeyCode::Space)) ++spaceDowns;
        if (Input::getKeyUp(KeyCode::Space)) ++spaceUps;
        if (Input::getKey(KeyCode::Space)) ++spaceHeldFrames;
        if (Input::getMouseButtonDown(1)) {
            ++rightClicks;
            // Sampled in the frame of the click, so later pointer movement does not change it.
            clickPosition = Input::mousePosition();
        }
    }
};

}  // namespace input_test

namespace {

using input_test::InputWalker;

// Points the asset root at the test data, so that tests can name scenes and settings by relative
// paths such as "engine/input/walker_scene.json".
engine::RuntimeConfig testConfig() {
    engine::RuntimeConfig c;
    c.assetRoot = GAME_TESTDATA_DIR;
    return c;
}

class InputTest : public testing_support::EngineTest {
protected:
    InputTest() : EngineTest(testConfig()) {}
    // Bound after the EngineTest base has been constructed. What a test does through it becomes
    // visible to the reads with the next runtime.step().
    InputDriver& in = Input::driver();
};

// One control's state in a single frame. The defaulted comparison lets a test check all three
// flags at once, in the order held, down, up.
struct Edges {
    bool held, down, up;
    bool operator==(const Edges&) const = default;
};

TEST_F(InputTest, APressAndReleaseInOneFrameReadDownAndUpInThatFrameOnly) {
    // Pairs a way to tap a control with a way to read it, so that one loop covers touch buttons,
    // keys, mouse buttons and named buttons alike.
    struct Control {
        const char* what;
        std::function<void()> tap;
        std::function<Edges()> read;
    };
    const Control controls[] = {
        {"touch button", [&] { in.tap("Jump"); },
         [] { return Edges{TouchControls::getButton("Jump"), TouchControls::getButtonDown("Jump"),
                           TouchControls::getButtonUp("Jump")}; }},
        {"key", [&] { in.tap(KeyCode::R); },
         [] { return Edges{Input::getKey(KeyCode::R), Input::getKeyDown(KeyCode::R), Input::getKeyUp(KeyCode::R)}; }},
        {"mouse button", [&] { in.tap(KeyCode::Mouse0); },
         [] { return Edges{Input::getMouseButton(0), Input::getMouseButtonDown(0), Input::getMouseButtonUp(0)}; }},
        {"named button", [&] { in.tap(KeyCode::LeftShift); },
         [] { return Edges{Input::getButton("Run"), Input::getButtonDown("Run"), Input::getButtonUp("Run")}; }},
    };
    // All controls share one runtime. Every round ends with a step that clears its edges, so the
    // next one starts from rest.
    for (const Control& c : controls) {
        SCOPED_TRACE(c.what);
        c.tap();
        runtime.step();
        // The control is already up again when the frame reads it, so held is false although both
        // edges are reported. Code that only polls the held state would miss such a tap.
        EXPECT_EQ(c.read(), (Edges{false, true, true}));
        runtime.step();
        EXPECT_EQ(c.read(), (Edges{false, false, false}));
    }
    // R was tapped several frames ago, and the touch layer's view of the keys must not keep its
    // edge either.
    EXPECT_FALSE(TouchControls::getKeyDown(KeyCode::R));
}

TEST_F(InputTest, HeldControlsHaveOneDownAndOneUpFrame) {
    in.press("Fire1");
    in.press(KeyCode::C);
    runtime.step();
    EXPECT_EQ((Edges{TouchControls::getButton("Fire1"), TouchControls::getButtonDown("Fire1"),
                     TouchControls::getButtonUp("Fire1")}),
              (Edges{true, true, false}));
    // Keys can be read through the touch layer too, with the same one-frame edge as its buttons.
    EXPECT_TRUE(TouchControls::getKeyDown(KeyCode::C));
    runtime.step();
    EXPECT_EQ((Edges{TouchControls::getButton("Fire1"), TouchControls::getButtonDown("Fire1"),
                     TouchControls::getButtonUp("Fire1")}),
              (Edges{true, false, false}));
    EXPECT_FALSE(TouchControls::getKeyDown(KeyCode::C));

    // Let go and press again within one frame: both edges, still held.
    in.release("Fire1");
    in.press("Fire1");
    runtime.step();
    EXPECT_EQ((Edges{TouchControls::getButton("Fire1"), TouchControls::getButtonDown("Fire1"),
                     TouchControls::getButtonUp("Fire1")}),
              (Edges{true, true, true}));

    in.release("Fire1");
    in.press(KeyCode::C);  // already held: no second edge
    runtime.step();
    EXPECT_EQ((Edges{TouchControls::getButton("Fire1"), TouchControls::getButtonDown("Fire1"),
                     TouchControls::getButtonUp("Fire1")}),
              (Edges{false, false, true}));
    EXPECT_FALSE(TouchControls::getKeyDown(KeyCode::C));
}

TEST_F(InputTest, SmoothedAxesFollowTheRawValueOverUnscaledTime) {
    // With a time scale of 0, smoothing by scaled time would never leave 0, so the values below
    // prove that unscaled time is used.
    Time::setTimeScale(0);  // a paused game still reads its controls
    in.setAxis("Horizontal", 1);
    in.press("Fire1");
    runtime.step();
    const float step = 3.0f * runtime.config().frameTime;  // the layout's default sensitivity
    EXPECT_EQ(TouchControls::getAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(TouchControls::getAxis("Horizontal"), step, 1e-5f);
    EXPECT_EQ(TouchControls::getAxisRaw("Fire1"), 1.0f);  // a button read as an axis
    EXPECT_NEAR(TouchControls::getAxis("Fire1"), step, 1e-5f);
    // Smoothing stops at the raw value: with frames of 1/60 s each would add 0.05, so 1 is reached
    // after 20 and must not be passed in the rest.
    runtime.run(30);
    EXPECT_EQ(TouchControls::getAxis("Horizontal"), 1.0f);

    in.setAxis("Horizontal", -1);  // reversing starts again from 0
    runtime.step();
    // The smoothed value was 1, so without the restart this frame would read 1 - step instead of
    // -step.
    EXPECT_NEAR(TouchControls::getAxis("Horizontal"), -step, 1e-5f);

    // Engine axes: keys are smoothed, device axes are not (past their dead zone).
    in.press(KeyCode::D);
    // The engine's axis keeps its own smoothed value: it starts from 0 here, although the touch
    // axis of the same name is already moving.
    runtime.step();
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), step, 1e-5f);
    in.release(KeyCode::D);
    in.setDeviceAxis("X", -0.05f);
    runtime.step();
    // The device value arrives whole in its first frame, with nothing left in it of the value the
    // D key had built up.
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -0.05f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -0.05f);
    // Small enough to fall inside the dead zone, so the axis must settle on exactly 0 and not on
    // 0.0005.
    in.setDeviceAxis("X", 0.0005f);
    runtime.run(10);
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, UnknownNamesReadAsNothingWithOneErrorEach) {
    TouchLayout closed;
    closed.axes = {"Horizontal", "Vertical"};
    closed.buttons = {"Run"};
    // Closing the layout makes its two name lists complete, so that a touch name outside them is
    // an error.
    closed.open = false;
    TouchControls::setLayout(closed);
    EXPECT_EQ(Input::getAxis("Steer"), 0.0f);
    EXPECT_EQ(Input::getAxisRaw("Steer"), 0.0f);
    EXPECT_FALSE(Input::getButtonDown("Shout"));
    EXPECT_FALSE(TouchControls::getButton("Dance"));
    EXPECT_EQ(TouchControls::getAxis("Dance"), 0.0f);
    EXPECT_FALSE(Input::getMouseButton(9));
    EXPECT_FALSE(Input::getKey(KeyCode(-5)));
    // Seven reads leave only four errors. A script polls its controls each frame, so one message
    // per read would flood the log.
    EXPECT_EQ(log.count(LogLevel::Error), 4);
    EXPECT_TRUE(log.contains("no axis named 'Steer'"));
    EXPECT_TRUE(log.contains("no button named 'Dance'"));
    EXPECT_TRUE(log.contains("no mouse button 9"));

    // The source pressing something the layout lacks is ignored with a warning.
    in.press("Dance");
    in.setAxis("Dance", 1);
    // The source's events are taken up by the step, so the warnings are looked for after it.
    runtime.step();
    EXPECT_TRUE(log.contains("'Dance', which is not a button of the touch layout"));
    EXPECT_TRUE(log.contains("'Dance', which is not an axis of the touch layout"));
}

TEST_F(InputTest, AnOpenLayoutTakesEveryNameTheSourceUses) {
    EXPECT_FALSE(TouchControls::getButton("Anything"));  // never used: false, no error
    in.press("Anything");
    in.setAxis("Stick", 0.5f);
    runtime.step();
    EXPECT_TRUE(TouchControls::getButtonDown("Anything"));
    EXPECT_FLOAT_EQ(TouchControls::getAxisRaw("Stick"), 0.5f);
    // Neither the early read nor the two names the source brought in may leave a message.
    EXPECT_EQ(log.count(LogLevel::Error) + log.count(LogLevel::Warning), 0);
}

TEST_F(InputTest, ALayoutLoadsFromData) {
    TouchLayoutAsset asset;
    // Only the buttons are filled in, yet the resulting layout is closed: "Run" is then an unknown
    // name.
    asset.buttons = {"Boost"};
    TouchControls::useLayout(asset);
    EXPECT_FALSE(TouchControls::layout().open);
    EXPECT_FALSE(TouchControls::getButton("Run"));
    EXPECT_TRUE(log.contains("no button named 'Run'"));
}

TEST_F(InputTest, SettingsAndLayoutCanBeReplaced) {
    Ref<InputSettings> settings = AssetDatabase::load<InputSettings>("engine/input/input_settings.json");
    ASSERT_TRUE(settings);
    ASSERT_EQ(settings->axes.size(), 1u);
    EXPECT_EQ(settings->axes[0].negativeButton, KeyCode::S);  // by code
    // Replaces the whole table of axes and buttons instead of adding to it. That is why "Throttle"
    // works below while "Run" is gone.
    Input::useSettings(*settings);
    TouchLayout layout;
    layout.buttons = {"Boost"};
    layout.open = false;
    TouchControls::setLayout(layout);
    EXPECT_TRUE(TouchControls::cursorVisible());
    TouchControls::setCursorVisible(false);
    EXPECT_FALSE(TouchControls::cursorVisible());

    // Read back below as "Throttle", a button that comes from the loaded settings.
    in.press(KeyCode::Mouse1);
    in.press("Boost");
    runtime.step();
    EXPECT_TRUE(Input::getButton("Throttle"));
    EXPECT_TRUE(TouchControls::getButtonDown("Boost"));
    EXPECT_FALSE(Input::getButton("Run"));  // gone with the old table
    EXPECT_TRUE(log.contains("no button named 'Run'"));
}

TEST_F(InputTest, ATimelineDeliversItsEventsAtTheirFrames) {
    // The entries are deliberately out of order, and two of them share frame 2. Delivery must go
    // by the frame number and not by the position in the list.
    auto timeline = InputTimeline::parse(R"({"frames": [
        {"frame": 3, "release": ["Run"]},
        {"frame": 2, "press": ["Run"], "tap": ["Pause"]},
        {"frame": 2, "mouse": [10, 20]} ]})",
                                         "inline");
    ASSERT_TRUE(timeline);
    // The highest frame number, although the entry that holds it is listed first. It has to be
    // read here, because the timeline is moved away next.
    EXPECT_EQ(timeline->lastFrame(), 3);
    Input::setSource(std::move(timeline));
    // This is frame 1, before the first entry is due.
    runtime.step();
    EXPECT_FALSE(TouchControls::getButton("Run"));
    runtime.step();
    EXPECT_TRUE(TouchControls::getButtonDown("Run"));
    EXPECT_TRUE(TouchControls::getButtonDown("Pause"));
    EXPECT_TRUE(TouchControls::getButtonUp("Pause"));
    EXPECT_VEC3_NEAR(Input::mousePosition(), Vector3(10, 20, 0), 0);
    // Frame 3 brings the release of "Run", while the tap of "Pause" from frame 2 has already lost
    // its edges.
    runtime.step();
    EXPECT_TRUE(TouchControls::getButtonUp("Run"));
    EXPECT_FALSE(TouchControls::getButtonDown("Pause"));
}

TEST_F(InputTest, BrokenTimelineEntriesAreSkippedWithWarnings) {
    auto timeline = InputTimeline::load(std::string(GAME_TESTDATA_DIR) + "/engine/input/broken_input.json");
    ASSERT_TRUE(timeline);
    EXPECT_TRUE(log.contains("frames[0] needs a \"frame\" number"));
    EXPECT_TRUE(log.contains("unknown key 'Nonsense'"));
    EXPECT_TRUE(log.contains("unknown mouse button '9'"));
    EXPECT_TRUE(log.contains("unknown key \"hold\""));
    EXPECT_TRUE(log.contains("axis 'Horizontal' value 4 clamped"));
    EXPECT_TRUE(log.contains("axis 'Vertical' needs a number"));
    EXPECT_TRUE(log.contains("frames[3] needs a \"frame\""));
    // What remains: a tap of Jump at frame 2 and Horizontal 1 at frame 3.
    EXPECT_EQ(timeline->eventCount(), 3u);

    // Drops the warnings of the first half, so that the count below covers just the three failed
    // loads.
    log.clear();
    // A list at the root, a document of another type and a missing file each give no timeline and
    // one error.
    EXPECT_FALSE(InputTimeline::parse("[1, 2]", "list"));
    EXPECT_FALSE(InputTimeline::parse(R"({"type": "Scene", "frames": []})", "scene"));
    EXPECT_FALSE(InputTimeline::load("/no/such/input.json"));
    EXPECT_EQ(log.count(LogLevel::Error), 3);
}

TEST_F(InputTest, AScriptedInputFileDrivesAScene) {
    // The scene is opened before the source is set, so the walker exists when the first scripted
    // frame runs.
    ASSERT_TRUE(SceneManager::openScene("engine/input/walker_scene.json").isValid());
    // Given a full path, unlike the scene above, which is named relative to the asset root.
    auto timeline = InputTimeline::load(std::string(GAME_TESTDATA_DIR) + "/engine/input/walker_input.json");
    ASSERT_TRUE(timeline);
    Input::setSource(std::move(timeline));
    runtime.run(40);

    Ref<InputWalker> walker = findObjectOfType<InputWalker>();
    ASSERT_TRUE(walker);
    // Frames 1 to 30 with the stick pushed at 2 units per second.
    EXPECT_NEAR(walker->transform().position().x, 30 * 2 * runtime.config().frameTime, 1e-4f);
    EXPECT_EQ(walker->jumps, 1);
    EXPECT_EQ(walker->spaceDowns, 1);
    EXPECT_EQ(walker->spaceUps, 1);
    // The frame of the release no longer counts as held; it is counted in spaceUps instead.
    EXPECT_EQ(walker->spaceHeldFrames, 2);  // frames 10 and 11
    EXPECT_EQ(walker->rightClicks, 1);
    EXPECT_VEC3_NEAR(walker->clickPosition, Vector3(640, 360, 0), 0);
    // A silent log shows that no entry of the input file was skipped or clamped.
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0);
}

}  // namespace
