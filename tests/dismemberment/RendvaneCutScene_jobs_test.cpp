// A cut played in a running scene as a click would make it: frame by frame, a ray finds a bone's
// collider, the IRendObject on its object cuts there, and the renderer's mesh, the cut-off chunks and
// the events follow.

#include <gtest/gtest.h>

#include "dismemberment/IRendObject.h"
#include "dismemberment/RendBone.h"
#include "dismemberment/RendMesh.h"
#include "dismemberment/RendModuleCut.h"
#include "dismemberment/RendMultiCut.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "tests/dismemberment/recording_modules.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace dismemberment_testing;
using namespace testing_support;

namespace {

using CutSceneTest = EngineTest;

// The dismemberment interface under a ray from in front of the character, and where it hit.
IRendObject* click(Vector3 at, Vector3& point) {
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(at - Vector3(0, 0, 5), Vector3::forward(), hit)) return nullptr;
    point = hit.point;
    const Ref<RendBone> bone = hit.collider->gameObject().getComponent<RendBone>();
    return bone.get();
}

TEST_F(CutSceneTest, AClickOnTheArmCutsItOffIntoChunksFrameByFrame) {
    eventLog().clear();
    TestCharacterOptions options;
    options.activate = false;
    TestCharacter c = makeTestCharacter(options);
    Rendvane& r = *c.rendvane;
    addModule<RendModuleCut>(r);
    r.OnExecuteCut.subscribe([](const std::string& bone) { note("OnExecuteCut " + bone); });
    r.OnExecute.subscribe([] { note("OnExecute"); });
    r.OnDeath.subscribe([] { note("OnDeath"); });
    c.root->setActive(true);
    frames(3);
    const Ref<engine::Mesh> uncut = c.smr->sharedMesh;
    const size_t triangles = uncut->triangles().size();

    Vector3 point;
    IRendObject* target = click({0.2f, 1.4f, 0}, point);
    ASSERT_NE(target, nullptr);
    Ref<GameObject> arm;
    target->ExecuteCut(point, arm);
    ASSERT_TRUE(arm);
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"OnExecuteCut UpperArm", "OnExecute"}));
    frames(2);

    // The renderer shows the rebuilt body with its cap; the arm's bones are off.
    EXPECT_EQ(c.smr->sharedMesh.get(), r.centerMesh.get());
    EXPECT_LT(c.smr->sharedMesh->triangles().size(), triangles);
    EXPECT_GT(c.smr->sharedMesh->getIndexCount(c.smr->sharedMesh->subMeshCount() - 1), 0);
    EXPECT_FALSE(c.bone("LowerArm").gameObject().activeInHierarchy());
    // The arm hangs in the scene as its chunks, each drawing its capped mesh and routing to the root.
    EXPECT_EQ(arm->name(), "Character - UpperArm - 0");
    ASSERT_EQ(arm->transform().childCount(), 4);
    for (const engine::Transform* chunk : arm->transform().children()) {
        const GameObject& piece = chunk->gameObject();
        EXPECT_TRUE(piece.activeInHierarchy());
        const Ref<engine::MeshFilter> filter = piece.getComponent<engine::MeshFilter>();
        ASSERT_TRUE(filter && filter->sharedMesh);
        EXPECT_EQ(filter->sharedMesh->subMeshCount(), 2);  // the chunk and its caps
        EXPECT_TRUE(piece.getComponent<engine::MeshRenderer>());
        EXPECT_EQ(piece.getComponent<RendMesh>()->_rendMultiCut.get(), arm->getComponent<RendMultiCut>().get());
    }
    EXPECT_EQ(r.GetCreatedObjects().size(), 6u);  // with the static copy of the shirt, rooted above the arm

    // A second click, on the head, kills the character.
    eventLog().clear();
    target = click({0, 1.65f, 0}, point);
    ASSERT_NE(target, nullptr);
    target->ExecuteCut(point);
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"OnExecuteCut Head", "OnExecute", "OnDeath"}));
    frames(2);

    // A click where the arm was finds nothing to cut; the reset makes the character whole.
    EXPECT_EQ(click({0.5f, 1.4f, 0}, point), nullptr);
    r.ResetCharacter();
    frames(2);
    EXPECT_EQ(c.smr->sharedMesh.get(), uncut.get());
    EXPECT_FALSE(arm);
    EXPECT_TRUE(c.bone("LowerArm").gameObject().activeInHierarchy());
    EXPECT_TRUE(r.GetCreatedObjects().empty());
}

}  // namespace
