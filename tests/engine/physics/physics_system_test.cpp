// Stepping and trigger contacts.

#include "engine/physics/physics_system.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

// Moves colliders through trigger volumes and compares the ordered list of contact events that
// listening scripts record. A test builds a trigger T and a second collider B, adds ContactLog to
// the sides that should hear, then steps frames and reads contacts(). The sweep writes the mover's
// position before each frame, and passThrough holds the list expected when both sides listen. The
// log is shared by everything in a test, so a loop or a new phase has to clear it, and loops also
// destroy their colliders before building the next pair.
class Triggers : public PhysicsTest {
protected:
    // Steps `from` along +x by `stride` a frame, `n` times.
    void sweep(GameObject& mover, float from, float stride, int n) {
        // Positions are computed from the index, so frame 0 runs at `from` itself and the last at
        // from + stride * (n - 1). Each one is written before its frame, so that the step of that
        // frame sees it.
        for (int i = 0; i < n; ++i) {
            mover.transform().setPosition({from + stride * static_cast<float>(i), 0, 0});
            frames(1);
        }
    }
    static const std::vector<std::string>& passThrough() {
        // Four overlapping steps give one enter pair and three stay pairs; the step at 1.1, where
        // two unit boxes are more than 1 apart, gives the exit pair. In each pair the trigger's
        // entry comes first.
        static const std::vector<std::string> expected = {
            "T.enter(B)", "B.enter(T)", "T.stay(B)", "B.stay(T)", "T.stay(B)", "B.stay(T)",
            "T.stay(B)",  "B.stay(T)",  "T.exit(B)", "B.exit(T)"};
        return expected;
    }
};

// The mover passes x = -2.9, -2.4, ... 1.6: it overlaps the other for the four steps at -0.9 to 0.6.
TEST_F(Triggers, TriggerMovingThroughABoxReportsEnterStaysExit) {
    auto& t = box("T", {-2.9f, 0, 0});
    t.setTrigger(true);
    t.gameObject().addComponent<ContactLog>();
    auto& b = box("B", {0, 0, 0});
    b.gameObject().addComponent<ContactLog>();
    sweep(t.gameObject(), -2.9f, 0.5f, 10);
    EXPECT_EQ(contacts(), passThrough());
}

TEST_F(Triggers, RigidBodiesReportTheSameContacts) {
    struct Case {
        const char* what;
        bool triggerMoves;  // else the box moves
        bool kinematic;
    };
    // The three cases share one expected list: which side moves, and whether by velocity or by
    // transform, must change neither the events nor their order.
    for (const Case c : {Case{"dynamic trigger", true, false}, Case{"dynamic box", false, false},
                         Case{"kinematic trigger", true, true}}) {
        SCOPED_TRACE(c.what);
        contacts().clear();
        auto& t = box("T", {c.triggerMoves ? -2.9f : 0.0f, 0, 0});
        t.setTrigger(true);
        t.gameObject().addComponent<ContactLog>();
        auto& b = box("B", {c.triggerMoves ? 0.0f : -2.9f, 0, 0});
        b.gameObject().addComponent<ContactLog>();
        // The body goes on the mover alone, so the other collider stays static.
        GameObject& mover = c.triggerMoves ? t.gameObject() : b.gameObject();
        auto& body = mover.addComponent<Rigidbody>();
        body.setUseGravity(false);
        body.setKinematic(c.kinematic);
        if (c.kinematic) {
            sweep(mover, -2.9f, 0.5f, 10);
        } else {
            // Ten steps take the body from -2.9 to 2.1. Whether a step looks for contacts before
            // or after moving it, the four overlapping positions and the exit at 1.1 fall within
            // the run.
            body.setVelocity({0.5f / 0.02f, 0, 0});  // 0.5 a step
            frames(10);
        }
        EXPECT_EQ(contacts(), passThrough());
        // Destroyed at once, because a leftover T or B would overlap the next case's pair and add
        // entries of its own.
        destroyImmediate(&t.gameObject());
        destroyImmediate(&b.gameObject());
    }
}

TEST_F(Triggers, ColliderMovingThroughAStaticTriggerIsReported) {
    auto& t = box("T", {0, 0, 0});
    t.setTrigger(true);
    t.gameObject().addComponent<ContactLog>();
    auto& b = object("B", {-2.9f, 0, 0}).addComponent<CharacterController>();
    // Radius 0.5 and height 1 make the capsule a ball that reaches 0.5 along x, just as a unit box
    // does, so the same steps overlap and passThrough applies unchanged.
    b.setRadius(0.5f);
    b.setHeight(1);
    b.gameObject().addComponent<ContactLog>();
    sweep(b.gameObject(), -2.9f, 0.5f, 10);
    EXPECT_EQ(contacts(), passThrough());
}

// Contacts are looked for from whichever side has a script that hears them.
TEST_F(Triggers, TheSideThatListensHearsTheContact) {
    struct Case {
        bool triggerListens, otherListens;
        std::vector<std::string> heard;
    };
    // Each list is one side's half of passThrough: an enter, three stays and an exit. With no
    // listener the same overlap leaves the log empty.
    const Case cases[] = {
        {true, false, {"T.enter(B)", "T.stay(B)", "T.stay(B)", "T.stay(B)", "T.exit(B)"}},
        {false, true, {"B.enter(T)", "B.stay(T)", "B.stay(T)", "B.stay(T)", "B.exit(T)"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trigger listens " << c.triggerListens << ", other " << c.otherListens);
        contacts().clear();
        auto& t = box("T", {-2.9f, 0, 0});
        t.setTrigger(true);
        if (c.triggerListens) t.gameObject().addComponent<ContactLog>();
        auto& b = box("B", {0, 0, 0});
        if (c.otherListens) b.gameObject().addComponent<ContactLog>();
        sweep(t.gameObject(), -2.9f, 0.5f, 10);
        EXPECT_EQ(contacts(), c.heard);
        destroyImmediate(&t.gameObject());
        destroyImmediate(&b.gameObject());
    }
}

TEST_F(Triggers, NarrowPhaseDecidesOverlap) {
    // The sphere's bounds overlap the box's corner region, the sphere does not.
    auto& t = box("T", {0, 0, 0});
    t.setTrigger(true);
    t.gameObject().addComponent<ContactLog>();
    // The box corner at (0.5, 0.5, 0.5) is 0.4 * sqrt(3) = 0.693 from the sphere's centre. Radius
    // 0.6 falls short of it, though the sphere's bounds reach down to 0.3 on each axis; radius 0.8
    // below gets there.
    sphere("B", {0.9f, 0.9f, 0.9f}, 0.6f);
    frames(2);
    EXPECT_TRUE(contacts().empty());
    sphere("C", {0.9f, 0.9f, 0.9f}, 0.8f);
    frames(1);
    EXPECT_EQ(contacts(), std::vector<std::string>{"T.enter(C)"});
}

TEST_F(Triggers, SwitchingOffAndOnWhileOverlappingGivesANewEnter) {
    auto& t = box("T", {0, 0, 0});
    t.setTrigger(true);
    t.gameObject().addComponent<ContactLog>();
    auto& b = box("B", {0.5f, 0, 0});
    frames(2);
    EXPECT_EQ(contacts(), (std::vector<std::string>{"T.enter(B)", "T.stay(B)"}));
    contacts().clear();
    // Both calls fall between two steps, so no step sees the collider switched off. The next one
    // must still end the old contact before it starts the new one.
    b.setEnabled(false);
    b.setEnabled(true);
    frames(1);
    EXPECT_EQ(contacts(), (std::vector<std::string>{"T.exit(B)", "T.enter(B)"}));
    contacts().clear();
    b.gameObject().setActive(false);
    // Two frames, to show that the exit comes once and is not repeated while the object stays
    // inactive.
    frames(2);
    EXPECT_EQ(contacts(), std::vector<std::string>{"T.exit(B)"});
    contacts().clear();
    b.gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(contacts(), std::vector<std::string>{"T.enter(B)"});
}

TEST_F(Triggers, StayComesOncePerPhysicsStep) {
    RuntimeConfig c = physics_test::oneStepPerFrame();
    auto& t = box("T", {0, 0, 0});
    t.setTrigger(true);
    t.gameObject().addComponent<ContactLog>();
    box("B", {0.5f, 0, 0});
    runtime.step(0.1f);  // five fixed steps in one frame
    // The first fixed step gives the enter and the other four a stay each, which makes five
    // entries from a single frame.
    EXPECT_EQ(contacts().size(), 5u);
    EXPECT_EQ(contacts().front(), "T.enter(B)");
    EXPECT_EQ(contacts().back(), "T.stay(B)");
}

TEST_F(Triggers, NothingIsReportedWhileTimeIsStopped) {
    Time::setTimeScale(0);
    auto& t = box("T", {0, 0, 0});
    t.setTrigger(true);
    t.gameObject().addComponent<ContactLog>();
    box("B", {0.5f, 0, 0});
    frames(5);
    EXPECT_TRUE(contacts().empty());
    Time::setTimeScale(1);
    // The five stopped frames leave nothing queued: the first running step reports a plain enter,
    // with no stays before it.
    frames(1);
    EXPECT_EQ(contacts(), std::vector<std::string>{"T.enter(B)"});
}

TEST_F(Triggers, DestroyedColliderEndsItsContactsWithoutAnExit) {
    auto& t = box("T", {0, 0, 0});
    t.setTrigger(true);
    t.gameObject().addComponent<ContactLog>();
    auto& b = box("B", {0.5f, 0, 0});
    frames(1);
    destroy(&b.gameObject());  // at the end of the next frame, after its step
    frames(3);
    // The enter is from the frame before destroy and the stay from the first frame after it. The
    // last two frames add nothing, unlike switching a collider off, which does give an exit.
    EXPECT_EQ(contacts(), (std::vector<std::string>{"T.enter(B)", "T.stay(B)"}));
}

TEST_F(Triggers, CollidersOfOneObjectDoNotTouchEachOther) {
    auto& t = box("T", {0, 0, 0});
    t.setTrigger(true);
    t.gameObject().addComponent<ContactLog>();
    // The sphere sits at the same centre as the trigger box, so the pair would be reported if
    // colliders of one object were tested against each other.
    t.gameObject().addComponent<SphereCollider>();
    frames(2);
    EXPECT_TRUE(contacts().empty());
}

// A joint turns off collisions between the bodies it holds together, and so their triggers do not
// meet either (the bones of a ragdoll overlap where they join); a third body still meets both.
TEST_F(Triggers, BodiesHeldByAJointDoNotTouchEachOther) {
    // Makes a unit trigger box with a kinematic body, so the bones stay where they are put and any
    // contact comes from their placing alone.
    auto bone = [&](const char* name, float x) -> Rigidbody& {
        auto& c = box(name, {x, 0, 0});
        c.setTrigger(true);
        c.gameObject().addComponent<ContactLog>();
        auto& body = c.gameObject().addComponent<Rigidbody>();
        body.setKinematic(true);
        return body;
    };
    Rigidbody& upper = bone("Upper", 0);
    Rigidbody& lower = bone("Lower", 0.5f);
    // The joint has to exist before the first step: at 0.5 apart the unit boxes overlap and would
    // otherwise enter each other.
    lower.gameObject().addComponent<CharacterJoint>().setConnectedBody(Ref<Rigidbody>(&upper));
    frames(1);
    EXPECT_TRUE(contacts().empty());
    bone("Other", 0.25f);
    frames(1);
    // Both sides of a pair are triggers with a log, so each pair gives two entries. Pairs follow
    // the order in which the older bones were made, and the older bone is told first.
    EXPECT_EQ(contacts(), (std::vector<std::string>{"Upper.enter(Other)", "Other.enter(Upper)", "Lower.enter(Other)",
                                                    "Other.enter(Lower)"}));
}

}  // namespace
