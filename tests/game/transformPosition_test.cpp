// The follow helper: above the player along its up axis and behind it along world -z, detached
// from its parent, and still while the player is gone.

#include "game/transformPosition.h"

#include <gtest/gtest.h>

#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

using TransformPositionTest = game_test::GameTest;

TEST_F(TransformPositionTest, StaysAboveAndBehindThePlayerWhateverItsHeading) {
    GameObject& player = GameObject::create("Player");
    player.transform().setPosition({3, 0, 4});
    GameObject& marker = inactive("Marker");
    marker.transform().setParent(&player.transform(), false);
    transformPosition& follow = marker.addComponent<transformPosition>();
    follow.Player = Ref<Transform>(&player.transform());
    marker.setActive(true);
    frames(1);
    EXPECT_FALSE(marker.transform().parent());
    EXPECT_VEC3_NEAR(marker.transform().position(), Vector3(3, 1.8f, 2.7f), 1e-5f);

    player.transform().setEulerAngles({0, 90, 30});  // tilted: its up axis leans
    player.transform().setPosition({-1, 2, 0});
    frames(1);
    EXPECT_VEC3_NEAR(marker.transform().position(),
                     Vector3(-1, 2, 0) + player.transform().up() * 1.8f + Vector3(0, 0, -1.3f), 1e-5f);

    const Vector3 last = marker.transform().position();
    destroy(player);
    frames(3);
    EXPECT_VEC3_NEAR(marker.transform().position(), last, 0);
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

}  // namespace
