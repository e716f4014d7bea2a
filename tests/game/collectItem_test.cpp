// Health and ammunition pickups: which guns an ammunition pickup refills, when a pickup stays, the
// health and its cap, and one effect per pickup however many players touch it at once.

#include "game/collectItem.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "game/inventoryPlayer.h"
#include "player/PlayerHealth.h"
#include "player/ShootingWeapon.h"
#include "tests/enemies/zombie_fixture.h"

using namespace engine;

namespace {

using Kind = ShootingWeapon::type;

// Each test places players and pickups at chosen positions along x and lets the physics triggers
// do the rest; nothing calls a pickup directly.
class CollectItemTest : public zombie_test::ZombieTest {
protected:
    // A player tagged "Player" at (x, 0, 0) carrying these guns (the last one put away, as the holder
    // does with the guns not in hand), with its inventory.
    Ref<GameObject> gunner(float x, std::vector<Kind> guns) {
        // The player stays inactive until it is complete, so that its inventory wakes with all the
        // guns already below it.
        GameObject& p = inactive("Gunner");
        p.setTag("Player");
        p.transform().setPosition({x, 0, 0});
        p.addComponent<CharacterController>().setCenter({0, 0.9f, 0});
        p.addComponent<PlayerHealth>();
        for (size_t k = 0; k < guns.size(); ++k) {
            GameObject& g = GameObject::create("Gun");
            g.transform().setParent(&p.transform(), false);
            g.addComponent<ShootingWeapon>().weaponType = guns[k];
            // A single gun stays in hand. With two or more the last is switched off, which makes a
            // refill depend on inactive guns being found as well.
            if (k + 1 == guns.size() && k > 0) g.setActive(false);
        }
        p.addComponent<inventoryPlayer>();
        p.setActive(true);
        return Ref<GameObject>(&p);
    }
    static GameObject& inactive(const char* name) {
        GameObject& o = GameObject::create(name);
        o.setActive(false);
        return o;
    }
    static Ref<collectItem> pickup(float x, bool health, bool ammo, bool gun, bool rifle) {
        GameObject& o = GameObject::create("Pickup");
        // The height matches the centre of the players' controllers, so a pickup at the same x
        // overlaps the body from the start.
        o.transform().setPosition({x, 0.9f, 0});
        o.addComponent<BoxCollider>().setTrigger(true);
        collectItem& c = o.addComponent<collectItem>();
        c.isHealth = health, c.isAmmo = ammo, c.isGun = gun, c.isRifle = rifle;
        return Ref<collectItem>(&c);
    }
    static std::vector<int> spares(const GameObject& player) {
        std::vector<int> out;
        // The argument includes inactive children; without it the gun put away would be missing
        // from the result.
        for (const Ref<ShootingWeapon>& g : player.getComponentsInChildren<ShootingWeapon>(true))
            out.push_back(g->magazineSize);
        return out;
    }
};

TEST_F(CollectItemTest, AnAmmunitionPickupRefillsTheMatchingGunsOnceOrStays) {
    struct Case {
        const char* name;
        std::vector<Kind> guns;
        bool isGun, isRifle;
        std::vector<int> spare;
        bool taken;
    };
    // A gun gains 5 and a rifle 15, each only when its own flag is set. A shotgun gains nothing,
    // yet a player who carries only that still uses up the pickup. With no guns, or with neither
    // flag set, the pickup stays.
    const std::vector<Case> cases = {
        {"gun pickup, two guns and a rifle", {Kind::Gun, Kind::Rifle, Kind::Gun}, true, false, {5, 0, 5}, true},
        {"rifle pickup, the rifle put away", {Kind::Gun, Kind::Rifle}, false, true, {0, 15}, true},
        {"every flag", {Kind::Gun, Kind::Shotgun, Kind::Rifle}, true, true, {5, 0, 15}, true},
        {"a shotgun only", {Kind::Shotgun}, true, true, {0}, true},
        {"no guns", {}, true, true, {}, false},
        {"neither gun nor rifle", {Kind::Gun}, false, false, {0}, false},
    };
    float x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<GameObject> p = gunner(x, c.guns);
        const Ref<collectItem> item = pickup(x, false, true, c.isGun, c.isRifle);
        // Ten frames of contact would add the rounds repeatedly if the pickup did not take effect
        // just once.
        frames(10);
        EXPECT_EQ(spares(*p), c.spare);
        // A reference to a destroyed object tests as false, so an empty item means that the pickup
        // was taken.
        EXPECT_EQ(!item, c.taken);
        // Players and untaken pickups from earlier cases remain in the scene, so each case moves
        // 10 units on to stay clear of them.
        x += 10;
    }
}

TEST_F(CollectItemTest, AHealthPickupAddsFiftyAndTheHealthCapsItself) {
    const Ref<GameObject> p = gunner(10, {});
    const Ref<PlayerHealth> health = p->getComponent<PlayerHealth>();
    // The cap is the starting health, so a frame passes before the health is lowered to 30.
    frames(1);
    health->health = 30;
    Ref<collectItem> item = pickup(10, true, false, false, false);
    frames(10);
    EXPECT_FALSE(item);
    EXPECT_FLOAT_EQ(health->health, 80.0f);

    // The second pickup would bring 80 to 130, so the cap must hold it at 100.
    item = pickup(10, true, false, false, false);
    frames(10);
    EXPECT_FALSE(item);
    EXPECT_FLOAT_EQ(health->health, 100.0f) << "capped at its starting value";
}

TEST_F(CollectItemTest, APickupTouchedByTwoPlayersAtOnceTakesEffectOnce) {
    const Ref<GameObject> first = gunner(10, {});
    // Both players stand on the same spot, so the trigger meets both of them in the same step.
    const Ref<GameObject> second = gunner(10, {});
    frames(1);
    for (const Ref<GameObject>& p : {first, second}) p->getComponent<PlayerHealth>()->health = 10;
    pickup(10, true, false, false, false);
    frames(10);
    const float total = first->getComponent<PlayerHealth>()->health + second->getComponent<PlayerHealth>()->health;
    // The sum leaves open which player gets the pickup: 10 + 10 + 50 is 70, whereas an effect on
    // both would give 120.
    EXPECT_FLOAT_EQ(total, 70.0f);
}

TEST_F(CollectItemTest, OnlyThePlayerTakesAPickupAndOnlyWithWhatItNeeds) {
    GameObject& stranger = GameObject::create("Stranger");
    stranger.transform().setPosition({10, 0, 0});
    stranger.addComponent<CharacterController>().setCenter({0, 0.9f, 0});
    // The stranger could use the health and lacks only the tag, while the bare player has the tag
    // but nothing to receive health or rounds. Each pickup is thus refused for a different reason.
    stranger.addComponent<PlayerHealth>();
    GameObject& bare = GameObject::create("Bare Player");
    bare.setTag("Player");
    bare.transform().setPosition({20, 0, 0});
    bare.addComponent<CharacterController>().setCenter({0, 0.9f, 0});
    const Ref<collectItem> a = pickup(10, true, true, true, true);
    const Ref<collectItem> b = pickup(20, true, true, true, true);
    frames(10);
    EXPECT_TRUE(a) << "not tagged Player";
    EXPECT_TRUE(b) << "a player without health or inventory";
}

}  // namespace
