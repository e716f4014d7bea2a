// The main zombie's health: the alert radius, the hit reaction, death and its event, and a hit that
// arrives before the zombie started.

#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "tests/enemies/zombie_fixture.h"

using namespace engine;

namespace {

class AIHealthTest : public zombie_test::ZombieTest {
protected:
    void SetUp() override {
        // The base set-up loads the arena and finds the player, so it must run before the player
        // can be moved.
        ZombieTest::SetUp();
        // The zombies below spawn at z = 20, 120 units from here. That is beyond the pursuit
        // distance, so the player's nearness neither alerts them nor draws them into an attack.
        player->transform().setPosition({0, 0, -100});
    }
    static Ref<AIHealth> healthOf(const Ref<GameObject>& zombie) { return zombie->getComponent<AIHealth>(); }
};

TEST_F(AIHealthTest, HitAlertsZombiesWithinEightUnits) {
    struct Case {
        float apart;
        bool otherAlerted;
    };
    // The radius includes its edge: 8.0 units apart still alerts the other zombie, 8.01 no longer
    // does.
    for (const Case c : {Case{8.0f, true}, Case{8.01f, false}}) {
        SCOPED_TRACE(testing::Message() << c.apart << " units apart");
        const Ref<GameObject> hit = spawn({0, 0, 20}, 0, "Hit");
        const Ref<GameObject> other = spawn({c.apart, 0, 20}, 0, "Other");
        // Both zombies must have started before the hit, since the list of zombies to alert is
        // empty until then.
        frames(1);
        healthOf(hit)->TakeDamage(20);
        EXPECT_TRUE(healthOf(hit)->gotHit);
        EXPECT_EQ(healthOf(other)->gotHit, c.otherAlerted);
        // The alert passes on no damage; only the zombie that was hit loses health.
        EXPECT_FLOAT_EQ(healthOf(other)->health, 100.0f);
        // Both zombies go, and a frame passes, so that the next case starts with its own pair
        // alone.
        destroy(hit);
        destroy(other);
        frames(1);
    }
}

TEST_F(AIHealthTest, SecondHitDuringTheReactionTakesHealthButDoesNotRestartIt) {
    const Ref<GameObject> zombie = spawn({0, 0, 20});
    const Ref<AIHealth> health = healthOf(zombie);
    const Ref<Animator> animator = zombie->getComponent<Animator>();
    const int layer = animator->getLayerIndex("Get Hit");
    frames(1);
    health->TakeDamage(20);
    EXPECT_FLOAT_EQ(health->health, 80.0f);
    EXPECT_TRUE(health->_getHit);
    // The variant is one of 1 to 3, and 0 means that no reaction plays. A restart could pick
    // another number, which is why the value is kept for comparison after the second hit.
    const int variant = animator->getInteger("Get Hit");
    EXPECT_GE(variant, 1);
    EXPECT_LE(variant, 3);
    EXPECT_FLOAT_EQ(animator->getLayerWeight(layer), 1.0f);

    frames(18);  // 0.3 s
    health->TakeDamage(20);
    EXPECT_FLOAT_EQ(health->health, 60.0f);
    EXPECT_EQ(animator->getInteger("Get Hit"), variant);
    frames(22);  // 0.67 s after the first hit
    EXPECT_TRUE(health->_getHit);
    // In all 18 + 22 + 3 = 43 frames have passed since the first hit. A reaction restarted by the
    // second hit, at frame 18, would still be playing here.
    frames(3);  // 0.72 s: the first reaction is over, the second hit started none
    EXPECT_FALSE(health->_getHit);
    EXPECT_EQ(animator->getInteger("Get Hit"), 0);
    EXPECT_FLOAT_EQ(animator->getLayerWeight(layer), 0.0f);
    EXPECT_FLOAT_EQ(healthOf(zombie)->healthSlider->value(), 60.0f);
    // The bar's range is wider than the health in this test: a zombie that starts with 100 fills
    // half of it.
    EXPECT_FLOAT_EQ(healthOf(zombie)->healthSlider->maxValue(), 200.0f);
}

TEST_F(AIHealthTest, DiesInTheNextFrameWithOneEventAndGoesFourSecondsLater) {
    const Ref<GameObject> zombie = spawn({0, 0, 20});
    const Ref<AIHealth> health = healthOf(zombie);
    const Ref<ZombieManager> manager = zombie->getComponent<ZombieManager>();
    // Taken now because death destroys the bar; the reference then tests false.
    const Ref<GameObject> bar(&health->healthSlider->gameObject());
    int deaths = 0;
    health->_ondeath.addListener([&] { ++deaths; });
    frames(1);
    // Two hits of 60 take more than the 100 health within one frame, yet the death event must fire
    // once.
    health->TakeDamage(60);
    health->TakeDamage(60);
    EXPECT_FALSE(manager->isDead) << "death waits for the next frame";
    EXPECT_TRUE(health->_getHit) << "the killing blow plays the hit reaction";
    frames(1);
    EXPECT_TRUE(manager->isDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(zombie->getComponent<CharacterController>()->enabled());
    EXPECT_FALSE(bar);
    const Ref<Animator> animator = zombie->getComponent<Animator>();
    EXPECT_FLOAT_EQ(animator->getLayerWeight(animator->getLayerIndex("Die")), 1.0f);
    frames(1);
    // One frame after death the animator may still be blending into the state or may already be in
    // it, so either answer counts.
    EXPECT_TRUE(animator->getNextAnimatorStateInfo(animator->getLayerIndex("Die")).isName("Dying") ||
                animator->getCurrentAnimatorStateInfo(animator->getLayerIndex("Die")).isName("Dying"));

    health->TakeDamage(10);
    // With the frame already run since death this makes 231 of the 240 frames in 4 s. The 12
    // frames further down bring it to 243, just past the removal.
    frames(60 * 4 - 10);
    EXPECT_TRUE(zombie) << "still there just before 4 s";
    EXPECT_EQ(deaths, 1);
    frames(12);
    EXPECT_FALSE(zombie);
}

TEST_F(AIHealthTest, ZombieWithoutBarOrBodyColliderStillDies) {
    const Ref<GameObject> zombie = spawn({0, 0, 20});
    // Removed at once and before the first frame, so the zombie starts without its bar and
    // collider. The hit of exactly 100 also shows that health of 0 is enough to die.
    destroyImmediate(&healthOf(zombie)->healthSlider->gameObject());
    destroyImmediate(zombie->getComponent<CharacterController>().get());
    frames(1);
    healthOf(zombie)->TakeDamage(100);
    frames(1);
    EXPECT_TRUE(zombie->getComponent<ZombieManager>()->isDead);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(AIHealthTest, HitBeforeItsStartStillAlertsTheZombieItself) {
    const Ref<GameObject> zombie = spawn({0, 0, 20});
    const Ref<AIHealth> health = healthOf(zombie);
    health->TakeDamage(20);  // before any frame: its list of zombies is still empty
    EXPECT_TRUE(health->gotHit);
    EXPECT_TRUE(health->_getHit);
    frames(1);
    // The player is 120 units away, so distance alone would not start a pursuit; only the alert
    // from the early hit can.
    EXPECT_EQ(zombie->getComponent<ZombieManager>()->State, zombieState::presuit) << "alerted: it pursues";
    frames(60);
    EXPECT_FALSE(health->_getHit);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
