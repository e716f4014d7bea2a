// Surface impact effects: the gun's swaper prepares its fields before the first frame, and a surface's
// effect list loads from its asset with the particle systems of its templates.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/scene/asset_database.h"
#include "player/ImpactSwaper.h"
#include "player/Surface.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

using ImpactSwaperTest = testing_support::EngineTest;

TEST_F(ImpactSwaperTest, TakesTheGunOnItsObjectAndMakesItsProbeBeforeTheFirstFrame) {
    GameObject& gun = GameObject::create("Rifle");
    gun.setActive(false);
    ShootingWeapon& weapon = gun.addComponent<ShootingWeapon>();
    ImpactSwaper& swaper = gun.addComponent<ImpactSwaper>();
    gun.setActive(true);
    EXPECT_FALSE(swaper.weapon);
    EXPECT_FALSE(swaper.checker);
    frames(1);
    EXPECT_EQ(swaper.weapon, Ref<ShootingWeapon>(&weapon));
    EXPECT_TRUE(swaper.checker);
    EXPECT_EQ(swaper.currentLayer, "");
}

TEST_F(ImpactSwaperTest, SurfaceEffectsLoadTheirTemplatesParticleSystems) {
    AssetDatabase::setRoot(GAME_ASSET_DIR);
    const Ref<ImpactEffects> effects = AssetDatabase::load<ImpactEffects>("impacts/stone.json");
    ASSERT_TRUE(effects);
    ASSERT_EQ(effects->ImpactHitEffects.size(), 1u);
    ASSERT_TRUE(effects->ImpactHitEffects[0]);
    EXPECT_EQ(effects->ImpactHitEffects[0]->gameObject().name(), "Stone Chips");
    EXPECT_EQ(log.messages().size(), 0u);
}

}  // namespace
