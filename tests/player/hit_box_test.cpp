// The unarmed hit box: it damages the simple zombie on each entry and leaves everything else alone.

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "enemies/ZombieHealth.h"
#include "enemies/ZombiePresuit.h"
#include "player/HitBox.h"
#include "tests/enemies/zombie_fixture.h"

using namespace engine;

namespace {

class HitBoxTest : public zombie_test::ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        player->transform().setPosition({0, 0, -100});  // out of every zombie's reach
    }

    // A switched-off hit box overlapping whatever stands at `position`.
    Ref<BoxCollider> hitBoxAt(Vector3 position) {
        GameObject& go = GameObject::create("Fist");
        go.transform().setPosition(position + Vector3(0, 1, 0));
        BoxCollider& box = go.addComponent<BoxCollider>();
        box.setTrigger(true);
        box.setEnabled(false);
        go.addComponent<HitBox>().HitDamage = 15;
        return Ref<BoxCollider>(&box);
    }
};

TEST_F(HitBoxTest, SimpleZombieTakesTheHitDamageOncePerEntry) {
    const Ref<GameObject> zombie = spawnSimple({0, 0, 20});
    const Ref<ZombieHealth> health = zombie->getComponent<ZombieHealth>();
    const Ref<BoxCollider> box = hitBoxAt({0, 0, 20});
    frames(1);
    box->setEnabled(true);
    frames(20);
    EXPECT_FLOAT_EQ(health->_health, 85.0f) << "staying inside hits once";
    box->setEnabled(false);
    frames(1);
    box->setEnabled(true);
    frames(2);
    EXPECT_FLOAT_EQ(health->_health, 70.0f);
}

TEST_F(HitBoxTest, OnlyEnemiesWithASimpleZombieHealthAreHit) {
    // A main zombie is an "Enemy" without one; an untagged object with one is no enemy.
    const Ref<GameObject> mainZombie = spawn({0, 0, 20});
    mainZombie->getComponent<ZombiePresuit>()->setEnabled(false);
    const Ref<GameObject> untagged = spawnSimple({10, 0, 20});
    untagged->setTag("Untagged");
    const Ref<BoxCollider> boxes[] = {hitBoxAt({0, 0, 20}), hitBoxAt({10, 0, 20})};
    frames(1);
    for (const Ref<BoxCollider>& box : boxes) box->setEnabled(true);
    frames(5);
    EXPECT_FLOAT_EQ(mainZombie->getComponent<AIHealth>()->health, 100.0f);
    EXPECT_FLOAT_EQ(untagged->getComponent<ZombieHealth>()->_health, 100.0f);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
