// The melee weapon's hit box against a main zombie: one hit per entry, the blood effect, and what it
// leaves alone.

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "enemies/ZombiePresuit.h"
#include "player/MeleeWeapon.h"
#include "tests/enemies/zombie_fixture.h"

using namespace engine;

namespace {

class MeleeWeaponTest : public zombie_test::ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        player->transform().setPosition({0, 0, -100});
        zombie = spawn({0, 0, 20});
        health = zombie->getComponent<AIHealth>();
        // Hit, the zombie would pursue the player; it stays where the knife is.
        zombie->getComponent<ZombiePresuit>()->setEnabled(false);
        GameObject& go = GameObject::create("Knife");
        go.transform().setPosition({0, 1, 20.5f});
        BoxCollider& box = go.addComponent<BoxCollider>();
        box.setTrigger(true);
        weapon = Ref<MeleeWeapon>(&go.addComponent<MeleeWeapon>());
        weapon->blood = AssetDatabase::loadPrefab("combat/blood.json");
        frames(1);
        hitBox = weapon->hitCollider;
        ASSERT_TRUE(hitBox);
        ASSERT_FALSE(hitBox->enabled()) << "switched off before the first frame";
    }

    // The clone of the blood template, if one is in the scene.
    static Ref<GameObject> bloodEffect() {
        for (const Ref<Transform>& t : findObjectsOfType<Transform>())
            if (t->gameObject().name().rfind("Blood", 0) == 0) return Ref<GameObject>(&t->gameObject());
        return {};
    }

    Ref<GameObject> zombie;
    Ref<AIHealth> health;
    Ref<MeleeWeapon> weapon;
    Ref<BoxCollider> hitBox;
};

TEST_F(MeleeWeaponTest, HitsOncePerEntryAndAgainAfterTheHitBoxWasOffOrTheZombieLeft) {
    hitBox->setEnabled(true);
    frames(30);
    EXPECT_FLOAT_EQ(health->health, 80.0f) << "staying inside hits once";
    hitBox->setEnabled(false);
    frames(2);
    hitBox->setEnabled(true);
    frames(2);
    EXPECT_FLOAT_EQ(health->health, 60.0f);

    zombie->transform().setPosition({0, 0, 25});
    frames(3);
    zombie->transform().setPosition({0, 0, 20});
    frames(3);
    EXPECT_FLOAT_EQ(health->health, 40.0f);
}

TEST_F(MeleeWeaponTest, BloodShowsAboveTheHitObjectForAThirdOfASecond) {
    hitBox->setEnabled(true);
    Ref<GameObject> blood;
    for (int i = 0; i < 5 && !blood; ++i) {
        frames(1);
        blood = bloodEffect();
    }
    ASSERT_TRUE(blood);
    EXPECT_VEC3_NEAR(blood->transform().position(), zombie->transform().position() + Vector3(0, 1, 0), 0.05f);
    int shown = 0;
    while (blood && shown < 60) {
        frames(1);
        ++shown;
    }
    EXPECT_NEAR(shown, 21, 1) << "0.35 s at 60 frames per second";
}

TEST_F(MeleeWeaponTest, ShooterWeaponsAndEnemiesWithoutTheirOwnHealthTakeNoDamage) {
    weapon->isShooter = true;
    hitBox->setEnabled(true);
    frames(3);
    EXPECT_FLOAT_EQ(health->health, 100.0f);
    hitBox->setEnabled(false);
    weapon->isShooter = false;

    // An "Enemy" collider on a child of the zombie: its health sits on the parent, so nothing happens.
    GameObject& limb = GameObject::create("Limb");
    limb.setTag("Enemy");
    limb.transform().setParent(&zombie->transform());
    limb.transform().setLocalPosition({0, 1, 0});
    limb.addComponent<BoxCollider>();
    destroyImmediate(zombie->getComponent<CharacterController>().get());
    frames(1);
    hitBox->setEnabled(true);
    frames(3);
    EXPECT_FLOAT_EQ(health->health, 100.0f);
    EXPECT_FALSE(bloodEffect());
}

}  // namespace
