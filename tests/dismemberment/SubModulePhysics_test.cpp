// The physics sub-module: collider fits, the vertex limit, the stored-size rule, bodies for cuts and
// explosions, ragdoll limbs, detached children, and chunks that fall and come to rest.

#include <gtest/gtest.h>

#include "dismemberment/DetachedChild.h"
#include "dismemberment/submodules/SubModulePhysics.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/dismemberment/submodule_support.h"

using namespace dismemberment_testing;
using engine::BoxCollider;
using engine::CapsuleCollider;
using engine::MeshCollider;
using engine::Rigidbody;

namespace {

// Runs the physics sub-module on cube pieces and checks the colliders, bodies, layers and tags it
// leaves on them. Its settings are changed after the wake in the constructor, so they are read
// when a record is executed. An explosion record gives each piece its own body, while a cut record
// gives one body to the root of the limb. The later tests step frames to see the bodies move, and
// the last one checks that the character's reset removes what was added to a detached child.
class PhysicsTest : public SubModuleTest {
protected:
    PhysicsTest() : physics(addSubModule<SubModulePhysics>(r(), r().explosionModules)) { wake(); }
    SubModulePhysics& physics;
    // The mean of vertices 0, n/4, 2n/4, 3n/4 of the unit cube.
    static Vector3 sampleCentre(const engine::Mesh& mesh) {
        const auto& v = mesh.vertices();
        // With the cube's 24 vertices the step is 6, so vertices 0, 6, 12 and 18 are averaged. The
        // result depends on the vertex order and need not be the true centre of the mesh.
        const size_t q = v.size() / 4;
        return (v[0] + v[q] + v[2 * q] + v[3 * q]) * 0.25f;
    }
};

// A stored size and the capsule it must give. The direction is the axis index: 0 for x, 1 for y
// and 2 for z.
struct CapsuleCase {
    Vector3 size;
    float radius, height;
    int direction;
};

TEST_F(PhysicsTest, CapsuleAndBoxFitTheStoredSizeAroundTheSampleCentre) {
    const engine::Mesh& cube = *engine::primitiveMesh(engine::PrimitiveType::Cube);
    GameObject& holder = GameObject::create("holder");
    // The longest side gives direction and height, and half the larger of the other two gives the
    // radius. Size (1, 3, 2) yields direction 1, height 3 and radius 2 / 2 = 1. On a tie the first
    // axis wins, so (2, 2, 1) and (1, 1, 1) both lie along x.
    for (const CapsuleCase& k : {CapsuleCase{{1, 3, 2}, 1, 3, 1}, CapsuleCase{{2, 2, 1}, 1, 2, 0},
                                 CapsuleCase{{1, 1, 4}, 0.5f, 4, 2}, CapsuleCase{{1, 1, 1}, 0.5f, 1, 0}}) {
        CapsuleCollider& capsule = holder.addComponent<CapsuleCollider>();
        SubModulePhysics::MatchCapsuleColliderToBounds(cube, k.size, capsule);
        EXPECT_FLOAT_EQ(capsule.radius(), k.radius);
        EXPECT_FLOAT_EQ(capsule.height(), k.height);
        EXPECT_EQ(capsule.direction(), k.direction);
        EXPECT_VEC3_NEAR(capsule.center(), sampleCentre(cube), 1e-6f);
    }
    BoxCollider& box = holder.addComponent<BoxCollider>();
    SubModulePhysics::MatchBoxColliderToBounds(cube, {0.5f, 2, 1}, box);
    EXPECT_VEC3_NEAR(box.size(), Vector3(0.5f, 2, 1), 1e-6f);
    EXPECT_VEC3_NEAR(box.center(), sampleCentre(cube), 1e-6f);
}

TEST_F(PhysicsTest, TheDefaultsOnlySetTheLayerOfThePiecesAndKeepTheCharactersOwn) {
    // A layer and a tag unlike those of the sub-module, so an overwrite of the character's root
    // would show.
    c.root->setLayer(9);
    c.root->setTag("Enemy");
    physics.layer = 3;
    SubModuleClass record;
    // The record names the character itself as parent. Its pieces take the new layer, but the root
    // must not.
    record.parent = c.root;
    record.subModuleObjectClasses = {part({0, 1, 0})};
    physics.ExecuteModuleExplosion(record);
    const GameObject& piece = *record.subModuleObjectClasses[0].obj;
    EXPECT_EQ(piece.layer(), 3);
    EXPECT_FALSE(piece.getComponent<engine::Collider>());
    EXPECT_FALSE(piece.getComponent<Rigidbody>());
    EXPECT_EQ(c.root->layer(), 9);
    EXPECT_EQ(c.root->tag(), "Enemy");
}

TEST_F(PhysicsTest, AutomaticMakesAConvexHullUpToTheVertexLimitAndTheFallbackPastIt) {
    physics.collider = Enums::Collider::Automatic;
    SubModuleClass record;
    record.subModuleObjectClasses = {part({0, 1, 0}), part({3, 1, 0})};
    record.subModuleObjectClasses[1].boundsSize = {0.5f, 0.25f, 2};
    // The limit is inclusive: 24 vertices with a limit of 24 still give a hull, and 23 below
    // forces the fallback.
    physics.vertexLimit = 24;  // the cube's vertex count
    physics.ExecuteModuleExplosion(record);
    EXPECT_TRUE(record.subModuleObjectClasses[0].obj->getComponent<MeshCollider>());
    EXPECT_TRUE(record.subModuleObjectClasses[0].obj->getComponent<MeshCollider>()->convex());

    SubModuleClass over;
    over.subModuleObjectClasses = {part({6, 1, 0})};
    over.subModuleObjectClasses[0].boundsSize = {0.5f, 0.25f, 2};
    physics.vertexLimit = 23;
    physics.ExecuteModuleExplosion(over);
    const Ref<BoxCollider> box = over.subModuleObjectClasses[0].obj->getComponent<BoxCollider>();
    ASSERT_TRUE(box);
    // The fallback takes the stored size directly. Twice its squared length is 2 x 4.3125 = 8.625,
    // more than the cube's 3, so under the comparison used for plain boxes it would have been
    // sized to the mesh instead.
    EXPECT_VEC3_NEAR(box->size(), Vector3(0.5f, 0.25f, 2), 1e-6f);
    EXPECT_FALSE(over.subModuleObjectClasses[0].obj->getComponent<MeshCollider>());

    physics.fallbackCollider = Enums::FallbackCollider::Capsule;
    SubModuleClass capsule;
    capsule.subModuleObjectClasses = {part({9, 1, 0})};
    capsule.subModuleObjectClasses[0].boundsSize = {0.5f, 0.25f, 2};
    physics.ExecuteModuleExplosion(capsule);
    const Ref<CapsuleCollider> fallback = capsule.subModuleObjectClasses[0].obj->getComponent<CapsuleCollider>();
    ASSERT_TRUE(fallback);
    // The longest stored side is z, with 2 units, so the capsule lies along axis 2.
    EXPECT_EQ(fallback->direction(), 2);
}

TEST_F(PhysicsTest, ABoxTakesTheStoredSizeOnlyWhenTheWorldBoundsAreFarLarger) {
    // The unit cube's world bounds: squared diagonal 3. Stored size (1, 0.5, 0): 2 x 1.25 < 3, fitted;
    // stored (1, 1, 0): 2 x 2 > 3, the engine sizes the box to the mesh.
    physics.collider = Enums::Collider::Box;
    SubModuleClass record;
    record.subModuleObjectClasses = {part({0, 1, 0}), part({3, 1, 0})};
    record.subModuleObjectClasses[0].boundsSize = {1, 0.5f, 0};
    record.subModuleObjectClasses[1].boundsSize = {1, 1, 0};
    physics.ExecuteModuleExplosion(record);
    const Ref<BoxCollider> fitted = record.subModuleObjectClasses[0].obj->getComponent<BoxCollider>();
    const Ref<BoxCollider> sized = record.subModuleObjectClasses[1].obj->getComponent<BoxCollider>();
    ASSERT_TRUE(fitted && sized);
    EXPECT_VEC3_NEAR(fitted->size(), Vector3(1, 0.5f, 0), 1e-6f);
    EXPECT_VEC3_NEAR(fitted->center(), sampleCentre(*record.subModuleObjectClasses[0].mesh), 1e-6f);
    EXPECT_VEC3_NEAR(sized->size(), Vector3::one(), 1e-5f);
    // The centre also tells the two ways apart: a fitted box sits at the mean of the sampled
    // vertices, an engine-sized one at the centre of the mesh.
    EXPECT_VEC3_NEAR(sized->center(), Vector3::zero(), 1e-5f);
    // A piece that has a collider keeps it.
    SubModuleClass again;
    // Runs the sub-module again on a piece that already has its box, so a second collider would
    // raise the count to 2.
    again.subModuleObjectClasses = {record.subModuleObjectClasses[1]};
    physics.ExecuteModuleExplosion(again);
    EXPECT_EQ(again.subModuleObjectClasses[0].obj->getComponents<engine::Collider>().size(), 1u);
}

TEST_F(PhysicsTest, ExplodedChunksGetTheirOwnBodiesFallAndComeToRestOnTheGround) {
    GameObject& ground = GameObject::create("ground");
    ground.addComponent<BoxCollider>().setSize({40, 1, 40});
    // A slab one unit thick, centred at -0.5, has its top at y = 0. A unit cube resting on it has
    // its centre at 0.5, the height checked below.
    ground.transform().setPosition({0, -0.5f, 0});
    physics.collider = Enums::Collider::Box;
    physics.rigidbody = true;
    physics.angularDrag = 0.5f;
    SubModuleClass record;
    record.subModuleObjectClasses = {part({6, 2, 0}), part({9, 3, 0})};
    // Different masses show that each body takes the mass of its own entry.
    record.subModuleObjectClasses[0].mass = 2;
    record.subModuleObjectClasses[1].mass = 5;
    record.subModuleObjectClasses[1].force = {0, 0, 1e-6f};  // below the tolerance: no push
    physics.ExecuteModuleExplosion(record);
    for (size_t i = 0; i < 2; ++i) {
        const Ref<Rigidbody> body = record.subModuleObjectClasses[i].obj->getComponent<Rigidbody>();
        ASSERT_TRUE(body);
        EXPECT_FLOAT_EQ(body->mass(), i == 0 ? 2.0f : 5.0f);
        EXPECT_FLOAT_EQ(body->angularDrag(), 0.5f);
    }
    // 240 frames are 4 seconds. The higher piece falls 2.5 units, which takes under a second, so
    // the rest is time to settle.
    frames(240);
    for (const SubModuleObjectClass& entry : record.subModuleObjectClasses) {
        EXPECT_NEAR(entry.obj->transform().position().y, 0.5f, 0.05f) << entry.obj->name();
        EXPECT_LT(entry.obj->getComponent<Rigidbody>()->velocity().magnitude(), 0.05f);
    }
    EXPECT_NEAR(record.subModuleObjectClasses[1].obj->transform().position().x, 9.0f, 0.05f);
}

TEST_F(PhysicsTest, ACutLimbGetsOneBodyOnItsRootWithItsLastChunksMassAndTheCutsForce) {
    // The fixture's sub-module sits in the explosion list, so the cut gets one of its own with
    // separate settings.
    SubModulePhysics& cutPhysics = addSubModule<SubModulePhysics>(r(), r().cutModules);
    cutPhysics.collider = Enums::Collider::Box;
    cutPhysics.rigidbody = true;
    cutPhysics.layer = 4;
    GameObject& root = GameObject::create("limb");
    SubModuleClass record;
    record.parent.reset(&root);
    record.force = {0, 0, 50};
    record.subModuleObjectClasses = {part({20, 1, 0}), part({20, 2, 0})};
    // The mass is set on the last entry only, and the root's body must have exactly that value: it
    // is not a sum over the chunks.
    record.subModuleObjectClasses[1].mass = 3;
    for (auto& entry : record.subModuleObjectClasses) entry.obj->transform().setParent(&root.transform());
    cutPhysics.ExecuteModuleCut(record);
    const Ref<Rigidbody> body = root.getComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->mass(), 3.0f);
    EXPECT_EQ(root.layer(), 4);
    for (const auto& entry : record.subModuleObjectClasses) {
        // The chunks have colliders but no bodies, so they move as one shape with the body on
        // their root. A body on a chunk would let it move apart from the limb.
        EXPECT_TRUE(entry.obj->getComponent<BoxCollider>());
        EXPECT_FALSE(entry.obj->getComponent<Rigidbody>());
    }
    frames(2);
    // The record's force points along z, so speed in that direction shows that the push reached
    // the root's body.
    EXPECT_GT(body->velocity().z, 0.1f);

    // A ragdoll limb keeps its own physics: only its root's layer and tag change.
    cutPhysics.tag = "Limb";
    GameObject& ragdoll = GameObject::create("ragdoll");
    SubModuleClass limb;
    limb.parent.reset(&ragdoll);
    limb.subRagdoll = true;
    limb.subModuleObjectClasses = {part({5, 1, 0})};
    cutPhysics.ExecuteModuleCut(limb);
    EXPECT_EQ(ragdoll.layer(), 4);
    EXPECT_EQ(ragdoll.tag(), "Limb");
    EXPECT_FALSE(ragdoll.getComponent<Rigidbody>());
    EXPECT_FALSE(limb.subModuleObjectClasses[0].obj->getComponent<engine::Collider>());
    // The layer goes to the root alone here, and the piece keeps layer 0 even though the
    // sub-module is set to 4.
    EXPECT_EQ(limb.subModuleObjectClasses[0].obj->layer(), 0);
}

TEST_F(PhysicsTest, MarkedChildrenGetPhysicsTheResetRemovesAndUnmarkedOnesOnlyTheLayer) {
    physics.collider = Enums::Collider::Box;
    physics.rigidbody = true;
    physics.layer = 6;
    GameObject& hat = *c.hat;
    // The marker component is what separates the two children below, so the test cannot go on if
    // the hat lacks it.
    ASSERT_TRUE(hat.getComponent<DetachedChild>());
    GameObject& loose = engine::createPrimitive(engine::PrimitiveType::Sphere);
    // A primitive comes with a collider. It is removed immediately, so a collider found after the
    // call could only come from the sub-module.
    engine::destroyImmediate(loose.getComponent<engine::Collider>().get());
    SubModuleClass record;
    record.children = {Ref<engine::Transform>(&hat.transform()), Ref<engine::Transform>(&loose.transform())};
    physics.ExecuteModuleExplosion(record);
    EXPECT_TRUE(hat.getComponent<BoxCollider>());
    EXPECT_TRUE(hat.getComponent<Rigidbody>());
    // The marked child gets a collider and a body but not the layer. The unmarked one gets the
    // reverse.
    EXPECT_NE(hat.layer(), 6);
    EXPECT_EQ(loose.layer(), 6);
    EXPECT_FALSE(loose.getComponent<engine::Collider>());

    r().ResetCharacter();
    // Removed components are gone only once the frame ends, so one frame has to pass before the
    // check.
    frames(1);
    EXPECT_FALSE(hat.getComponent<BoxCollider>());
    EXPECT_FALSE(hat.getComponent<Rigidbody>());
}

}  // namespace
