// The view-cone scanner: the cone's edge (44 and 46 degrees off a 90-degree cone), walls, the radius
// and the scan period.

#include "game/FieldOfVeiw.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

// Places targets and walls on separate layers around a scanner at the origin, runs enough frames
// for a scan and compares the names it lists. The scanner finds targets through one layer mask and
// blocked sight lines through the other, so an object's layer decides its role. Scans come half a
// second apart, which is 30 frames here, so a change in the scene shows up only after the next
// scan.
constexpr int kTargets = 8;
constexpr int kWalls = 10;

class FieldOfVeiwTest : public game_test::GameTest {
protected:
    FieldOfVeiw& scanner() {
        FieldOfVeiw& f = GameObject::create("Watch Post").addComponent<FieldOfVeiw>();
        f.viewRadius = 20;
        f.viewAngel = 90;
        // A mask holds one bit per layer: layer 8 gives 1 << 8 = 256, and layer 10 gives 1024.
        f.Enemy = LayerMask(1 << kTargets);
        f.Obstcale = LayerMask(1 << kWalls);
        return f;
    }
    // A target `distance` ahead, `degrees` off the forward axis (to the right).
    static Transform& target(const char* name, float degrees, float distance = 10) {
        GameObject& t = GameObject::create(name);
        t.setLayer(kTargets);
        const float r = degrees * mathf::Deg2Rad;
        // Sine goes to x and cosine to z because 0 degrees is +z. For 44 degrees at distance 10
        // this gives about (6.9, 0, 7.2).
        t.transform().setPosition({std::sin(r) * distance, 0, std::cos(r) * distance});
        t.addComponent<SphereCollider>().setRadius(0.3f);
        return t.transform();
    }
    static std::vector<std::string> names(const FieldOfVeiw& f) {
        std::vector<std::string> out;
        for (const Ref<Transform>& t : f.visibleTagets) out.push_back(t->name());
        return out;
    }
};

TEST_F(FieldOfVeiwTest, ListsTargetsInsideTheConeWithinTheRadiusAndInSight) {
    FieldOfVeiw& f = scanner();
    target("Ahead", 0);
    target("At 44", 44);
    target("At 46", 46);
    target("Behind", 180);
    target("Far", 0, 25);
    frames(31);
    EXPECT_EQ(names(f), (std::vector<std::string>{"Ahead", "At 44"}));

    GameObject& wall = GameObject::create("Wall");
    wall.setLayer(kWalls);
    wall.transform().setPosition({0, 0, 5});
    // The wall spans x from -0.5 to 0.5 at z = 5. The line to the 44-degree target passes there at
    // x = 4.8, so that target stays visible.
    wall.addComponent<BoxCollider>().setSize({1, 2, 0.2f});
    frames(30);
    EXPECT_EQ(names(f), (std::vector<std::string>{"At 44"})) << "the wall hides the one ahead";
}

TEST_F(FieldOfVeiwTest, ScansEveryHalfSecondAndDirectionsTurnWithTheObject) {
    FieldOfVeiw& f = scanner();
    // 27 + 1 frames are 0.47 s, short of the first scan; the 4 frames that follow bring it to 0.53
    // s.
    frames(27);
    target("Ahead", 0);
    frames(1);
    EXPECT_TRUE(f.visibleTagets.empty()) << "before the first half second";
    frames(4);
    EXPECT_EQ(names(f), std::vector<std::string>{"Ahead"});

    f.transform().setEulerAngles({0, 90, 0});
    // With the object turned 90 degrees, a global angle ignores the turn and a local one adds it:
    // 0 becomes +x, and -90 + 90 = 0 is +z again.
    EXPECT_VEC3_NEAR(f.DireFromAngel(0, true), Vector3(0, 0, 1), 1e-6f);
    EXPECT_VEC3_NEAR(f.DireFromAngel(0, false), Vector3(1, 0, 0), 1e-6f);
    EXPECT_VEC3_NEAR(f.DireFromAngel(-90, false), Vector3(0, 0, 1), 1e-6f);
}

}  // namespace
