// The editor-facing texts of the modules and sub-modules, and what each module's ClearSubmodules
// empties.

#include <gtest/gtest.h>

#include "tests/dismemberment/recording_modules.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_character.h"

using namespace dismemberment_testing;

namespace {

// Pins the editor texts, icon numbers and compatibility defaults of the modules and sub-modules,
// and checks which sub-module list each module clears. The character is there to own the modules
// and the three lists. The recording classes are used because they inherit the texts and defaults
// under test.
class ModuleTextsTest : public testing_support::EngineTest {
protected:
    testing_support::TestCharacter c = testing_support::makeTestCharacter();
    Rendvane& r = *c.rendvane;
};

TEST_F(ModuleTextsTest, EachModuleNamesItselfAndClearsItsOwnSubModuleList) {
    struct Case {
        RendModuleBase& module;
        const char* name;
        const char* info;
        int icon;
        // A reference to the character's own list, not a copy, so the check after the call sees
        // what the module really removed.
        std::vector<std::unique_ptr<SubModuleBase>>& list;
    };
    const Case cases[] = {
        {addModule<RecordingCut>(r), "Cut",
         "Cut Module: Enables mesh cutting.\n\nThe suggested way to execute is via the IRendObject interface attached "
         "to the bones, using IRendObject.ExecuteCut().",
         1, r.cutModules},
        {addModule<RecordingExplosion>(r), "Explosion", "Explosion Module: Enables mesh explosion.\n\nRendvane.ExecuteExplosion();",
         3, r.explosionModules},
        {addModule<RecordingRagdoll>(r), "Ragdoll",
         "Ragdoll Module: Enables ragdoll physics on the character and cutted mesh parts.\n\nRendvane.ExecuteRagdoll();", 5,
         r.ragdollModules},
    };
    for (const Case& k : cases) {
        // Every list gets one sub-module, three in all. After the call the module's own list must
        // be empty and the total 2, which together prove that the other two lists were left alone.
        for (auto* list : {&r.cutModules, &r.explosionModules, &r.ragdollModules}) addSubModule<RecordingSubModule>(r, *list);
        k.module.ClearSubmodules();
        EXPECT_EQ(k.module.ModuleName(), k.name);
        EXPECT_EQ(k.module.ModuleInfo(), k.info);
        EXPECT_EQ(k.module.imageIndex(), k.icon);
        EXPECT_TRUE(k.list.empty()) << k.name;
        EXPECT_EQ(r.cutModules.size() + r.explosionModules.size() + r.ragdollModules.size(), 2u) << k.name;
        // Empties the two lists that still hold an entry, so the next case starts from one in each
        // again.
        for (auto* list : {&r.cutModules, &r.explosionModules, &r.ragdollModules}) list->clear();
    }
}

TEST_F(ModuleTextsTest, SubModulesDefaultToEveryListAndTheParticleSubModuleToNoRagdoll) {
    const RecordingSubModule plain;
    EXPECT_TRUE(plain.moduleActive);
    EXPECT_EQ(plain.ModuleInfo(), "");
    EXPECT_EQ(plain.imageIndex(), 0);
    EXPECT_TRUE(plain.CompatibleCut() && plain.CompatibleExplosion() && plain.CompatibleRagdoll());
    // The particle sub-module replaces only some of the defaults: it stays compatible with cuts
    // and explosions but opts out of the ragdoll.
    const RecordingParticles particles;
    EXPECT_EQ(particles.ModuleName(), "Spawn Effects");
    EXPECT_EQ(particles.ModuleInfo(), "Particle spawner using an automated, shared pool.");
    EXPECT_EQ(particles.imageIndex(), 7);
    EXPECT_TRUE(particles.CompatibleCut() && particles.CompatibleExplosion());
    EXPECT_FALSE(particles.CompatibleRagdoll());
}

}  // namespace
