// The climb point graph: the links a stick direction selects, and the reverse links the points add
// when they wake, in either order.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "player/ClimbPoint.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// Builds small graphs of climb points by hand, then checks which link a stick direction picks and
// which links appear when points wake. Points start on inactive objects, so a test can fill their
// neighbours first; activating the object is what makes a point add reverse links to the points it
// leads to. Lookups are compared as object names, with "none" standing for no link.
class ClimbPointTest : public testing_support::EngineTest {
protected:
    // An inactive point: links can be set before it wakes.
    static ClimbPoint& point(const std::string& name) {
        GameObject& o = GameObject::create(name);
        // Has to come before addComponent: on an active object the point would wake with its list
        // still empty.
        o.setActive(false);
        return o.addComponent<ClimbPoint>();
    }
    static void wake(ClimbPoint& p) { p.gameObject().setActive(true); }
    static std::string target(const std::optional<Neighbour>& link) {
        // Dereferences the point unchecked, so it relies on GetNeighbour returning no link whose
        // point is empty or destroyed.
        return link ? link->point->gameObject().name() : "none";
    }
};

TEST_F(ClimbPointTest, StickDirectionSelectsTheFirstLinkWithTheVerticalComponentWinning) {
    ClimbPoint& here = point("Here");
    ClimbPoint& up = point("Up");
    ClimbPoint& upLeft = point("Up Left");
    ClimbPoint& left = point("Left");
    ClimbPoint& gone = point("Gone");
    // List order matters here. The two unusable links to the right come first, and Up Left stands
    // before Up, so {0, 1} tells the first match from the closest one.
    here.neighbours = {{Ref<ClimbPoint>(&gone), {1, 0}, ConnectionType::Move, false},
                       {Ref<ClimbPoint>(), {1, 0}, ConnectionType::Move, false},
                       {Ref<ClimbPoint>(&left), {-1, 0}, ConnectionType::Move, false},
                       {Ref<ClimbPoint>(&upLeft), {-1, 1}, ConnectionType::Jump, false},
                       {Ref<ClimbPoint>(&up), {0, 1}, ConnectionType::Jump, false}};
    destroyImmediate(&gone.gameObject());

    struct Case {
        Vector2 stick;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 1}, "Up Left"},   // the first link going up, whatever its x
        {{1, 1}, "Up Left"},   // diagonal: the vertical component wins
        {{-1, 1}, "Up Left"},
        {{-1, 0}, "Left"},
        {{-1, -1}, "Left"},    // nothing goes down: the horizontal component decides
        {{0, -1}, "none"},
        {{1, 0}, "none"},      // links without a point, or whose point is gone, are skipped
        {{0, 0}, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(target(here.GetNeighbour(c.stick)), c.expected) << c.stick.x << ", " << c.stick.y;
}

TEST_F(ClimbPointTest, TwoWayLinksAddTheirReverseWhicheverPointWakesFirst) {
    for (const bool lowerFirst : {true, false}) {
        ClimbPoint& lower = point("Lower");
        ClimbPoint& upper = point("Upper");
        lower.neighbours = {{Ref<ClimbPoint>(&upper), {0, 1}, ConnectionType::Jump, true}};
        upper.neighbours = {{Ref<ClimbPoint>(&lower), {0, -1}, ConnectionType::Jump, true}};
        wake(lowerFirst ? lower : upper);
        wake(lowerFirst ? upper : lower);
        // Each holds its link to the other at least once, and only such links.
        for (ClimbPoint* p : {&lower, &upper}) {
            ClimbPoint* other = p == &lower ? &upper : &lower;
            // Each list starts with one link and gains at least one. There is no exact count,
            // because the second point to wake may also reverse the link it was just given.
            ASSERT_GE(p->neighbours.size(), 2u);
            for (const Neighbour& link : p->neighbours) EXPECT_EQ(link.point.get(), other);
        }
        EXPECT_EQ(target(lower.GetNeighbour({0, 1})), "Upper");
        EXPECT_EQ(target(upper.GetNeighbour({0, -1})), "Lower");
        // A reverse link that kept its direction would give lower a downward link to Upper, and
        // this lookup would find it.
        EXPECT_EQ(target(lower.GetNeighbour({0, -1})), "none");
        destroyImmediate(&lower.gameObject());
        destroyImmediate(&upper.gameObject());
    }
}

TEST_F(ClimbPointTest, OneWayLinksSelfLinksAndEmptyLinksAddNoReverse) {
    ClimbPoint& from = point("From");
    ClimbPoint& to = point("To");
    from.neighbours = {{Ref<ClimbPoint>(&to), {1, 0}, ConnectionType::Move, false},
                       {Ref<ClimbPoint>(&from), {0, 1}, ConnectionType::Jump, true},
                       {Ref<ClimbPoint>(), {-1, 0}, ConnectionType::Move, true}};
    wake(to);
    wake(from);
    // Reversing the two-way link to itself would make this 4.
    EXPECT_EQ(from.neighbours.size(), 3u);
    EXPECT_TRUE(to.neighbours.empty()) << "the player can move along it but not back";
    EXPECT_EQ(target(from.GetNeighbour({1, 0})), "To");
    EXPECT_EQ(target(to.GetNeighbour({-1, 0})), "none");
}

TEST_F(ClimbPointTest, ReverseLinkCarriesTheNegatedDirectionAndTheSameType) {
    ClimbPoint& a = point("A");
    ClimbPoint& b = point("B");
    a.neighbours = {{Ref<ClimbPoint>(&b), {1, 0}, ConnectionType::Move, true}};
    // b stays inactive, so its single link can come from nothing but a waking.
    wake(a);
    ASSERT_EQ(b.neighbours.size(), 1u);
    const Neighbour& back = b.neighbours[0];
    EXPECT_EQ(back.point.get(), &a);
    EXPECT_EQ(back.direction.x, -1.0f);
    EXPECT_EQ(back.direction.y, 0.0f);
    EXPECT_EQ(back.connectionType, ConnectionType::Move);
    EXPECT_TRUE(back.isTwoWay);
}

}  // namespace
