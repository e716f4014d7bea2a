// Audio, headless: playing tests timed by the clip's length in scaled time, and the record of calls.

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/scene/asset_database.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Plays clips on one AudioSource, steps the runtime frame by frame, and checks both when the
// source falls silent and what Audio recorded on the way. The configured frame is 0.1 s, so a
// clip's length reads as a number of frames: the 0.5 s shot takes 5 steps at time scale 1. The
// fixture loads the shot and creates the source; a test plays, steps and queries it, then reads
// the recorded calls in the order they were made.
engine::RuntimeConfig testConfig() {
    engine::RuntimeConfig c;
    c.assetRoot = GAME_TESTDATA_DIR;
    c.frameTime = 0.1f;
    return c;
}

class AudioTest : public testing_support::EngineTest {
protected:
    // The base is constructed before the members below are initialised, so the configuration with
    // the asset root is in place when the clip is loaded.
    AudioTest() : EngineTest(testConfig()) {}
    Ref<AudioClip> shot = AssetDatabase::load<AudioClip>("engine/audio/shot.json");  // 0.5 s
    AudioSource& source = GameObject::create("Gun").addComponent<AudioSource>();

    // Frames until the source stops playing (at most 100).
    int framesPlaying() {
        int n = 0;
        // The cap ends the loop for a source that never stops, which then shows up as a count of
        // 100. A silent source gives 0.
        while (source.isPlaying() && n < 100) {
            runtime.step();
            ++n;
        }
        return n;
    }
};

TEST_F(AudioTest, APlayingTestEndsAfterTheClipsLengthOfScaledTime) {
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->name(), "shot");
    EXPECT_FALSE(source.isPlaying());
    source.clip = shot;
    source.play();
    EXPECT_TRUE(source.isPlaying());  // from the call on
    EXPECT_EQ(framesPlaying(), 5);

    Time::setTimeScale(0.5f);
    source.playOneShot(shot);
    // Each frame now advances scaled time by 0.1 * 0.5 = 0.05 s, so 0.5 s of clip needs 10 frames.
    EXPECT_EQ(framesPlaying(), 10);

    Time::setTimeScale(0);  // a paused game keeps its sounds' time
    source.play();
    // Twenty frames are 2 s of unscaled time, four times the clip. The 5 frames counted afterwards
    // show that none of it was used up.
    runtime.run(20);
    EXPECT_TRUE(source.isPlaying());
    Time::setTimeScale(1);
    EXPECT_EQ(framesPlaying(), 5);
}

TEST_F(AudioTest, OneShotsOverlapAndStoppingOrDisablingEndsEverything) {
    auto& longClip = AudioClip::create("long", 1.0f);
    source.clip = shot;
    source.play();
    source.playOneShot(Ref<AudioClip>(longClip), 0.5f);
    runtime.run(7);
    EXPECT_TRUE(source.isPlaying());  // the one-shot outlasts the clip
    runtime.run(3);
    EXPECT_FALSE(source.isPlaying());

    source.play();
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    source.play();
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    source.play();  // a disabled source plays nothing
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.contains("a disabled or inactive source plays nothing"));

    auto& silent = GameObject::create("Silent").addComponent<AudioSource>();
    silent.play();
    silent.playOneShot(nullptr);
    EXPECT_FALSE(silent.isPlaying());
    // Both refusals above, the missing clip and the null one-shot, share one log line.
    EXPECT_EQ(log.count("without a clip plays nothing"), 1);  // once per source

    const auto& calls = Audio::calls();
    ASSERT_GE(calls.size(), 2u);
    // Indexing from 0 relies on a record that is empty when the test starts.
    EXPECT_EQ(calls[0].kind, AudioCall::Kind::Play);
    EXPECT_EQ(calls[1].kind, AudioCall::Kind::PlayOneShot);
    EXPECT_EQ(calls[1].clip, "long");
    EXPECT_EQ(calls[1].volume, 0.5f);
    EXPECT_EQ(calls[1].object, "Gun");
}

TEST_F(AudioTest, TheListenerDecidesWhetherSoundIsHeard) {
    source.clip = shot;
    source.play();
    auto& camera = GameObject::create("Camera");
    auto& listener = camera.addComponent<AudioListener>();
    EXPECT_EQ(findObjectOfType<AudioListener>().get(), &listener);
    EXPECT_TRUE(Audio::audible());
    source.play();

    listener.setEnabled(false);  // the pause screen
    EXPECT_FALSE(Audio::audible());
    source.playOneShot(shot);
    EXPECT_TRUE(source.isPlaying());  // time goes on; nobody hears it
    listener.setEnabled(true);
    Audio::setVolume(0);
    EXPECT_FALSE(Audio::audible());
    Audio::setVolume(3);
    EXPECT_EQ(Audio::volume(), 1.0f);

    // The flag kept with a call is the state after it: setVolume(0) is recorded as not audible,
    // setVolume(3), clamped to 1, as audible.
    std::vector<std::pair<AudioCall::Kind, bool>> seen;
    for (const AudioCall& c : Audio::calls()) seen.emplace_back(c.kind, c.audible);
    using K = AudioCall::Kind;
    EXPECT_EQ(seen, (std::vector<std::pair<K, bool>>{{K::Play, false},
                                                     {K::ListenerEnabled, true},
                                                     {K::Play, true},
                                                     {K::ListenerDisabled, false},
                                                     {K::PlayOneShot, false},
                                                     {K::ListenerEnabled, true},
                                                     {K::Volume, false},
                                                     {K::Volume, true}}));
    Audio::clearCalls();
    EXPECT_TRUE(Audio::calls().empty());
}

TEST_F(AudioTest, TheRecordKeepsTheLatestCallsOnly) {
    const size_t made = Audio::kRecordedCalls + 10;
    // The volume numbers the call, so the ends of the record tell which calls remain: 0 to 9 are
    // dropped and call 10 is the oldest left.
    for (size_t i = 0; i < made; ++i) source.playOneShot(shot, float(i) / float(made));
    const auto& calls = Audio::calls();
    ASSERT_EQ(calls.size(), Audio::kRecordedCalls);
    EXPECT_EQ(calls.front().volume, 10.0f / float(made));
    EXPECT_EQ(calls.back().volume, float(made - 1) / float(made));
}

}  // namespace
