// Bombs: the thrower on the game's player template (presses, the count, the launch's time and
// direction, a throw cut short), the bomb's single detonation, and the blast's damage and
// dismemberment of what its particles hit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dismemberment/IRendObject.h"
#include "dismemberment/RendModuleExplosion.h"
#include "dismemberment/Rendvane.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/text.h"
#include "enemies/AIHealth.h"
#include "game/BombController.h"
#include "game/explosion.h"
#include "game/onCollsion.h"
#include "player/PlayerHealth.h"
#include "tests/support/engine_test.h"
#include "tests/support/game_settings.h"
#include "tests/support/test_character.h"

using namespace engine;

namespace {

RuntimeConfig assetConfig() {
    RuntimeConfig c;
    c.assetRoot = GAME_ASSET_DIR;
    return c;
}

// The tests run the real player and bomb prefabs from the game's assets, with a tilted camera so
// that the aiming direction is not simply the world's forward axis.
class BombTest : public testing_support::EngineTest {
protected:
    BombTest() : EngineTest(assetConfig()) {}
    void SetUp() override {
        testing_support::installGameSettings();
        GameObject& camera = GameObject::create("Camera");
        camera.addComponent<Camera>();
        camera.transform().setPosition({0, 3, -6});
        camera.transform().setRotation(Quaternion::euler(20, 0, 0));
        cameraObject = Ref<GameObject>(&camera);
        player = instantiate(AssetDatabase::loadPrefab("prefabs/player.json"));
        ASSERT_TRUE(player);
        thrower = player->getComponent<BombController>();
        ASSERT_TRUE(thrower);
        GameObject& label = GameObject::create("Bombs");
        // The thrower writes its remaining count into this text, which the fixture creates and
        // assigns itself.
        thrower->current = Ref<Text>(&label.addComponent<Text>());
        frames(1);
    }
    InputDriver& in() { return Input::driver(); }
    // A bomb in flight is recognised by its explosion component. The blast it leaves behind is a
    // separate object, found by its onCollsion component.
    std::vector<Ref<explosion>> bombs() const { return findObjectsOfType<explosion>(); }
    // The ray through the middle of the screen is the line along which a throw is expected to go.
    Vector3 cameraRayDirection() const {
        return cameraObject->getComponent<Camera>()->screenPointToRay(
            Vector3(float(Screen::width() / 2), float(Screen::height() / 2), 0)).direction;
    }

    Ref<GameObject> cameraObject, player;
    Ref<BombController> thrower;
};

}  // namespace

TEST_F(BombTest, QuickPressesThrowOneBombAtTheLaunchTimeAlongTheDirectionOfThePress) {
    // Taken before the press, because the camera is turned during the throw and the launch must
    // still follow this earlier direction.
    const Vector3 direction = cameraRayDirection();
    in().tap("Crouch");
    frames(1);
    EXPECT_TRUE(thrower->throwing);
    // The count falls from 3 to 2 at the press and not at the launch, so it must read the same
    // once the bomb is out.
    EXPECT_EQ(thrower->currentBomb, 2);
    EXPECT_TRUE(thrower->animator->getBool("Throwing"));
    EXPECT_VEC3_NEAR(player->transform().forward(), direction, 1e-4f) << "the body looks along the ray";
    // Further presses during the throw are ignored; the camera turning does not change the launch.
    for (int i = 0; i < 2; ++i) {
        in().tap("Crouch");
        frames(3);
    }
    cameraObject->transform().setRotation(Quaternion::euler(0, 90, 0));
    // At 60 frames a second the launch is due 51 frames after the press. One frame and two rounds
    // of three have passed, so 42 more make 49, just short of it; the four that follow make 53,
    // just past it.
    frames(int(0.85f * 60) - 9);
    EXPECT_TRUE(bombs().empty()) << "not yet launched at 0.8 s";
    frames(4);
    const auto launched = bombs();
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(thrower->currentBomb, 2);
    const Vector3 velocity = launched[0]->getComponent<Rigidbody>()->velocity();
    // The bounds leave room for the few physics steps since the launch, in which gravity has
    // already bent and changed the velocity a little.
    EXPECT_GT(Vector3::dot(velocity.normalized(), direction), 0.99f);
    EXPECT_NEAR(velocity.magnitude(), thrower->throwForce, 0.5f);

    // This brings the total to 113 frames, or about 1.88 s, just past the end of the throw at 1.85
    // s.
    frames(60);
    EXPECT_FALSE(thrower->throwing) << "the throw ends 1 s after the launch";
    EXPECT_FALSE(thrower->animator->getBool("Throwing"));
}

TEST_F(BombTest, AfterThreeThrowsCrouchDoesNothingAndTheCountShowsZero) {
    for (int i = 0; i < 3; ++i) {
        in().tap("Crouch");
        // A whole throw takes 1.85 s, or 111 frames, so 115 let each one finish before the next
        // press.
        frames(115);
        ASSERT_FALSE(thrower->throwing);
    }
    EXPECT_EQ(thrower->currentBomb, 0);
    in().tap("Crouch");
    frames(16);
    EXPECT_FALSE(thrower->throwing);
    EXPECT_EQ(thrower->currentBomb, 0);
    EXPECT_EQ(thrower->current->text, "0");
}

TEST_F(BombTest, SwitchingThePlayerOffDuringAThrowClearsTheThrow) {
    in().tap("Crouch");
    frames(10);
    ASSERT_TRUE(thrower->throwing);
    // Deactivating the player cuts the running throw short. If the flag stayed set, every later
    // press would be ignored as coming during a throw.
    player->setActive(false);
    EXPECT_FALSE(thrower->throwing);
    EXPECT_FALSE(thrower->animator->getBool("Throwing"));
    player->setActive(true);
    // Two seconds are well past the 0.85 s launch time, so a throw that merely paused and went on
    // would have shown its bomb by now.
    frames(120);
    EXPECT_TRUE(bombs().empty()) << "the cut-short throw launches nothing";
    in().tap("Crouch");
    frames(1);
    EXPECT_TRUE(thrower->throwing) << "the next press throws again";
    // The throw that was cut short still cost a bomb: 3 became 2 at the first press and 1 at this
    // one.
    EXPECT_EQ(thrower->currentBomb, 1);
}

TEST_F(BombTest, ABombDetonatesOnceAtItsFirstGroundOrEnemyContact) {
    // The tag is what tells the blocks apart for the bomb; otherwise they are built alike.
    auto wall = [](const char* tag, Vector3 at) {
        GameObject& o = GameObject::create(std::string(tag) + " block");
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>();
        return Ref<GameObject>(&o);
    };
    // The bomb falls through a "Player" block onto "Ground" and "Enemy" blocks side by side.
    wall("Player", {0, 3, 0});
    // The two blocks lie on either side of x = 0, where the bomb comes down, so a single physics
    // step can report both contacts and tempt it to detonate twice.
    wall("Ground", {-0.3f, 0, 0});
    wall("Enemy", {0.3f, 0, 0});
    const Ref<GameObject> bomb = instantiate(AssetDatabase::loadPrefab("prefabs/bomb.json"), Vector3(0, 5, 0), Quaternion::identity());
    std::vector<Ref<GameObject>> blasts;
    int framesToBlast = 0;
    // The loop stops at the first frame that shows a blast, so the lifetime checked below is
    // counted from its appearance.
    for (int f = 0; f < 120 && blasts.empty(); ++f, ++framesToBlast) {
        frames(1);
        for (const Ref<onCollsion>& b : findObjectsOfType<onCollsion>()) blasts.emplace_back(&b->gameObject());
    }
    ASSERT_EQ(blasts.size(), 1u) << "one blast for the two contacts of one step";
    EXPECT_FALSE(bomb) << "the bomb removed itself";
    EXPECT_LT(blasts[0]->transform().position().y, 1.0f) << "it passed through the Player block";
    // The check after 117 frames and the one after 123 enclose the 2 s lifetime of 120 frames.
    frames(2 * 60 - 3);
    EXPECT_TRUE(blasts[0]) << "the blast lives 2 s";
    frames(6);
    EXPECT_FALSE(blasts[0]);
    EXPECT_TRUE(findObjectsOfType<onCollsion>().empty());
}

namespace {

// A dismemberment piece that only notes its calls.
class NotingPiece : public ScriptBehaviour, public Quillmarsh::Rendvane::IRendObject {
    ENGINE_CLASS(NotingPiece, ScriptBehaviour)
public:
    using Objects = std::vector<Ref<GameObject>>;
    // All pieces share one list, so it records the order of calls across objects. Being static, it
    // also outlives a test and has to be cleared before use.
    static std::vector<std::string>& calls() {
        static std::vector<std::string> c;
        return c;
    }
    // Only this overload leaves a note, made of the object's name and the whole part of the force,
    // such as "Spine 50". A blast that used another overload would leave the list short.
    void ExecuteExplosion(float radialForce) override {
        calls().push_back(gameObject().name() + " " + std::to_string(int(radialForce)));
    }
    void ExecuteCut(Vector3) override {}
    void ExecuteCut(Vector3, Vector3) override {}
    void ExecuteCut(Vector3, Ref<GameObject>&) override {}
    void ExecuteCut(Vector3, Vector3, Ref<GameObject>&) override {}
    void ExecuteCut(const std::string&, Vector3) override {}
    void ExecuteCut(const std::string&, Vector3, Vector3) override {}
    void ExecuteCut(const std::string&, Vector3, Ref<GameObject>&) override {}
    void ExecuteCut(const std::string&, Vector3, Vector3, Ref<GameObject>&) override {}
    void SpawnCutParticles(Vector3, Vector3) override {}
    void ExecuteExplosion() override {}
    void ExecuteExplosion(Vector3, float) override {}
    void ExecuteExplosion(Objects&) override {}
    void ExecuteExplosion(float, Objects&) override {}
    void ExecuteExplosion(Vector3, float, Objects&) override {}
};

}  // namespace

TEST_F(BombTest, ABlastReportExplodesAnEnemyOnceThroughEachPieceAndDamagesItAndThePlayer) {
    using namespace Quillmarsh::Rendvane;
    testing_support::TestCharacterOptions options;
    // The character is built inactive, so its components wake only at setActive(true), when the
    // module, the tag and the pieces are all in place.
    options.activate = false;
    testing_support::TestCharacter c = testing_support::makeTestCharacter(options);
    auto module = std::make_unique<RendModuleExplosion>();
    // The link back to the character is set before the module is moved into the list, since the
    // local pointer is null afterwards.
    module->_rendvane = c.rendvane;
    c.rendvane->rendModules.push_back(std::move(module));
    c.root->setTag("Enemy");
    c.root->addComponent<Animator>();
    AIHealth& health = c.root->addComponent<AIHealth>();
    health.setEnabled(false);  // no zombie around it to die in
    NotingPiece::calls().clear();
    c.root->addComponent<NotingPiece>();
    c.bone("Spine").gameObject().addComponent<NotingPiece>();
    c.bone("Leg").gameObject().addComponent<NotingPiece>();
    c.root->setActive(true);
    int explosions = 0;
    c.rendvane->OnExecuteExplosion.subscribe([&] { ++explosions; });

    GameObject& blast = GameObject::create("Blast");
    onCollsion& report = blast.addComponent<onCollsion>();
    // The particle report is made by a direct call, so the test needs no particle system and
    // decides exactly how often each object is hit.
    report.onParticleCollision(*c.root);
    EXPECT_EQ(NotingPiece::calls(), (std::vector<std::string>{"Character 50", "Spine 50", "Leg 50"}))
        << "every piece in hierarchy order";
    EXPECT_EQ(explosions, 1) << "the first bone explodes the character, the others find it exploded";
    EXPECT_TRUE(c.rendvane->exploded);
    EXPECT_FALSE(c.rendvane->GetCreatedObjects().empty());
    // One report takes 200 from a starting health of 100. The later report takes another 200,
    // which gives the -300 at the end.
    EXPECT_FLOAT_EQ(health.health, -100);

    const float before = player->getComponent<PlayerHealth>()->health;
    report.onParticleCollision(*player);
    report.onParticleCollision(*player);
    EXPECT_FLOAT_EQ(player->getComponent<PlayerHealth>()->health, before - 20) << "10 per report";
    // A repeated hit must not explode the character again, yet its damage still counts.
    report.onParticleCollision(*c.root);
    EXPECT_EQ(explosions, 1);
    EXPECT_FLOAT_EQ(health.health, -300) << "each report damages again";
}
