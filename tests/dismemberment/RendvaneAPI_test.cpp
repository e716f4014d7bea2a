// The registry: who is in it, copies of its list, and bulk operations that survive members dying
// during the walk.

#include <gtest/gtest.h>

#include "dismemberment/RendvaneAPI.h"
#include "tests/dismemberment/recording_modules.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace dismemberment_testing;
using namespace testing_support;

namespace {

// Makes named characters that share one set of assets and write their name to the shared event log
// when they explode, so a test can read who took part in a bulk call and in what order.
class RegistryTest : public EngineTest {
protected:
    RegistryTest() { eventLog().clear(); }
    TestCharacterAssets assets = makeTestCharacterAssets();
    TestCharacter make(const std::string& name, bool meshCut = true) {
        TestCharacterOptions options;
        options.name = name;
        // With false, the component is left unprepared, and waking it does not put it in the
        // registry.
        options.meshCutInitialized = options.ragdollInitialized = meshCut;
        options.activate = false;
        TestCharacter c = makeTestCharacter(assets, options);
        addModule<RecordingExplosion>(*c.rendvane);
        // The name is captured by value because the subscription outlives this call.
        c.rendvane->OnExecuteExplosion.subscribe([name] { note(name + " exploded"); });
        c.root->setActive(true);
        return c;
    }
    static std::vector<std::string> explosions() {
        std::vector<std::string> out;
        for (const auto& e : eventLog())
            if (e.ends_with(" exploded")) out.push_back(e);
        return out;
    }
};

TEST_F(RegistryTest, AnEmptyRegistryDoesNothingAndGathersNothing) {
    EXPECT_EQ(RendvaneAPI::ActiveRendvanes(), 0);
    RendvaneAPI::ExecuteExplosionAll();
    RendvaneAPI::ResetCharacters();
    RendvaneAPI::SceneCleanup();
    EXPECT_TRUE(RendvaneAPI::GetAllCreatedObjects().empty());
    EXPECT_TRUE(RendvaneAPI::GetAllActiveParticles().empty());
    EXPECT_TRUE(RendvaneAPI::GetActiveRendvanes().empty());
}

TEST_F(RegistryTest, OnlyPreparedComponentsAreInItOnceEach) {
    const TestCharacter a = make("A"), inert = make("Inert", false), b = make("B");
    // The component was already initialised on waking; a second call must not register it twice.
    a.rendvane->Initialize();
    auto members = RendvaneAPI::GetActiveRendvanes();
    EXPECT_EQ(members, (std::vector<Ref<Rendvane>>{a.rendvane, b.rendvane}));
    // Clearing the returned list leaves the registry at 2, since it is a copy.
    members.clear();
    EXPECT_EQ(RendvaneAPI::ActiveRendvanes(), 2);

    RendvaneAPI::ExecuteExplosionAll(50.0f);
    EXPECT_EQ(explosions(), (std::vector<std::string>{"A exploded", "B exploded"}));
    // Eleven chunks from each of the two characters.
    EXPECT_EQ(RendvaneAPI::GetAllCreatedObjects().size(), 22u);
    RendvaneAPI::ResetCharacters();
    EXPECT_TRUE(RendvaneAPI::GetAllCreatedObjects().empty());
}

TEST_F(RegistryTest, SceneCleanupUnregistersAtTheEndOfTheFrame) {
    const TestCharacter a = make("A"), b = make("B");
    RendvaneAPI::SceneCleanup();
    // Still 2 here, because the removal takes effect with the end of the frame.
    EXPECT_EQ(RendvaneAPI::ActiveRendvanes(), 2);
    frames(1);
    EXPECT_EQ(RendvaneAPI::ActiveRendvanes(), 0);
    EXPECT_TRUE(a.root && b.root);
}

TEST_F(RegistryTest, ABulkWalkSkipsMembersThatDieDuringIt) {
    const TestCharacter a = make("A"), b = make("B");
    // A's handler destroys B in the middle of the walk, before B's turn, so B never logs an
    // explosion.
    a.rendvane->OnExecuteExplosion.subscribe([&] { engine::destroyImmediate(b.root.get()); });
    RendvaneAPI::ExecuteExplosionAll();
    EXPECT_EQ(explosions(), std::vector<std::string>{"A exploded"});
    EXPECT_EQ(RendvaneAPI::ActiveRendvanes(), 1);
}

}  // namespace
