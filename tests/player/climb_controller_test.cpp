// The ledge climbing controller in front of a wall with two ledges: which move each combination of
// buttons and stick starts, the stick's rounding, where the hand goes, the drop that puts the
// equipped item away, and the hand-back of control after a climb-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/scene/instantiate.h"
#include "player/ClimbAction.h"
#include "player/EquipManager.h"
#include "player/Inventory.h"
#include "player/ItemSlotUI.h"
#include "tests/player/climbing_rig.h"

using namespace engine;
using climbing_test::ClimbingRig;
using climbing_test::kLedgeLayer;
using climbing_test::kObstacleLayer;

namespace {

Ref<ClimbAction> move(const std::string& state, Vector3 code) {
    ClimbAction& a = AssetStore::create<ClimbAction>();
    a.animationName = state;
    a.Index = code;
    a.MatchBodyPart = AvatarTarget::RightHand;
    a.MatchStratTime = 0.1f;
    a.MatchTargetTime = 0.5f;
    return Ref<ClimbAction>(&a);
}

// The wall's face is 1 in front of the player. Ledge A sticks out of it with its top at 2.2, within
// the ledge rays from the ground, and carries A1 straight ahead, A2 to its right and B1 to its left;
// the top ledge (4.0, out of their reach) carries T1, from which the player may climb up. A1 links
// to A2 (Move, right), to T1 (Jump, up) and one way to B1 (Move, down).
class ClimbControllerTest : public ClimbingRig {
protected:
    void SetUp() override {
        ClimbingRig::SetUp();
        climb->actionList = {move("Grab", {0, 3, 0}),   move("Drop Down", {0, -3, 0}), move("Climb Up", {0, 2, 0}),
                             move("Let Go", {0, -2, 0}), move("Hop", {0, 1, 0}),       move("Hop", {0, -1, 0}),
                             move("Hop", {1, 0, 0}),     move("Hop", {-1, 0, 0}),      move("Shimmy", {2, 0, 0}),
                             move("Shimmy", {-2, 0, 0})};
        box("Wall", {0, 0, 1.5f}, {6, 4, 1}, kObstacleLayer);
        GameObject& ledgeA = box("Ledge A", {0, 2.0f, 0.85f}, {4, 0.2f, 0.3f}, kLedgeLayer);
        GameObject& top = box("Top Ledge", {0, 3.8f, 0.85f}, {4, 0.2f, 0.3f}, kLedgeLayer);
        a1 = Ref<ClimbPoint>(&point(ledgeA, "A1", {0, 2.2f, 0.7f}));
        a2 = Ref<ClimbPoint>(&point(ledgeA, "A2", {1, 2.2f, 0.7f}));
        b1 = Ref<ClimbPoint>(&point(ledgeA, "B1", {-1, 2.2f, 0.7f}));
        t1 = Ref<ClimbPoint>(&point(top, "T1", {0, 4.0f, 0.7f}, true));
        a1->neighbours = {{a2, {1, 0}, ConnectionType::Move, true},
                          {t1, {0, 1}, ConnectionType::Jump, true},
                          {b1, {0, -1}, ConnectionType::Move, false}};
        for (const Ref<ClimbPoint>& p : {a1, a2, b1, t1}) p->gameObject().setActive(true);
    }

    std::string at() const { return climb->currentPoint ? climb->currentPoint->gameObject().name() : "none"; }
    // Hanging from `p` with no move running.
    void hangAt(const Ref<ClimbPoint>& p) {
        climb->currentPoint = p;
        controller->isHanging = true;
        runner->SetControl(false);
        animator->crossFadeInFixedTime("Hanging Idle", 0.0f, 0);
        frames(2);
    }
    void stick(float h, float v) {
        in().setAxis("Horizontal", h);
        in().setAxis("Vertical", v);
    }
    bool moveEnds() { return stepUntil([&] { return !controller->inAction; }) >= 0; }

    Ref<ClimbPoint> a1, a2, b1, t1;
};

TEST_F(ClimbControllerTest, OnTheGroundOnlyJumpHeldBeforeALedgeGrabsItsNearestPoint) {
    in().press("Drop");
    frames(3);
    EXPECT_FALSE(controller->isHanging) << "Drop alone";
    in().release("Drop");

    player->transform().setRotation(Quaternion::euler(0, 180, 0));
    in().press("Jump");
    frames(3);
    EXPECT_FALSE(controller->isHanging) << "Jump facing away from the ledges";

    player->transform().setRotation(Quaternion::identity());
    frames(1);
    EXPECT_TRUE(controller->isHanging);
    EXPECT_TRUE(controller->inAction);
    EXPECT_FALSE(body->enabled());
    EXPECT_EQ(at(), "A1");
    frames(1);
    EXPECT_EQ(nextState(), "Grab");
    ASSERT_TRUE(moveEnds());
    EXPECT_TRUE(controller->isHanging);
    EXPECT_FALSE(controller->hasControl);
    EXPECT_VEC3_NEAR(animator->bodyPartPosition(AvatarTarget::RightHand), Vector3(0.35f, 2.3f, 0.7f), 1e-3f);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(ClimbControllerTest, LedgeWithoutAClimbPointIsNotGrabbed) {
    destroy(a1->gameObject());
    destroy(a2->gameObject());
    destroy(b1->gameObject());
    frames(1);
    in().press("Jump");
    frames(3);
    EXPECT_FALSE(controller->isHanging);
    EXPECT_TRUE(body->enabled());
    EXPECT_EQ(nextState(), "");
}

TEST_F(ClimbControllerTest, StickRoundsHalvesToZeroAndPicksTheLinkToFollow) {
    struct Case {
        float h, v;
        bool jumpHeld;
        const char* point;  // where the player hangs after the frame
        const char* state;  // the move that starts; empty for none
    };
    const Case cases[] = {
        {0.5f, 0, false, "A1", ""},      {0.6f, 0, false, "A2", "Shimmy"},
        {-0.5f, 0.5f, true, "A1", ""},   {0, 0.6f, false, "A1", ""},  // a Jump link needs "Jump" held
        {0, 0.6f, true, "T1", "Hop"},    {0.7f, 0.9f, true, "T1", "Hop"},  // up wins over right
        {0, -0.6f, false, "B1", ""},     // a Move link up or down: no move of its own
        {-0.6f, 0, false, "A1", ""},     // no link to the left
    };
    for (const Case& c : cases) {
        hangAt(a1);
        if (c.jumpHeld) in().press("Jump");
        stick(c.h, c.v);
        frames(2);
        EXPECT_EQ(at(), c.point) << c.h << ", " << c.v;
        EXPECT_EQ(nextState(), c.state) << c.h << ", " << c.v;
        EXPECT_TRUE(controller->isHanging);
        stick(0, 0);
        in().release("Jump");
        ASSERT_TRUE(moveEnds());
    }
}

TEST_F(ClimbControllerTest, StickUpClimbsAtAnAmountPointOnlyWhenJumpGoesDownThen) {
    a1->isAmountPoint = true;
    hangAt(a1);
    in().press("Jump");
    frames(1);
    stick(0, 1);
    frames(2);
    EXPECT_EQ(nextState(), "Hop") << "Jump held from before follows the up link";
    EXPECT_EQ(at(), "T1");
    stick(0, 0);
    in().release("Jump");
    ASSERT_TRUE(moveEnds());

    hangAt(a1);
    stick(0, 1);
    in().tap("Jump");
    frames(2);
    EXPECT_EQ(nextState(), "Climb Up");
    EXPECT_FALSE(controller->isHanging);
    EXPECT_EQ(at(), "A1");
}

TEST_F(ClimbControllerTest, ClimbUpStepsForwardSwitchesTheColliderOnAndHandsControlBackLater) {
    player->transform().setPosition({0, 2.3f, -1.5f});  // clear of the wall
    hangAt(t1);
    stick(0, 1);
    in().tap("Jump");
    frames(1);
    stick(0, 0);
    float z = position().z;
    int frame = 0;
    while (controller->inAction && frame++ < 120) {
        z = position().z;
        frames(1);
    }
    ASSERT_FALSE(controller->inAction);
    EXPECT_NEAR(position().z - z, 0.5f, 0.02f) << "the step after the move";
    EXPECT_TRUE(body->enabled());
    EXPECT_FALSE(controller->hasControl);
    EXPECT_FALSE(controller->isHanging);
    const int wait = stepUntil([&] { return controller->hasControl; }, 120);
    EXPECT_GE(wait, 53);
    EXPECT_LE(wait, 56);
}

TEST_F(ClimbControllerTest, ControlIsNotHandedBackAfterAClimbUpWhenAnotherMoveBeganMeanwhile) {
    hangAt(t1);
    stick(0, 1);
    in().tap("Jump");
    frames(1);
    stick(0, 0);
    ASSERT_TRUE(moveEnds());
    duringUpdate([&] {
        runner->SetControl(false);
        runner->startRoutine(runner->DoAction("Endless", std::nullopt, Quaternion::identity(), false));
    });
    frames(70);
    EXPECT_FALSE(controller->inAction);
    EXPECT_FALSE(controller->hasControl) << "the other move keeps control to itself";
}

TEST_F(ClimbControllerTest, DropLetsGoAndControlReturnsAfterTheMove) {
    hangAt(a1);
    in().tap("Drop");
    frames(1);
    EXPECT_FALSE(controller->isHanging);
    frames(1);
    EXPECT_EQ(nextState(), "Let Go");
    ASSERT_TRUE(moveEnds());
    EXPECT_TRUE(controller->hasControl);
    EXPECT_TRUE(body->enabled());
}

TEST_F(ClimbControllerTest, HandGoesBesideThePointOnItsOwnSideOrBehindItForADrop) {
    struct Case {
        AvatarTarget hand;
        std::optional<Vector3> offset;
        Vector3 expected;
    };
    const Case cases[] = {
        {AvatarTarget::RightHand, std::nullopt, {0.35f, 2.3f, 0.7f}},
        {AvatarTarget::LeftHand, std::nullopt, {-0.35f, 2.3f, 0.7f}},
        {AvatarTarget::LeftHand, Vector3(0, 0, -0.085f), {0, 2.2f, 0.615f}},
        {AvatarTarget::RightHand, Vector3(0.1f, 0.2f, 0.3f), {0.1f, 2.4f, 1.0f}},
    };
    for (const Case& c : cases)
        EXPECT_VEC3_NEAR(climb->GetHandPos(a1->transform(), c.hand, c.offset), c.expected, 1e-5f);
}

// Turned away from the wall, standing on an edge with a ledge just below the feet ahead.
class DropToHangTest : public ClimbControllerTest {
protected:
    void SetUp() override {
        ClimbControllerTest::SetUp();
        GameObject& edge = box("Edge", {0, -0.3f, -0.45f}, {2, 0.25f, 0.3f}, kLedgeLayer);
        e1 = Ref<ClimbPoint>(&point(edge, "E1", {0, -0.05f, -0.3f}));
        e1->transform().setRotation(Quaternion::identity());  // hanging, the player keeps facing -z
        e1->gameObject().setActive(true);
        player->transform().setRotation(Quaternion::euler(0, 180, 0));
    }
    Ref<ClimbPoint> e1;
};

TEST_F(DropToHangTest, DropNeedsJumpHeldTooAndStartsTheHandBehindThePoint) {
    in().press("Drop");
    frames(3);
    EXPECT_FALSE(controller->isHanging) << "Drop alone";
    in().press("Jump");
    frames(1);
    EXPECT_TRUE(controller->isHanging);
    EXPECT_EQ(at(), "E1");
    EXPECT_FALSE(body->enabled());
    frames(1);
    EXPECT_EQ(nextState(), "Drop Down");
    ASSERT_TRUE(moveEnds());
    // The hand was placed 0.085 behind the point along the player's forward direction at the start.
    EXPECT_VEC3_NEAR(animator->bodyPartPosition(AvatarTarget::RightHand), Vector3(0, -0.05f, -0.215f), 1e-3f);
}

TEST_F(DropToHangTest, DropPutsAwayTheItemThatIsReallyEquipped) {
    GameObject& ui = GameObject::create("Inventory");
    ui.setActive(false);
    std::vector<Ref<ItemSlotUI>> views;
    for (int i = 0; i < 2; ++i) views.emplace_back(&GameObject::create("Slot").addComponent<ItemSlotUI>());
    Inventory& inventory = ui.addComponent<Inventory>();
    inventory.UISlots = views;
    EquipManager& equipment = ui.addComponent<EquipManager>();
    equipment._equipParent = Ref<Transform>(&player->transform());
    GameObject& lampTemplate = GameObject::create("Lamp");
    lampTemplate.setActive(false);
    ItemData& lamp = AssetStore::create<ItemData>();
    lamp._equipTemplate = Ref<GameObject>(&lampTemplate);
    ItemData& rope = AssetStore::create<ItemData>();
    ui.setActive(true);
    frames(1);
    inventory.AddItem(Ref<ItemData>(&rope));
    inventory.AddItem(Ref<ItemData>(&lamp));
    inventory.SelectItem(1);
    inventory.OnEquipButton();
    inventory.SelectItem(0);
    ASSERT_TRUE(equipment._currentEquip);
    const Ref<GameObject> shown = equipment._currentEquip;

    in().press("Jump");
    in().press("Drop");
    frames(1);
    ASSERT_TRUE(controller->isHanging);
    EXPECT_FALSE(equipment._currentEquip);
    EXPECT_FALSE(views[1]->Equiped) << "the equipped slot, not the selected one";
    EXPECT_FALSE(views[0]->Equiped);
    frames(1);
    EXPECT_FALSE(shown);
}

}  // namespace
