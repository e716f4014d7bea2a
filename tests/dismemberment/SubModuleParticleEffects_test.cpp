// The particle effects sub-module: where and how many effects spawn at explosions and cuts, what they
// follow, shared pools, self-despawned effects leaving the list, and the release.

#include <gtest/gtest.h>

#include "dismemberment/submodules/SubModuleParticleEffects.h"
#include "engine/particles/particle_system.h"
#include "shared/tools/QMPool.h"
#include "shared/utility/QMEmptyComponent.h"
#include "tests/dismemberment/submodule_support.h"

using namespace dismemberment_testing;
using engine::Quaternion;
using Quillmarsh::Shared::Tools::QMPool;
using Entry = SubModuleParticleEffects::ParticleWrapperClass;

namespace {

// Spawns effects through explosion and cut records and checks their number, place, parent and
// rotation, and how they return to their pool. Two inactive templates serve as sources: a short
// particle burst that ends by itself, and a bare marker object for cases where only the placement
// matters. Entries are handed to add() before wake(), because the pools are filled when the
// character wakes. The list activeSystems ties the tests together: it grows with each execution,
// loses effects that despawn and is emptied by ResetCharacter().
class ParticleTest : public SubModuleTest {
protected:
    ParticleTest() {
        // A short burst that stops by itself; the template waits inactive.
        blood = &GameObject::create("Blood");
        // Deactivated before the particle system is added, so the template itself does not start
        // to play.
        blood->setActive(false);
        engine::ParticleSystem& system = blood->addComponent<engine::ParticleSystem>();
        system.duration = 0.1f;
        system.looping = false;
        system.playOnAwake = false;
        // Emission of 0.1 seconds plus a lifetime of 0.1 ends the effect after about 0.2 seconds,
        // or 12 frames. Tests that wait for the end can therefore be short.
        system.startLifetime = 0.1f;
        system.rateOverTime = 0;
        system.burstCount = 3;
        marker = &GameObject::create("Marker");
        marker->setActive(false);
    }
    // Leaves the spawn type at its default, which takes the particle field. objectEntry() switches
    // the type and fills effect instead.
    Entry particleEntry() {
        Entry e;
        e.particle = blood->getComponent<engine::ParticleSystem>();
        return e;
    }
    Entry objectEntry() {
        Entry e;
        e.spawnType = Enums::SpawnType::SceneObject;
        e.effect.reset(marker);
        return e;
    }
    SubModuleParticleEffects& add(std::vector<Entry> entries, bool explosion = true) {
        auto& p = addSubModule<SubModuleParticleEffects>(r(), explosion ? r().explosionModules : r().cutModules);
        p.particleClasses = std::move(entries);
        return p;
    }
    // Keeps the order of the list, so comparing the result also checks the order of spawning.
    std::vector<Vector3> positions(const SubModuleParticleEffects& p) const {
        std::vector<Vector3> out;
        for (const auto& e : p.activeSystems) out.push_back(e->transform().position());
        return out;
    }
    GameObject* blood = nullptr;
    GameObject* marker = nullptr;
};

TEST_F(ParticleTest, PartsSpreadAtMostMaxPositionEffectsOverTheParts) {
    Entry entry = objectEntry();
    // Without the timer the effects stay in the list until the reset, so the counts do not depend
    // on time.
    entry.autoDespawn = false;
    entry.positionExpl = Enums::ParticlePositionExpl::Parts;
    SubModuleParticleEffects& p = add({entry});
    wake();
    struct Case {
        int parts, maxPosition;
        std::vector<int> expected;
    };
    // Twelve parts and at most five effects give a whole-number step of 12 / 5 = 2, hence parts 0,
    // 2, 4, 6 and 8, and the last ones get nothing. With fewer parts than the limit each gets one
    // effect, and a limit of 0 spawns none.
    for (const Case& k : {Case{12, 5, {0, 2, 4, 6, 8}}, Case{3, 5, {0, 1, 2}}, Case{4, 0, {}}}) {
        p.particleClasses[0].maxPosition = k.maxPosition;
        SubModuleClass record;
        for (int i = 0; i < k.parts; ++i) record.subModuleObjectClasses.push_back(part({float(i), 1, 0}));
        p.ExecuteModuleExplosion(record);
        std::vector<Vector3> expected;
        for (int i : k.expected) expected.push_back({float(i), 1, 0});
        EXPECT_EQ(positions(p), expected) << k.parts << " parts";
        for (size_t i = 0; i < p.activeSystems.size(); ++i)
            EXPECT_EQ(p.activeSystems[i]->transform().parent(), &record.subModuleObjectClasses[size_t(k.expected[i])].obj->transform());
        // Empties the list between cases, so the next comparison sees only its own effects.
        r().ResetCharacter();
        EXPECT_TRUE(p.activeSystems.empty());
    }
}

TEST_F(ParticleTest, CentreAndMethodSpawnAtTheMeshCentreAndTheBlast) {
    // The first entry keeps the default position, which uses the record's centerPosition. The
    // second uses position, the point of the blast. The part stands elsewhere, at x = 5, so a
    // mix-up would show.
    Entry centre = objectEntry(), method = objectEntry();
    centre.autoDespawn = method.autoDespawn = false;
    method.positionExpl = Enums::ParticlePositionExpl::Method;
    SubModuleParticleEffects& p = add({centre, method});
    wake();
    SubModuleClass record;
    record.centerPosition = {0, 1, 0};
    record.position = {2, 0, 0};
    record.subModuleObjectClasses = {part({5, 1, 0})};
    record.subModuleObjectClasses[0].force = {0, 0, 3};
    p.ExecuteModuleExplosion(record);
    EXPECT_EQ(positions(p), (std::vector<Vector3>{{0, 1, 0}, {2, 0, 0}}));
    // Method: looking along the first part's push.
    EXPECT_VEC3_NEAR(p.activeSystems[0]->transform().forward(), Vector3(0, 0, 1), 1e-5f);
    EXPECT_FALSE(p.activeSystems[0]->transform().parent());
}

TEST_F(ParticleTest, ACutAtTheOriginSpawnsNothingAndBothMakesTwoEffectsFacingOpposite) {
    Entry both = objectEntry();
    both.autoDespawn = false;
    both.setParent = Enums::ParticleSetParent::Both;
    SubModuleParticleEffects& p = add({both}, false);
    wake();
    GameObject& root = GameObject::create("Character - UpperArm - 0");
    SubModuleClass record;
    record.parent.reset(&root);
    record.centerBone.reset(&c.bone("UpperArm"));
    record.cutDirection = {1, 0, 0};
    record.subModuleObjectClasses = {part({1, 1, 0})};
    // The record has a parent, a bone and a part but no cutPosition yet, so the position alone
    // stops the spawn. The second call differs only in that field.
    p.ExecuteModuleCut(record);
    EXPECT_TRUE(p.activeSystems.empty());

    record.cutPosition = {0.5f, 1.2f, 0};
    p.ExecuteModuleCut(record);
    // The order is fixed: the character's effect comes first and follows the bone, the one for the
    // detached side comes second and follows the root.
    ASSERT_EQ(p.activeSystems.size(), 2u);
    const auto& character = p.activeSystems[0]->transform();
    const auto& detached = p.activeSystems[1]->transform();
    EXPECT_EQ(character.parent(), &c.bone("UpperArm"));
    EXPECT_EQ(detached.parent(), &root.transform());
    EXPECT_VEC3_NEAR(character.position(), record.cutPosition, 1e-5f);
    EXPECT_VEC3_NEAR(character.forward(), Vector3(1, 0, 0), 1e-5f);
    // The second rotation is the inverse of the first. For a plain quarter turn about the vertical
    // axis, which faces +x, the inverse faces -x.
    EXPECT_QUAT_NEAR(detached.rotation(), Quaternion::inverse(character.rotation()), 0.01f);
}

TEST_F(ParticleTest, APartRootsFurtherCutSkipsCutDirectionEntriesButNotOthersAndTagsFilter) {
    // The first entry keeps its default rotation, which follows the cut direction and is the kind
    // skipped when multiCut is set. The other two opt out of it, and the third also asks for a
    // head.
    Entry follow = objectEntry(), plain = objectEntry(), headOnly = objectEntry();
    follow.autoDespawn = plain.autoDespawn = headOnly.autoDespawn = false;
    plain.rotationCut = Enums::ParticleRotationCut::Default;
    headOnly.rotationCut = Enums::ParticleRotationCut::Default;
    headOnly.boneTag = BoneTag::Head;
    SubModuleParticleEffects& p = add({follow, plain, headOnly}, false);
    wake();
    SubModuleClass record;
    record.multiCut = true;
    record.cutPosition = {0, 2, 0};
    record.subModuleObjectClasses = {part({1, 1, 0}, "arm", BoneTag::Arm)};
    p.ExecuteModuleCut(record);
    // Only the plain entry passes: the first is skipped for its rotation, the third because the
    // part is tagged as an arm.
    ASSERT_EQ(p.activeSystems.size(), 1u);
    EXPECT_FALSE(p.activeSystems[0]->transform().parent());

    record.subModuleObjectClasses[0].boneTag = BoneTag::Head;
    p.ExecuteModuleCut(record);
    // There is no reset in between, so the first effect still counts. The second call adds the
    // plain and the head entry, 1 + 2 = 3.
    EXPECT_EQ(p.activeSystems.size(), 3u);
}

TEST_F(ParticleTest, AnEffectThatDespawnedItselfLeavesTheListAndAReleaseLeavesItToItsNewOwner) {
    SubModuleParticleEffects& p = add({particleEntry()});
    wake();
    testing_support::TestCharacterOptions options;
    options.name = "B";
    options.position = {6, 0, 0};
    // The second character stays inactive until its sub-module has its entry, since its pools are
    // set up on activation.
    options.activate = false;
    testing_support::TestCharacter b = testing_support::makeTestCharacter(assets, options);
    auto& q = addSubModule<SubModuleParticleEffects>(*b.rendvane, b.rendvane->explosionModules);
    q.particleClasses = {particleEntry()};
    b.root->setActive(true);
    // Both characters share the template's pool, preloaded once.
    EXPECT_EQ(QMPool::GetCountInactive(*blood), assets.globalSettings->particlePreload);

    SubModuleClass record;
    record.centerPosition = {0, 1, 0};
    p.ExecuteModuleExplosion(record);
    ASSERT_EQ(p.activeSystems.size(), 1u);
    // Pooled objects are deactivated rather than destroyed, so this reference stays valid and can
    // recognise the object when it is handed out again.
    const Ref<GameObject> effect = p.activeSystems[0];
    EXPECT_EQ(QMPool::GetCountActive(*blood), 1);
    // Thirty frames are half a second, well past the 0.2 seconds the burst lasts.
    frames(30);  // the burst is over: back in its pool, and off the list
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_TRUE(p.activeSystems.empty());
    EXPECT_EQ(QMPool::GetCountActive(*blood), 0);

    // The other character takes the same object; the first one's release leaves it alone.
    SubModuleClass other;
    other.centerPosition = {6, 1, 0};
    // Takes as many effects as the pool holds waiting, so the object remembered above must be
    // among them, whatever order the pool uses.
    for (int i = 0; i < assets.globalSettings->particlePreload; ++i) q.ExecuteModuleExplosion(other);
    EXPECT_TRUE(std::find(q.activeSystems.begin(), q.activeSystems.end(), effect) != q.activeSystems.end());
    log.clear();
    r().ResetCharacter();
    // The first character no longer lists the object, so its reset must not return it while the
    // second one is using it.
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
    b.rendvane->ResetCharacter();
    EXPECT_EQ(QMPool::GetCountActive(*blood), 0);
    // Back at exactly the preload amount, so the pool neither grew nor lost an object.
    EXPECT_EQ(QMPool::GetCountInactive(*blood), assets.globalSettings->particlePreload);
}

TEST_F(ParticleTest, AnEffectThatFollowsAPartTakenAwayStillGoesBackAtTheRelease) {
    Entry entry = particleEntry();
    entry.positionExpl = Enums::ParticlePositionExpl::Parts;
    // Looping keeps the burst from ending by itself, so only the release can return the effect. It
    // is set on the template before wake(), in time for the copies made from it.
    blood->getComponent<engine::ParticleSystem>()->looping = true;
    SubModuleParticleEffects& p = add({entry});
    wake();
    SubModuleClass record;
    record.subModuleObjectClasses = {part({2, 1, 0})};
    p.ExecuteModuleExplosion(record);
    ASSERT_EQ(p.activeSystems.size(), 1u);
    // The effect is a child of this part, so it stops being active in the scene although it was
    // not despawned. It has to stay listed, or the release would never return it.
    record.subModuleObjectClasses[0].obj->setActive(false);  // its chunk went back to the part pool
    frames(1);
    EXPECT_EQ(p.activeSystems.size(), 1u);
    r().ResetCharacter();
    EXPECT_EQ(QMPool::GetCountActive(*blood), 0);
}

TEST_F(ParticleTest, WithThePoolOffSceneObjectsAreClonesWithAHostAndDestroyedAfterTheirTimer) {
    assets.globalSettings->poolActive = false;
    Entry entry = objectEntry();
    entry.autoDespawnTimer = 0.5f;
    SubModuleParticleEffects& p = add({entry});
    wake();
    // An empty record is enough here: unlike a cut, an explosion spawns even when its positions
    // are left unset.
    SubModuleClass record;
    p.ExecuteModuleExplosion(record);
    ASSERT_EQ(p.activeSystems.size(), 1u);
    const Ref<GameObject> clone = p.activeSystems[0];
    // The marker has no such component, so the clone received it when it was spawned.
    EXPECT_TRUE(clone->getComponent<Quillmarsh::Shared::Utility::QMEmptyComponent>());
    EXPECT_EQ(QMPool::TryGetExistingPool(*marker), nullptr);
    // The timer of 0.5 seconds is 30 frames, and 40 leave a margin. With no pool the clone is
    // destroyed, so the reference turns false.
    frames(40);
    EXPECT_FALSE(clone);
    EXPECT_TRUE(p.activeSystems.empty());
    assets.globalSettings->poolActive = true;
}

}  // namespace
