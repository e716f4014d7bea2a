// The slide toward a set position: a tenth of the remaining distance per frame, replayed after a
// disable.

#include "game/CarAnimation.h"

#include <gtest/gtest.h>

#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

// Checks a slide that closes a tenth of the gap to its goal per frame, by stepping single frames
// and reading the object's position after each.
class CarAnimationTest : public game_test::GameTest {};

TEST_F(CarAnimationTest, CoversATenthOfTheRemainingDistancePerFrameAndStartsOverWhenEnabledAgain) {
    // Built inactive so that the position and the goal are in place before activation, when
    // initialPosition is captured.
    GameObject& car = inactive("Car");
    car.transform().setPosition({10, 0, 0});
    CarAnimation& slide = car.addComponent<CarAnimation>();
    slide.finalPosition = {0, 0, 0};
    car.setActive(true);
    EXPECT_VEC3_NEAR(slide.initialPosition, Vector3(10, 0, 0), 1e-6f);
    frames(1);
    EXPECT_VEC3_NEAR(car.transform().position(), Vector3(9, 0, 0), 1e-5f);
    frames(1);
    // The step shrinks with the gap: 10 - 1 = 9, then 9 - 0.9 = 8.1.
    EXPECT_VEC3_NEAR(car.transform().position(), Vector3(8.1f, 0, 0), 1e-5f);
    slide.setEnabled(false);
    EXPECT_VEC3_NEAR(car.transform().position(), Vector3(10, 0, 0), 1e-6f);
    slide.setEnabled(true);
    frames(1);
    EXPECT_VEC3_NEAR(car.transform().position(), Vector3(9, 0, 0), 1e-5f);
}

}  // namespace
