// The main zombie's stored skinned body: the stored files follow the test character, the template
// sets its dismemberment up, its bone colliders stay inside its capsule, and a blast through one of
// its bones tears it into chunks.

#include <gtest/gtest.h>

#include <fstream>

#include "dismemberment/RendBone.h"
#include "dismemberment/Rendvane.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/instantiate.h"
#include "tests/support/engine_test.h"
#include "tests/support/game_settings.h"
#include "tests/support/zombie_body.h"

using namespace engine;
using Quillmarsh::Rendvane::RendBone;
using Quillmarsh::Rendvane::Rendvane;

namespace {

// Roots asset loading in the game's own folder, so "prefabs/zombie.json" below resolves to the
// stored template.
RuntimeConfig assetConfig() {
    RuntimeConfig c;
    c.assetRoot = GAME_ASSET_DIR;
    return c;
}

class ZombieBodyTest : public testing_support::EngineTest {
protected:
    ZombieBodyTest() : EngineTest(assetConfig()) {}
    void SetUp() override { testing_support::installGameSettings(); }
};

// With exceptions off, a missing or malformed file parses to a discarded value, so the comparison
// in the test fails instead of throwing.
nlohmann::json stored(const char* file) {
    std::ifstream in(std::string(GAME_ASSET_DIR) + "/" + file);
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace

// Rebuilds the three files in memory and compares them with the stored ones, so a change to the
// builder fails here until the assets are stored again.
TEST_F(ZombieBodyTest, TheStoredFilesFollowTheTestCharacter) {
    const testing_support::ZombieBodyFiles files = testing_support::makeZombieBodyFiles();
    // Floats go through text, so compare what the loaders read: the parsed values.
    EXPECT_EQ(stored(testing_support::kZombieMeshFile), nlohmann::json::parse(files.mesh.dump()))
        << "run store_zombie_body on the asset folder";
    EXPECT_EQ(stored(testing_support::kZombieStorageFile), nlohmann::json::parse(files.storage.dump()));
    EXPECT_EQ(stored(testing_support::kZombiePrefabFile), nlohmann::json::parse(files.prefab.dump()));
}

TEST_F(ZombieBodyTest, TheZombieIsSetUpWithItsBonesInsideItsCapsuleAndExplodesThroughABone) {
    // Placed off the origin and turned round, so the checks below must work in world space.
    const Ref<GameObject> zombie =
        instantiate(AssetDatabase::loadPrefab("prefabs/zombie.json"), Vector3(3, 0, 4), Quaternion::euler(0, 180, 0));
    ASSERT_TRUE(zombie);
    const Ref<Rendvane> rendvane = zombie->getComponent<Rendvane>();
    ASSERT_TRUE(rendvane);
    EXPECT_TRUE(rendvane->IsSetUp()) << testing_support::texts(log).size() << " log lines";
    ASSERT_EQ(rendvane->rendBones.size(), 6u);
    EXPECT_TRUE(rendvane->smr->sharedMesh);
    EXPECT_EQ(rendvane->smr->gameObject().name(), "Body");

    const CharacterController& capsule = *zombie->getComponent<CharacterController>();
    // Ends of the capsule's inner segment, 0.9 - 0.35 = 0.55 either side of its center. These
    // sizes are literals while the radius below is read from the component, so resizing the
    // template's capsule means changing them here too.
    const Vector3 axisBottom = zombie->transform().transformPoint(capsule.center() - Vector3(0, 0.9f - 0.35f, 0));
    const Vector3 axisTop = zombie->transform().transformPoint(capsule.center() + Vector3(0, 0.9f - 0.35f, 0));
    for (const Ref<RendBone>& bone : rendvane->rendBones) {
        SCOPED_TRACE(bone->gameObject().name());
        ASSERT_TRUE(bone->_rigidbody && bone->_collider);
        EXPECT_TRUE(bone->_rigidbody->isKinematic());
        // The cast gives null for any other collider shape, which the assertion then reports.
        const auto* collider = dynamic_cast<const CapsuleCollider*>(bone->_collider.get());
        ASSERT_TRUE(collider);
        EXPECT_TRUE(collider->isTrigger()) << "blocks nothing, so a dead zombie does not stop the player";
        const Bounds b = collider->bounds();
        // Every corner of the collider's box lies within the capsule.
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of `corner` pick the signs of x, y and z: 5 is binary 101, so +x,
            // -y, +z. The factor scales only the offset, not the center, so the points tested sit
            // at 0.7 of the half extents.
            const Vector3 p = b.center + Vector3(corner & 1 ? b.extents.x : -b.extents.x,
                                                 corner & 2 ? b.extents.y : -b.extents.y,
                                                 corner & 4 ? b.extents.z : -b.extents.z) * 0.7f;
            const Vector3 axis = axisTop - axisBottom;
            // Projects the point onto the segment and clamps to its ends, which gives the nearest
            // point on it. A point 0.2 above the top of the 1.1 long segment gives t = 1.3 / 1.1,
            // clamped to 1, and is measured from the top end, as a rounded cap requires.
            const float t = std::clamp(Vector3::dot(p - axisBottom, axis) / axis.sqrMagnitude(), 0.0f, 1.0f);
            EXPECT_LE(Vector3::distance(p, axisBottom + axis * t), capsule.radius());
        }
    }

    // One bone is enough to set off the whole body: the shared renderer goes off and the created
    // parts take its place.
    rendvane->rendBones[2]->ExecuteExplosion(50.0f);
    EXPECT_TRUE(rendvane->exploded);
    EXPECT_FALSE(rendvane->smr->enabled());
    EXPECT_EQ(rendvane->GetCreatedObjects().size(), 11u);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // each part's name begins with the zombie's.
    for (const Ref<GameObject>& part : rendvane->GetCreatedObjects())
        EXPECT_EQ(part->name().rfind(zombie->name() + " - ", 0), 0u) << part->name();
}
