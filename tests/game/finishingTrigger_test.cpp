// The finish zone: the not-yet sound at most once, the loading panel once the mission is completed,
// and nothing while time stands still behind the briefing.

#include "game/finishingTrigger.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

// Builds a finish zone, a mission, its briefing, a loading panel and a player in code, then moves
// the player in and out of the zone and checks the panel and the recorded sounds. build() has to
// come before stand(), which uses the player it makes. The briefing holds time at zero until
// mission->OnPress() is called, so the zone reacts only after that press. The mission completes
// through the zombie's death event, or without one when build(false) leaves the zombie out.
class FinishingTriggerTest : public game_test::GameTest {
protected:
    void build(bool withZombie = true) {
        if (withZombie) zombie = &GameObject::create("Zombie").addComponent<AIHealth>();
        // The mission and the zone are made inactive so that their fields are already set when
        // setActive(true) wakes them.
        GameObject& mo = inactive("Mission");
        mission = &mo.addComponent<mission1>();
        mission->Mission = &GameObject::create("Mission Briefing");
        mo.setActive(true);
        panel = &GameObject::create("Loading");
        GameObject& zone = inactive("Finish Zone");
        zone.transform().setPosition({20, 0, 0});
        zone.addComponent<BoxCollider>().setSize({4, 4, 4});
        zone.getComponent<BoxCollider>()->setTrigger(true);
        zone.addComponent<AudioSource>();
        finish = &zone.addComponent<finishingTrigger>();
        finish->Sound = &AudioClip::create("Not Yet", 1.0f);
        finish->loadingBar = panel;
        zone.setActive(true);
        listener = &GameObject::create("Listener").addComponent<AudioListener>();
        player = &GameObject::create("Player");
        player->setTag("Player");
        player->addComponent<CharacterController>();
        frames(1);
    }
    int soundsPlayed() const {
        // Counts over the whole recorded call list, so a repeated check with the same number means
        // no new sound since.
        return static_cast<int>(std::count_if(Audio::calls().begin(), Audio::calls().end(), [](const AudioCall& c) {
            return c.kind == AudioCall::Kind::PlayOneShot && c.clip == "Not Yet";
        }));
    }
    void stand(Vector3 at, int n) {
        player->transform().setPosition(at);
        frames(n);
    }

    Ref<AIHealth> zombie;
    Ref<mission1> mission;
    Ref<GameObject> panel;
    Ref<finishingTrigger> finish;
    Ref<AudioListener> listener;
    Ref<GameObject> player;
};

// build() assigns neither the trigger's mission nor its Aduio, so both being set shows that the
// component found them itself.
TEST_F(FinishingTriggerTest, HidesItsPanelAndFindsTheMission) {
    build();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(finish->mission, mission);
    EXPECT_TRUE(finish->Aduio);
}

TEST_F(FinishingTriggerTest, NotYetSoundPlaysOnceAndTheCompletedMissionShowsThePanel) {
    build();
    mission->OnPress();
    stand({20, 0, 0}, 30);
    EXPECT_EQ(soundsPlayed(), 1);
    EXPECT_FALSE(panel->activeSelf());
    stand({0, 0, 0}, 90);  // away until the sound has ended, then back
    stand({20, 0, 0}, 30);
    // The one-second clip is over by now, so a count still at 1 is not just a sound that was still
    // playing.
    EXPECT_EQ(soundsPlayed(), 1);
    EXPECT_FALSE(panel->activeSelf());

    stand({0, 0, 0}, 5);
    // Raises the death event directly instead of dealing damage; the mission has registered it by
    // the next frame.
    zombie->_ondeath.invoke();
    frames(1);
    ASSERT_TRUE(mission->Completed);
    EXPECT_FALSE(panel->activeSelf());  // not until the player is in the zone
    player->transform().setPosition({20, 0, 0});
    for (int f = 0; f < 10 && !panel->activeSelf(); ++f) frames(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(soundsPlayed(), 1);
}

TEST_F(FinishingTriggerTest, OnlyThePlayerCounts) {
    build(false);
    // Mission completed and time running leave the player's changed tag as the only reason for the
    // zone to stay quiet.
    mission->OnPress();
    frames(1);
    ASSERT_TRUE(mission->Completed);
    player->setTag("Enemy");
    stand({20, 0, 0}, 30);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(soundsPlayed(), 0);
}

TEST_F(FinishingTriggerTest, NothingHappensWhileTheBriefingHoldsTime) {
    build(false);
    frames(1);
    ASSERT_TRUE(mission->Completed);  // no zombies: completed at once
    ASSERT_EQ(Time::timeScale(), 0.0f);
    stand({20, 0, 0}, 120);
    EXPECT_FALSE(panel->activeSelf());
    // The player already stands in the zone, so the panel must appear without a new entry once
    // time runs.
    mission->OnPress();
    frames(5);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(FinishingTriggerTest, ZoneWithoutAMissionSaysSoAndDoesNothing) {
    panel = &GameObject::create("Loading");
    GameObject& zone = inactive("Finish Zone");
    zone.addComponent<BoxCollider>().setTrigger(true);
    finishingTrigger& f = zone.addComponent<finishingTrigger>();
    f.loadingBar = panel;
    zone.setActive(true);
    GameObject& p = GameObject::create("Player");
    p.setTag("Player");
    p.addComponent<CharacterController>();
    // Neither the zone nor the player is moved from its starting position, so they overlap without
    // a call to stand().
    frames(30);
    EXPECT_TRUE(log.contains("finds no kill-all mission"));
    // The panel was created active, so the trigger hides it even when it finds no mission.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
