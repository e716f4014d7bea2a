// The main zombie's attack combo and its hit box: the four steps, the chaining after 80 % of each
// clip, 5 damage per contact, and none during a hit reaction or after death.

#include <gtest/gtest.h>

#include <vector>

#include "tests/enemies/zombie_fixture.h"

using namespace engine;

namespace {

class AIAttackTest : public zombie_test::ZombieTest {
protected:
    // A zombie 1 unit in front of the player, facing it: within the attack distance.
    Ref<GameObject> attacker() { return spawn({0, 0, 1}, 180.0f); }
    static int attackInteger(const Ref<GameObject>& z) { return z->getComponent<Animator>()->getInteger("attack"); }
};

TEST_F(AIAttackTest, ComboCyclesFourStepsEachChainingAfterEightyPercentOfItsClip) {
    const Ref<GameObject> zombie = attacker();
    std::vector<int> steps;
    std::vector<int> startFrames;
    for (int frame = 1; frame <= 150; ++frame) {
        frames(1);
        const int a = attackInteger(zombie);
        if (a != 0 && (steps.empty() || steps.back() != a)) {
            steps.push_back(a);
            startFrames.push_back(frame);
        }
    }
    ASSERT_GE(steps.size(), 5u);
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 5), (std::vector<int>{1, 2, 3, 4, 1}));
    for (size_t i = 1; i < startFrames.size(); ++i) {
        // 80 % of a 0.5 s clip is 24 frames; the step chains in the first frame past it.
        EXPECT_GE(startFrames[i] - startFrames[i - 1], 24);
        EXPECT_LE(startFrames[i] - startFrames[i - 1], 25);
    }
    EXPECT_TRUE(zombie->getComponent<ZombieManager>()->isAttacking);
}

TEST_F(AIAttackTest, EveryStepsHitBoxContactTakesFiveFromThePlayer) {
    const Ref<GameObject> zombie = attacker();
    std::vector<float> seen{playerHealth->health};
    int steps = 0, last = 0;
    for (int frame = 0; frame < 200; ++frame) {
        frames(1);
        const int a = attackInteger(zombie);
        if (a != 0 && a != last && ++steps == 5) break;  // four whole steps played
        last = a;
        if (playerHealth->health != seen.back()) seen.push_back(playerHealth->health);
    }
    ASSERT_EQ(steps, 5);
    EXPECT_EQ(seen, (std::vector<float>{100, 95, 90, 85, 80}));
}

TEST_F(AIAttackTest, HitBoxDealsNothingDuringAHitReaction) {
    const Ref<GameObject> zombie = attacker();
    const Ref<AIHealth> health = zombie->getComponent<AIHealth>();
    health->_getHit = true;  // a reaction that does not end
    frames(120);
    EXPECT_FLOAT_EQ(playerHealth->health, 100.0f);
    EXPECT_TRUE(zombie->getComponent<ZombieManager>()->isAttacking) << "it still attacks";
    health->_getHit = false;
    frames(60);
    EXPECT_LT(playerHealth->health, 100.0f);
}

TEST_F(AIAttackTest, DeadZombieKeepsAttackingButDealsNothing) {
    const Ref<GameObject> zombie = attacker();
    const Ref<AIHealth> health = zombie->getComponent<AIHealth>();
    frames(1);
    health->health = 0;
    frames(1);
    ASSERT_TRUE(zombie->getComponent<ZombieManager>()->isDead);
    int changes = 0, last = attackInteger(zombie);
    for (int frame = 0; frame < 180; ++frame) {
        frames(1);
        if (attackInteger(zombie) != last) ++changes;
        last = attackInteger(zombie);
    }
    EXPECT_GE(changes, 3) << "the combo goes on";
    EXPECT_FLOAT_EQ(playerHealth->health, 100.0f);
}

TEST_F(AIAttackTest, AttackClipOfLengthZeroChainsInTheFrameAfterEachStep) {
    const Ref<GameObject> zombie = attacker();
    zombie->getComponent<Animator>()->controller =
        AssetDatabase::load<AnimatorController>("combat/zombie_controller_zero.json");
    std::vector<int> steps;
    for (int frame = 0; frame < 6; ++frame) {
        frames(1);
        steps.push_back(attackInteger(zombie));
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 1, 2}));
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
