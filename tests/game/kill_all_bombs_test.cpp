// The kill-all level played from scripted input with a bomb: the throw at frame 680 blows two
// zombies into chunks and kills them, the knife kills the third, and the finish zone leads on.

#include <gtest/gtest.h>

#include "dismemberment/Rendvane.h"
#include "engine/input/input.h"
#include "engine/input/input_timeline.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "enemies/ZombieManager.h"
#include "game/BombController.h"
#include "tests/support/engine_test.h"
#include "tests/support/game_settings.h"

using namespace engine;
using Quillmarsh::Rendvane::Rendvane;

namespace {

// Plays a built level from an input timeline and checks it at three points: after 800 frames,
// after 300 more, and when the scene with build index 4 becomes active. References to the zombies
// and their chunks are gathered at the first point, because by the second the exploded zombies are
// expected to be gone and can no longer be asked for them. The counts and frame numbers belong
// together with the timeline and the scene, so a change to either can shift them.
RuntimeConfig levelConfig() {
    RuntimeConfig c;
    c.assetRoot = GAME_ASSET_DIR;
    return c;
}

class KillAllBombsTest : public testing_support::EngineTest {
protected:
    KillAllBombsTest() : EngineTest(levelConfig()) {}
    void SetUp() override { testing_support::installGameSettings(); }
};

}  // namespace

TEST_F(KillAllBombsTest, ABombTearsTwoZombiesIntoChunksAndTheLevelIsWon) {
    ASSERT_TRUE(SceneManager::loadBuildList("build.json"));
    auto timeline = InputTimeline::load(std::string(GAME_ASSET_DIR) + "/input/kill_all_bombs.json");
    ASSERT_TRUE(timeline);
    // The move empties the pointer, so the check that the timeline loaded has to come before it.
    Input::setSource(std::move(timeline));
    ASSERT_TRUE(SceneManager::openScene("scenes/kill_all_level.json").isValid());
    const Ref<BombController> thrower = findObjectOfType<BombController>();
    ASSERT_TRUE(thrower);
    std::vector<Ref<Rendvane>> zombies = findObjectsOfType<Rendvane>();
    ASSERT_EQ(zombies.size(), 3u);
    for (const Ref<Rendvane>& z : zombies) ASSERT_TRUE(z->IsSetUp()) << z->gameObject().name();

    frames(800);
    EXPECT_EQ(thrower->currentBomb, 2);
    EXPECT_EQ(thrower->current->text, "2");
    int exploded = 0;
    std::vector<Ref<GameObject>> explodedZombies, allChunks;
    for (const Ref<Rendvane>& z : zombies) {
        // At this frame the exploded zombies must still exist too: their components are read
        // below.
        ASSERT_TRUE(z);
        if (!z->exploded) continue;
        ++exploded;
        explodedZombies.emplace_back(&z->gameObject());
        SCOPED_TRACE(z->gameObject().name());
        EXPECT_TRUE(z->getComponent<ZombieManager>()->isDead);
        EXPECT_FALSE(z->smr->enabled());
        const auto chunks = z->GetCreatedObjects();
        EXPECT_EQ(chunks.size(), 11u);
        allChunks.insert(allChunks.end(), chunks.begin(), chunks.end());
        for (const Ref<GameObject>& chunk : chunks) {
            EXPECT_TRUE(chunk && chunk->activeInHierarchy());
            // rfind with start position 0 can match at the very beginning or not at all, so this
            // is a starts-with test on the zombie's name plus " - ".
            EXPECT_EQ(chunk->name().rfind(z->gameObject().name() + " - ", 0), 0u) << chunk->name();
        }
    }
    EXPECT_EQ(exploded, 2);

    // At 60 frames a second this is 5 s, longer than the 4 s a dead zombie stays.
    frames(300);
    for (const Ref<GameObject>& z : explodedZombies) EXPECT_FALSE(z) << "a dead zombie goes 4 s after its death";
    // Passes for a chunk that was destroyed as well as for one that still exists but is inactive.
    for (const Ref<GameObject>& chunk : allChunks)
        EXPECT_FALSE(chunk && chunk->activeInHierarchy()) << "its chunks go with it, back to the part pool";

    // 800 + 300 frames have run by now; the limit leaves up to 2400 more, and running out of them
    // fails the check below instead of looping on.
    int frame = 1100;
    for (; frame < 3500 && SceneManager::activeScene().buildIndex() != 4; ++frame) frames(1);
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 4) << "the finish zone leads to the collect level";
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}
