// The player's health: the cap at the starting value, the bar, and the single ragdoll at death.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/asset_database.h"
#include "engine/ui/slider.h"
#include "player/PlayerHealth.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Puts a PlayerHealth component on a bare player object with a slider as its health bar, and
// checks what damage, healing and death leave behind. makePlayer wires the parts together, and a
// first frame must pass before a test changes the health, because the starting value becomes the
// cap by then. Results are read after a further frame. Deaths are counted by searching the scene
// for ragdolls, so a case has to clear away its objects before the next one begins.
RuntimeConfig dataConfig() {
    RuntimeConfig c;
    c.assetRoot = GAME_TESTDATA_DIR;
    return c;
}

class PlayerHealthTest : public testing_support::EngineTest {
protected:
    PlayerHealthTest() : EngineTest(dataConfig()) {}

    Ref<PlayerHealth> makePlayer(float startHealth) {
        GameObject& bar = GameObject::create("Health Bar");
        Slider& slider = bar.addComponent<Slider>();
        GameObject& go = GameObject::create("Player");
        go.setTag("Player");
        // The position and the yaw of 70 degrees differ from the defaults, so the death test can
        // tell that the ragdoll takes over the place but not the rotation.
        go.transform().setPosition({3, 0, 4});
        go.transform().setEulerAngles({0, 70, 0});
        PlayerHealth& health = go.addComponent<PlayerHealth>();
        health.health = startHealth;
        health._healthBar = Ref<Slider>(&slider);
        health.Ragdoll = AssetDatabase::loadPrefab("combat/ragdoll.json");
        return Ref<PlayerHealth>(&health);
    }
    // The ragdolls in the scene (clones of the template).
    static std::vector<Ref<GameObject>> ragdolls() {
        std::vector<Ref<GameObject>> out;
        // Matches names that begin with "Ragdoll", so a suffix added to a clone's name does no
        // harm.
        for (const Ref<Transform>& t : findObjectsOfType<Transform>())
            if (t->gameObject().name().rfind("Ragdoll", 0) == 0) out.emplace_back(&t->gameObject());
        return out;
    }
};

TEST_F(PlayerHealthTest, HealingAboveTheStartingValueIsCutBackAfterTheBarShowedItOnce) {
    const Ref<PlayerHealth> health = makePlayer(100);
    frames(1);
    health->TakeDamage(20);
    frames(1);
    health->health += 50;  // a health pickup
    frames(1);
    EXPECT_FLOAT_EQ(health->health, 100.0f);
    EXPECT_FLOAT_EQ(health->_healthBar->value(), 100.0f) << "the bar's maximum clamps what it shows";
    EXPECT_FLOAT_EQ(health->_healthBar->maxValue(), 100.0f);
}

TEST_F(PlayerHealthTest, StartingValueSetInTheEditorIsTheCapAndTheBarsMaximum) {
    const Ref<PlayerHealth> health = makePlayer(150);
    frames(1);
    EXPECT_FLOAT_EQ(health->_maxHealthSlider, 150.0f);
    EXPECT_FLOAT_EQ(health->_healthBar->maxValue(), 150.0f);
    health->health = 400;
    frames(1);
    EXPECT_FLOAT_EQ(health->health, 150.0f);
}

TEST_F(PlayerHealthTest, HealthAtOrBelowZeroReplacesThePlayerByOneRagdoll) {
    struct Case {
        float first, second;
        bool dies;
    };
    // The pairs leave 0, 0, -5 and about 0.01 of 10 health. The third hits a player already at
    // zero and must still give a single ragdoll.
    for (const Case c : {Case{10, 0, true}, Case{5, 5, true}, Case{10, 5, true}, Case{9.99f, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "damage " << c.first << " and " << c.second << " from 10");
        const Ref<PlayerHealth> health = makePlayer(10);
        // Taken before the damage, so that it reads as null once the player object is destroyed.
        const Ref<GameObject> player(&health->gameObject());
        frames(1);
        health->TakeDamage(c.first);
        health->TakeDamage(c.second);
        frames(1);
        EXPECT_EQ(!player, c.dies);
        ASSERT_EQ(ragdolls().size(), c.dies ? 1u : 0u);
        if (c.dies) {
            const Ref<GameObject> ragdoll = ragdolls().front();
            EXPECT_VEC3_NEAR(ragdoll->transform().position(), Vector3(3, 0, 4), 1e-5f);
            EXPECT_QUAT_NEAR(ragdoll->transform().rotation(), Quaternion::identity(), 0.01f);
            destroy(ragdoll);
        } else {
            destroy(player);
        }
        if (const Ref<GameObject> bar = GameObject::find("Health Bar")) destroy(bar);
        // Lets the destroyed objects go before the next case counts ragdolls.
        frames(1);
    }
}

}  // namespace
