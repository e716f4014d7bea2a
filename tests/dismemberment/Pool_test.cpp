// The shared part pool: a returned part comes back bare, also within the frame it was stripped in;
// stamps decide which component may return a part; a part is never returned twice; the preload is
// shared; and the global settings' defaults.

#include <gtest/gtest.h>

#include "dismemberment/ObjectCreationUtility.h"
#include "dismemberment/Pool.h"
#include "dismemberment/RendMesh.h"
#include "dismemberment/RendPoolable.h"
#include "dismemberment/RendTags.h"
#include "dismemberment/SO_GlobalSettings.h"
#include "engine/core/assets.h"
#include "engine/core/scene.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "shared/tools/QMPool.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace Quillmarsh::Rendvane;
using namespace testing_support;
using engine::GameObject;
using engine::Ref;
using Quillmarsh::Shared::Tools::QMPool;

namespace {

// Takes parts from the pool for one or two characters, changes them, returns them by different
// routes and checks their state and the pool's counts. Both characters are made from the same
// assets and so draw on one template's pool. A part carries the instance id of the component that
// took it last, and Pool::Release compares that stamp and the pooled flag before it returns
// anything. QMPool::Release skips the stamp, which lets a test return a part behind its owner's
// back.
class DerivedTags : public RendTags {
    ENGINE_CLASS(DerivedTags, RendTags)
};

class PoolTest : public EngineTest {
protected:
    // Declared before the character, which is built from it; members are initialised in this
    // order.
    TestCharacterAssets assets = makeTestCharacterAssets();
    TestCharacter a = makeTestCharacter(assets);
    GameObject& partTemplate = *assets.defaultReferences->pooledMesh;

    Ref<GameObject> take(Rendvane& owner) {
        return ObjectCreationUtility::CreateMeshObject(owner, engine::Mesh::create("chunk"), "part", BoneTag::Arm);
    }
    // What a part gathers while it is out: physics, a chunk interface, a tag component of a derived
    // class, materials, a parent and a scale.
    void dressUp(GameObject& part) {
        part.addComponent<engine::Rigidbody>();
        part.addComponent<engine::BoxCollider>();
        part.addComponent<RendMesh>();
        part.addComponent<DerivedTags>();
        part.getComponent<engine::MeshRenderer>()->setMaterials(a.rendvane->instancedMaterialsStatic);
        part.transform().setParent(&a.root->transform(), true);
        part.transform().setLocalScale({2, 2, 2});
    }
    static void expectBare(const GameObject& part) {
        EXPECT_TRUE(part.activeSelf());
        EXPECT_EQ(part.transform().parent(), nullptr);
        EXPECT_EQ(part.transform().localScale(), engine::Vector3::one());
        EXPECT_FALSE(part.getComponent<engine::MeshFilter>()->sharedMesh);
        EXPECT_TRUE(part.getComponent<engine::MeshRenderer>()->sharedMaterials().empty());
        EXPECT_FALSE(part.getComponent<engine::Rigidbody>());
        EXPECT_FALSE(part.getComponent<engine::Collider>());
        EXPECT_FALSE(part.getComponent<RendMesh>());
        EXPECT_FALSE(part.getComponent<DerivedTags>());
        // A lookup by the base class finds derived tags as well, so a count of one means that the
        // plain component stayed and the derived one is gone.
        EXPECT_EQ(part.getComponents<RendTags>().size(), 1u);
        EXPECT_TRUE(part.getComponent<RendPoolable>());
    }
};

TEST_F(PoolTest, TheFirstComponentFillsThePoolAndASecondAddsNone) {
    EXPECT_EQ(QMPool::GetCountInactive(partTemplate), 25);
    // The count asked for is a total and not an addition: 25 are waiting already, so no new part
    // is made.
    EXPECT_TRUE(Pool::InitializePool(partTemplate, 25, false).empty());
    const TestCharacter b = makeTestCharacter(assets);
    EXPECT_EQ(QMPool::GetCountInactive(partTemplate), 25);
    // Two parts are missing to reach 27, and the call returns just the new ones.
    EXPECT_EQ(Pool::InitializePool(partTemplate, 27, false).size(), 2u);
}

TEST_F(PoolTest, AReturnedPartComesBackBareAndStamped) {
    Ref<GameObject> part = take(*a.rendvane);
    EXPECT_EQ(part->getComponent<RendPoolable>()->m_InstanceID, a.rendvane->instanceId());
    EXPECT_EQ(part->scene(), a.root->scene());
    dressUp(*part);
    // The owner's release also takes the part off its list, unlike a return straight to the pool.
    a.rendvane->ReleasePooledObject(part);
    EXPECT_FALSE(part->activeSelf());
    EXPECT_TRUE(a.rendvane->poolableObjects.empty());
    frames(1);

    const TestCharacter b = makeTestCharacter(assets);
    Ref<GameObject> again = Pool::Get(partTemplate, b.rendvane->instanceId());
    // Although 24 other parts are waiting, the one returned last is handed out first. The tests
    // here rely on that order to get the same part again.
    EXPECT_EQ(again, part);
    expectBare(*part);
    EXPECT_EQ(part->getComponent<RendPoolable>()->m_InstanceID, b.rendvane->instanceId());
}

TEST_F(PoolTest, APartStrippedThisFrameIsBareWhenTakenAgainInTheSameFrame) {
    Ref<GameObject> part = take(*a.rendvane);
    dressUp(*part);
    a.rendvane->ReleasePooledObject(part);
    // The stripped components are destroyed at the end of the frame; lookups skip them already.
    EXPECT_EQ(Pool::Get(partTemplate, a.rendvane->instanceId()), part);
    expectBare(*part);
    // The put-off destruction runs now, while the part is in use again, and must take nothing the
    // part still needs.
    frames(1);
    expectBare(*part);
}

TEST_F(PoolTest, AComponentDoesNotTakeBackAPartAnotherHasTakenSince) {
    Ref<GameObject> part = take(*a.rendvane);
    // The auto-despawn returns the part itself; it stays listed with its first owner.
    QMPool::Release(part);
    const TestCharacter b = makeTestCharacter(assets);
    // Taking the part stamps it with the second character's id, while the first still has it on
    // its list.
    ASSERT_EQ(take(*b.rendvane), part);

    // The reset goes through the first character's list and meets the part, but the stamp is no
    // longer its own, so the part stays out.
    a.rendvane->ResetCharacter();
    EXPECT_TRUE(part->activeSelf());
    EXPECT_FALSE(part->getComponent<RendPoolable>()->pooled);
    b.rendvane->ResetCharacter();
    EXPECT_FALSE(part->activeSelf());
}

TEST_F(PoolTest, APartAlreadyWaitingIsNotReturnedAgain) {
    Ref<GameObject> part = take(*a.rendvane);
    QMPool::Release(part);  // as the auto-despawn does
    const int waiting = QMPool::GetCountInactive(partTemplate);

    // Here the stamp still matches, as nobody has taken the part since. What stops a second return
    // is that the part is already waiting.
    a.rendvane->ResetCharacter();
    Pool::Release(part, a.rendvane->instanceId());
    frames(1);

    EXPECT_TRUE(part);
    EXPECT_EQ(QMPool::GetCountInactive(partTemplate), waiting);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 0);
    // It is handed out once only.
    EXPECT_EQ(take(*a.rendvane), part);
    // A part queued twice would be given out again here, and two users would share one object.
    EXPECT_NE(take(*a.rendvane), part);
}

TEST_F(PoolTest, ReleaseIgnoresWhatItMayNotReturnWithoutAWord) {
    Ref<GameObject> part = take(*a.rendvane);
    Ref<GameObject> stranger(&GameObject::create("stranger"));
    Ref<GameObject> gone(&GameObject::create("gone"));
    engine::destroyImmediate(gone.get());
    // A null reference, a destroyed object and one that did not come from the pool are each passed
    // over silently.
    for (const Ref<GameObject>& obj : {Ref<GameObject>(), gone, stranger}) Pool::Release(obj, a.rendvane->instanceId());
    // The part itself is valid and in use; the id that does not match its stamp is enough to
    // refuse it.
    Pool::Release(part, a.rendvane->instanceId() + 1);
    EXPECT_TRUE(part->activeSelf());
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(PoolTest, WithThePoolOffAPartIsNewWithItsFourComponents) {
    // The pool was filled when the character was made, so this switch affects how parts are taken
    // from now on.
    assets.globalSettings->poolActive = false;
    a.rendvane->rendTags = {"zombie"};
    Ref<GameObject> part = take(*a.rendvane);
    EXPECT_EQ(part->components().size(), 5u);  // the transform and the four
    EXPECT_TRUE(part->getComponent<engine::MeshFilter>()->sharedMesh);
    EXPECT_TRUE(part->getComponent<engine::MeshRenderer>());
    EXPECT_EQ(part->getComponent<RendPoolable>()->m_InstanceID, a.rendvane->instanceId());
    const Ref<RendTags> tags = part->getComponent<RendTags>();
    EXPECT_TRUE(tags->CharacterTagExists("zombie"));
    // Character tags are compared with regard to case.
    EXPECT_FALSE(tags->CharacterTagExists("Zombie"));
    EXPECT_TRUE(tags->BoneTagExists(BoneTag::Arm));
    // Asking for All does not match a part tagged Arm; it is no wildcard in this check.
    EXPECT_FALSE(tags->BoneTagExists(BoneTag::All));
    EXPECT_EQ(part->name(), "part");
    // Even a part made without the pool is listed with its owner.
    EXPECT_EQ(a.rendvane->poolableObjects, std::vector<Ref<GameObject>>{part});
}

TEST(GlobalSettingsTest, DefaultsAndResetValues) {
    SO_GlobalSettings s;
    auto expectDefaults = [&] {
        EXPECT_TRUE(s.poolActive);
        EXPECT_TRUE(s.hidePooledObjects);
        EXPECT_EQ(s.cutPreload, 25);
        EXPECT_EQ(s.particlePreload, 5);
    };
    expectDefaults();
    // Each of the four values is moved off its default, so a reset that missed one would be
    // noticed.
    s.poolActive = s.hidePooledObjects = false;
    s.cutPreload = s.particlePreload = 1;
    s.ResetValues();
    expectDefaults();
}

}  // namespace
