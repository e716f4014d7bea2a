// The simple chaser zombie: its distance bands, its turn, its attack and damage event, its marker, and
// a player that is missing or goes away.

#include <gtest/gtest.h>

#include <vector>

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "enemies/Zombie.h"
#include "enemies/ZombieHealth.h"
#include "player/HitBox.h"
#include "tests/enemies/zombie_fixture.h"

using namespace engine;

namespace {

// Runs a simple zombie against the fixture's player frame by frame and reads its public state
// after each step. A test spawns the zombie, lets frames() run its update, animation and agent,
// and then compares distance, gait, agent, attack flag, health and log with the expected values.
// Deaths are caused by writing zero into the health field and running a frame, which lets the
// zombie notice it. Timings are counted in frames of 1/60 s, so a 0.5 s clip is 30 frames.
class SimpleZombieTest : public zombie_test::ZombieTest {
protected:
    // A simple zombie `d` units behind the player (who stands at the origin), facing it.
    Ref<GameObject> behindPlayer(float d) { return spawnSimple({0, 0, -d}); }
    static Ref<Zombie> zombieOf(const Ref<GameObject>& z) { return z->getComponent<Zombie>(); }
};

TEST_F(SimpleZombieTest, DistanceBandsSetTheGaitTheAgentAndTheAttack) {
    struct Case {
        float distance;
        float locomotion;  // 0 stand, 1 walk, 2 run
        bool attacks;
    };
    // The pairs sit on both sides of each limit, and each limit belongs to the nearer band: 20
    // walks while 20.01 stands, and 5 runs while 5.01 walks. Attacking starts at 1.1 and standing
    // at 1, so at 1.1 the zombie runs and attacks in the same frame.
    const Case cases[] = {{20.01f, 0, false}, {20, 1, false}, {5.01f, 1, false}, {5, 2, false},
                          {1.2f, 2, false},   {1.1f, 2, true}, {1, 0, true},      {0.5f, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at " << c.distance);
        const Ref<GameObject> zombie = behindPlayer(c.distance);
        const Ref<Zombie> z = zombieOf(zombie);
        frames(1);
        EXPECT_FLOAT_EQ(z->distance, c.distance);
        EXPECT_FLOAT_EQ(z->animator->getFloat("Locomotion"), c.locomotion);
        // The agent follows the gait: it is on for walk and run, and off whenever the zombie
        // stands, whether too far away or close enough.
        EXPECT_EQ(z->agent->enabled(), c.locomotion > 0);
        if (c.locomotion > 0) {
            EXPECT_FLOAT_EQ(z->agent->speed, c.locomotion == 1 ? z->walkSpeed : z->runSpeed);
            EXPECT_VEC3_NEAR(z->agent->destination(), player->transform().position(), 0.15f);  // snapped onto the mesh
        }
        EXPECT_EQ(z->isAttacking, c.attacks);
        EXPECT_EQ(z->animator->getBool("Attack"), c.attacks);
        // An attack stands the zombie still from the next frame on.
        frames(1);
        // This matters for the 1.1 case, where the agent was still on one frame earlier. At 1 and
        // 0.5 it was already off.
        if (c.attacks) {
            EXPECT_FALSE(z->agent->enabled());
        }
        // The zombie goes before the next case spawns its own at another distance, so two never
        // chase the same player.
        destroy(zombie);
        frames(1);
    }
    // Read after the loop, so a warning logged in any of the eight cases fails the test.
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
}

TEST_F(SimpleZombieTest, AttackClipDamagesThePlayerOncePerAttackUntilTheZombieDies) {
    const Ref<GameObject> zombie = behindPlayer(0.8f);
    const Ref<Zombie> z = zombieOf(zombie);
    int firstHit = 0;
    // Stops in the frame in which health first leaves 100, so firstHit holds that frame. Without a
    // hit it ends at 120, which the check on firstHit then rejects.
    for (int f = 1; f <= 120 && playerHealth->health == 100.0f; ++f) {
        frames(1);
        firstHit = f;
    }
    EXPECT_FLOAT_EQ(playerHealth->health, 90.0f);
    // Half of the 30 frame clip is 15 frames, and one more for the start gives 16.
    EXPECT_NEAR(firstHit, 16, 1) << "the event falls halfway through the 0.5 s clip, which starts the frame after";
    // A full clip of 30 frames plus two spare ones brings in exactly one more damage event: 90
    // becomes 80, and a third event would still be about half a minute of frames short of its
    // turn, at roughly 30 frames after the second.
    frames(32);
    EXPECT_FLOAT_EQ(playerHealth->health, 80.0f) << "the next attack follows when the clip has run out";

    z->health->_health = 0;
    frames(1);
    ASSERT_TRUE(z->health->isDead);
    // Calls the damage event by hand, which tests the check for death inside it without depending
    // on the clip. The 90 frames after it outlast the 0.5 s clip, so an event still pending from
    // the last attack would show up too.
    z->ApplayDamage();
    frames(90);
    EXPECT_FLOAT_EQ(playerHealth->health, 80.0f) << "a dead zombie deals no damage";
}

TEST_F(SimpleZombieTest, TurnsTowardThePlayerButNotTowardOneStraightAbove) {
    // Beyond the walk band only the attack check turns it, by frame time x turnSpeed of the rest.
    const Ref<GameObject> zombie = spawnSimple({-25, 0, 0});
    frames(1);
    // The zombie starts facing +Z and the player lies toward +X, 90 degrees away. One frame covers
    // 10/60 of the remaining angle, 15 degrees, and leaves 75.
    const float expected = 90.0f * (1.0f - 10.0f / 60.0f);
    EXPECT_NEAR(Quaternion::angle(zombie->transform().rotation(), Quaternion::euler(0, 90, 0)), expected, 0.1f);
    // Each frame leaves 5/6 of the angle, so after 61 frames about 0.001 degrees remain, well
    // inside the tolerance.
    frames(60);
    EXPECT_QUAT_NEAR(zombie->transform().rotation(), Quaternion::euler(0, 90, 0), 0.1f);

    // Straight above, the horizontal offset to the player is zero and gives no heading. The
    // rotation has to stay as it was, and no error may come from trying to build one.
    player->transform().setPosition(zombie->transform().position() + Vector3(0, 25, 0));
    const Quaternion before = zombie->transform().rotation();
    frames(10);
    EXPECT_QUAT_NEAR(zombie->transform().rotation(), before, 0.001f);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(SimpleZombieTest, MarkerFloatsAboveTheZombieAsARootObjectAndGoesWithIt) {
    const Ref<GameObject> zombie = behindPlayer(10);
    const Ref<Zombie> z = zombieOf(zombie);
    const Ref<GameObject> marker = z->_target;
    ASSERT_TRUE(marker);
    frames(1);
    // Having no parent, the marker is not removed along with the zombie's children, which is why
    // its end is checked separately below.
    EXPECT_EQ(marker->transform().parent(), nullptr);
    for (int i = 0; i < 30; ++i) {
        frames(1);
        // Placed in the update, before the agent moves the zombie for the frame.
        const Vector3 above = marker->transform().position() - zombie->transform().position();
        // The height is held to a tight tolerance, while the sideways limit allows for the step
        // the agent takes after the marker was placed.
        EXPECT_NEAR(above.y, 1.3f, 1e-4f);
        EXPECT_LT(Vector3(above.x, 0, above.z).magnitude(), 0.1f);
    }
    z->health->_health = 0;
    int frame = 0;
    // The reference turns false once its object is destroyed. The limit of 300 ends the loop if
    // that never happens.
    while (marker && frame < 300) {
        frames(1);
        ++frame;
    }
    EXPECT_FALSE(zombie);
    // One frame to notice the death and 120 frames for the 2 s delay make 121.
    EXPECT_NEAR(frame, 121, 2) << "marker and zombie go DestroyTime (2 s) after the death";
}

TEST_F(SimpleZombieTest, MissingDestroyedOrHealthlessPlayerIsNoTarget) {
    // Takes the fixture's player out of the search by tag, so the zombie finds the target made
    // below, or nothing at all.
    player->setTag("Untagged");
    enum class Gone { Destroyed, WithoutHealth, NeverThere };
    for (const Gone gone : {Gone::Destroyed, Gone::WithoutHealth, Gone::NeverThere}) {
        SCOPED_TRACE(static_cast<int>(gone));
        Ref<GameObject> target;
        if (gone != Gone::NeverThere) {
            target = Ref<GameObject>(&GameObject::create("Target Player"));
            target->setTag("Player");
            target->addComponent<PlayerHealth>();
        }
        // At 1.1 the zombie both runs and attacks, so losing the target has to end the movement as
        // well as the attack.
        const Ref<GameObject> zombie = behindPlayer(1.1f);
        const Ref<Zombie> z = zombieOf(zombie);
        frames(1);
        EXPECT_EQ(z->Player, target);
        if (target) {
            ASSERT_TRUE(z->isAttacking);
            // In the first case the whole object goes. In the second the tagged object stays and
            // just its health component is removed, so finding the player is not enough to make it
            // a target.
            if (gone == Gone::Destroyed) destroy(target);
            else destroyImmediate(target->getComponent<PlayerHealth>().get());
        }
        frames(60);  // the attack's damage event falls in here
        EXPECT_FALSE(z->isAttacking);
        EXPECT_FALSE(z->agent->enabled());
        EXPECT_FLOAT_EQ(z->animator->getFloat("Locomotion"), 0.0f);
        // Calls the damage event directly, with no valid target left, to show that it passes
        // without an error.
        z->ApplayDamage();
        EXPECT_EQ(log.count(LogLevel::Error), 0) << (log.messages().empty() ? "" : log.messages().back().text);
        destroy(zombie);
        // After the Destroyed case the reference already reads false. In the WithoutHealth case
        // the tagged object still exists and would be found by the zombie of the next round.
        if (target) destroy(target);
        frames(1);
    }
}

TEST_F(SimpleZombieTest, HitReactionsStopTheZombieAndTheFirstToEndFreesIt) {
    const Ref<GameObject> zombie = behindPlayer(10);
    const Ref<Zombie> z = zombieOf(zombie);
    frames(1);
    const Ref<ZombieHealth> health = z->health;
    ASSERT_TRUE(z->agent->enabled());
    // The unarmed hit box, where the zombie walks into it.
    GameObject& fist = GameObject::create("Fist");
    fist.transform().setPosition(zombie->transform().position() + Vector3(0, 1, 0.2f));
    BoxCollider& box = fist.addComponent<BoxCollider>();
    box.setTrigger(true);
    fist.addComponent<HitBox>().HitDamage = 10;

    std::vector<int> hits;  // frames in which health dropped
    int freed = 0;          // first frame after a hit with the agent on again
    float last = health->_health;
    for (int f = 1; f <= 90; ++f) {
        // Switching the trigger off and on makes the overlap count as a new entry. Mere staying
        // inside gives no further hit, as the count of two below shows.
        if (f == 7) {  // 0.1 s after the first hit: a second entry
            box.setEnabled(false);
            box.setEnabled(true);
        }
        frames(1);
        if (health->_health < last) hits.push_back(f);
        last = health->_health;
        // Keeps the first frame with the agent on after a hit; later frames do not overwrite it
        // because freed is then no longer zero.
        if (!hits.empty() && !freed && z->agent->enabled()) freed = f;
    }
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[1] - hits[0], 6, 1);
    EXPECT_FLOAT_EQ(health->_health, 80.0f);
    EXPECT_NEAR(freed - hits[0], 32, 1) << "one frame and the 0.5 s hit clip after the first hit";
    // The second reaction alone would hold the zombie for about 32 frames after its own hit. Freed
    // by the first, it moves some 26 frames after the second hit.
    EXPECT_LT(freed - hits[1], 31) << "the second reaction still waits when the zombie moves again";
}

TEST_F(SimpleZombieTest, DeathFiresDieOnceAndLaterHitsOnlyLowerHealth) {
    const Ref<GameObject> zombie = behindPlayer(10);
    const Ref<Zombie> z = zombieOf(zombie);
    frames(1);
    const Ref<ZombieHealth> health = z->health;
    health->_health = 0;
    frames(1);
    EXPECT_TRUE(health->isDead);
    health->TakeDamage(30);
    // Health is not clamped at zero: 0 minus 30 stays at -30, and the dead state does not change
    // with it.
    EXPECT_FLOAT_EQ(health->_health, -30.0f);
    EXPECT_FALSE(health->_getHit) << "no reaction once dead";
    EXPECT_FALSE(z->animator->getBool("Hit"));
    frames(55);
    // The test clip re-enters on every "Die": fired once, it has played on since the death.
    const AnimatorStateInfo dying = z->animator->getCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(dying.isName("Dead"));
    EXPECT_GT(dying.normalizedTime, 0.9f);
    EXPECT_FALSE(z->agent->enabled());
}

}  // namespace
