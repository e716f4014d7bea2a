// The demonstration scripts and the profiling overlay, driven through the engine's input: clicks on
// bones cut and explode, keys start the ragdoll and reset; the overlay counts every 60 passes and
// only one of it stays.

#include <gtest/gtest.h>

#include "dismemberment/GUIProfiler.h"
#include "dismemberment/demo/DemoExecuteMesh.h"
#include "dismemberment/demo/DemoExecuteRagdoll.h"
#include "dismemberment/demo/DemoExecuteRagdollCut.h"
#include "dismemberment/submodules/SubModuleParticleEffects.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/overlay.h"
#include "shared/tools/QMPool.h"
#include "tests/dismemberment/submodule_support.h"

using namespace dismemberment_testing;
using namespace Quillmarsh::Rendvane::Demo;
namespace Input = engine::Input;
using engine::KeyCode;
using Quillmarsh::Shared::Tools::QMPool;

namespace {

// Scripted mouse and key input drives the demonstration scripts, and recording modules on the
// character write what reaches them into a shared event log. Input is queued first and takes
// effect when frames() runs, after which the tests compare the log. The constructor prepares the
// character, a camera and a wall to miss with. The overlay tests further down work on the same
// base fixture, but read the drawn labels and the overlay's own counters.
class DemoTest : public SubModuleTest {
protected:
    DemoTest() {
        // Modules and subscriptions come before the wake, so they are in place when the character
        // starts.
        addModule<RecordingCut>(r());
        addModule<RecordingExplosion>(r());
        addModule<RecordingRagdoll>(r());
        r().OnCharacterReset.subscribe([] { note("reset"); });
        r().OnExecuteRagdoll.subscribe([] { note("ragdoll on"); });
        wake();
        GameObject& cam = GameObject::create("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 1, -6});
        camera.reset(&cam.addComponent<engine::Camera>());
        GameObject& wall = GameObject::create("Wall");
        wall.transform().setPosition({3, 1, 0});
        wall.addComponent<engine::BoxCollider>();
        // One frame lets everything start, and clearing the log afterwards keeps start-up notes
        // out of the comparisons.
        frames(1);
        eventLog().clear();
    }
    // Points the mouse at a world position and queues the mouse button (0 left, 1 right).
    void clickAt(Vector3 world, KeyCode button = KeyCode::Mouse0) {
        // The point is projected through the scene's camera, so a ray cast back through that mouse
        // position passes through the same world point.
        const Vector3 screen = camera->worldToScreenPoint(world);
        Input::driver().moveMouse({screen.x, screen.y});
        // The tap is only queued; nothing happens until the next frame runs.
        Input::driver().tap(button);
    }
    // Takes the middle of the bone's collider, so the bone must have one.
    Vector3 bonePoint(const std::string& name) { return c.bone(name).gameObject().getComponent<engine::Collider>()->bounds().center; }
    // The log without the modules' own finalise and reset notes.
    static std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const auto& e : eventLog())
            if (!e.ends_with(".FinalizeExecution") && !e.ends_with(".Reset")) out.push_back(e);
        return out;
    }
    Ref<engine::Camera> camera;
};

TEST_F(DemoTest, ClicksCutAndExplodeWhatTheyHitAndTheResetKeyResetsEveryCharacter) {
    GameObject& host = GameObject::create("Demo");
    DemoExecuteMesh& demo = host.addComponent<DemoExecuteMesh>();
    EXPECT_EQ(demo.ResetKey, KeyCode::Space);
    clickAt(bonePoint("Leg"));
    frames(1);
    EXPECT_EQ(events(), std::vector<std::string>{"cut Leg"});

    eventLog().clear();
    clickAt(bonePoint("Spine"), KeyCode::Mouse1);
    frames(1);
    ASSERT_EQ(events().size(), 1u);
    // Only the end of the note is compared: the force of 250, written with six decimals.
    EXPECT_TRUE(events()[0].ends_with(" 250.000000")) << events()[0];

    eventLog().clear();
    Input::driver().tap(KeyCode::Space);
    frames(1);
    EXPECT_EQ(events(), std::vector<std::string>{"reset"});
}

TEST_F(DemoTest, AClickOnSomethingElseEndsTheFramesHandling) {
    GameObject& host = GameObject::create("Demo");
    host.addComponent<DemoExecuteMesh>();
    clickAt({3, 1, -0.5f});                   // the wall
    // The mouse has not moved, so the right button points at the wall too.
    Input::driver().tap(KeyCode::Mouse1);     // the same place
    Input::driver().tap(KeyCode::Space);
    frames(1);
    // The wall hit by the left click ends the handling, so neither the right click nor the reset
    // key of that frame has an effect.
    EXPECT_TRUE(events().empty());
    // A click that hits nothing at all does not stop the reset.
    clickAt({0, 30, 0});
    Input::driver().tap(KeyCode::Space);
    frames(1);
    // Exactly one reset also shows that the key press of the earlier frame was not carried over.
    EXPECT_EQ(events(), std::vector<std::string>{"reset"});
}

TEST_F(DemoTest, TheRagdollScriptsStartTheRagdollCutABoneAndReset) {
    GameObject& host = GameObject::create("Demo");
    host.addComponent<DemoExecuteRagdoll>();
    Input::driver().tap(KeyCode::R);
    frames(1);
    // The module runs before the character announces the ragdoll to its subscribers.
    EXPECT_EQ(events(), (std::vector<std::string>{"ragdoll", "ragdoll on"}));
    Input::driver().tap(KeyCode::Space);
    frames(1);
    // The log was not cleared and still holds the ragdoll notes, so the reset is searched for
    // instead of comparing the whole list.
    EXPECT_TRUE(std::find(eventLog().begin(), eventLog().end(), "reset") != eventLog().end());

    // The first script has to go, or it would react to the following input as well.
    engine::destroyImmediate(&host);
    GameObject& other = GameObject::create("Demo Cut");
    other.addComponent<DemoExecuteRagdollCut>();
    eventLog().clear();
    clickAt(bonePoint("UpperArm"));
    frames(1);
    // One click does both, with the ragdoll started before the bone is cut.
    EXPECT_EQ(events(), (std::vector<std::string>{"ragdoll", "ragdoll on", "cut UpperArm"}));
}

class OverlayTest : public SubModuleTest {
protected:
    // Finds the number shown for a row of the overlay: it looks up the label with the row's text,
    // then a label at the same height further left. A question mark means that the row or its
    // number was not drawn, which cannot be confused with a count of 0.
    static std::string countOf(const std::string& row) {
        for (const auto& label : engine::Overlay::drawnLabels())
            if (label.plainText == row) {
                for (const auto& other : engine::Overlay::drawnLabels())
                    if (other.rect.y == label.rect.y && other.rect.x < label.rect.x) return other.text;
            }
        return "?";
    }
};

TEST_F(OverlayTest, CountsAreTakenEverySixtyPassesWithSharedTemplatesOnce) {
    GameObject& blood = GameObject::create("Blood");
    blood.setActive(false);
    blood.addComponent<engine::ParticleSystem>().playOnAwake = false;
    // The same particle template goes into a cut module and an explosion module, so a sum over
    // both lists would count its pool twice.
    for (auto* list : {&r().cutModules, &r().explosionModules}) {
        auto& p = addSubModule<SubModuleParticleEffects>(r(), *list);
        p.particleClasses.emplace_back();
        p.particleClasses.back().particle = blood.getComponent<engine::ParticleSystem>();
    }
    wake();
    GameObject& host = GameObject::create("Profiler");
    GUIProfiler& overlay = host.addComponent<GUIProfiler>();
    overlay.color = engine::Color(1, 0, 0, 1);
    // One pass short of the sixtieth, so the rows are drawn but still show their starting value.
    frames(59);
    EXPECT_EQ(countOf("Rendvanes"), "0");
    EXPECT_EQ(engine::Overlay::findLabels("Rendvanes").at(0).style.textColor, overlay.color);
    EXPECT_EQ(engine::Overlay::findLabels("Rendvanes").at(0).rect.y, 10.0f);
    EXPECT_EQ(engine::Overlay::findLabels("Particle Pool Count Inactive").at(0).rect.y, 90.0f);
    // The sixtieth pass takes the counts and sets the counter back to 0 for the next round.
    frames(1);
    EXPECT_EQ(overlay.activeRendvanes, 1);
    EXPECT_EQ(overlay.poolCountInactive, QMPool::GetCountInactive(*assets.defaultReferences->pooledMesh));
    // One template in both lists: counted once.
    EXPECT_EQ(overlay.particlePoolCountInactive, assets.globalSettings->particlePreload);
    EXPECT_EQ(overlay.calculateCounter, 0);
    // A further pass is run before the label is read, so that it is drawn from the new counts.
    frames(1);
    EXPECT_EQ(countOf("Particle Pool Count Inactive"), std::to_string(assets.globalSettings->particlePreload));
}

TEST_F(OverlayTest, OnlyOneOverlayStaysAndTwoWakingTogetherBothGo) {
    GameObject& first = GameObject::create("Profiler");
    first.addComponent<GUIProfiler>();
    GameObject& second = GameObject::create("Profiler 2");
    second.addComponent<GUIProfiler>();
    frames(1);
    // The reference tests true only while the object exists: the first overlay stays, and the one
    // that woke later removed itself.
    EXPECT_TRUE(Ref<GameObject>(&first));
    EXPECT_EQ(engine::findObjectsOfType<GUIProfiler>().size(), 1u);

    // Two that wake together (their parent becomes active) both find two.
    engine::destroyImmediate(&first);
    GameObject& parent = GameObject::create("Overlays");
    // Under an inactive parent the overlays do not wake as they are added, so both exist before
    // either looks for others.
    parent.setActive(false);
    for (const char* name : {"A", "B"}) {
        GameObject& o = GameObject::create(name);
        o.transform().setParent(&parent.transform());
        o.addComponent<GUIProfiler>().dontDestroyOnLoad = false;
    }
    // Both wake within this call, each finds two overlays and each gives way, so none is left.
    parent.setActive(true);
    frames(1);
    EXPECT_TRUE(engine::findObjectsOfType<GUIProfiler>().empty());
}

}  // namespace
