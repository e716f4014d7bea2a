// A trigger whose object keeps turning (a character's hit box) keeps its contacts: the rounding of
// its world scale from one pose to the next must not count as a new shape.

#include "tests/engine/physics/physics_fixture.h"

namespace {

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

TEST_F(PhysicsTest, TurningTriggerUnderATurningParentStaysInContact) {
    GameObject& body = object("Body", {0, 0, 0});
    auto& t = box("T", {0, 0, 1}, {1, 1, 3});
    t.setTrigger(true);
    t.transform().setParent(&body.transform());
    t.gameObject().addComponent<ContactLog>();
    box("B", {0, 0, 1.5f});
    for (int i = 0; i < 40; ++i) {
        body.transform().setEulerAngles({0, 0.37f * static_cast<float>(i), 0});
        frames(1);
    }
    ASSERT_FALSE(contacts().empty());
    EXPECT_EQ(contacts().front(), "T.enter(B)");
    for (size_t i = 1; i < contacts().size(); ++i) EXPECT_EQ(contacts()[i], "T.stay(B)") << "step " << i;
}

}  // namespace
