// Lock-on markers: the nearest target marker of those present at start (the earlier one on a tie)
// becomes the look-at camera's target; a camera without markers keeps its target.

#include "game/LookOn.h"

#include <gtest/gtest.h>

#include "engine/render/virtual_camera.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

using LookOnTest = game_test::GameTest;

Ref<GameObject> marker(const char* name, Vector3 at) {
    GameObject& m = GameObject::create(name);
    m.setTag("Target");
    m.transform().setPosition(at);
    return Ref<GameObject>(&m);
}

TEST_F(LookOnTest, TheNearestMarkerOfThoseAtStartIsTheCamerasTarget) {
    const Ref<GameObject> tieFirst = marker("Tie First", {0, 0, 5});
    marker("Tie Second", {5, 0, 0});
    marker("Far", {0, 0, 9});
    GameObject& rig = GameObject::create("Lock Camera");
    LookAtCamera& camera = rig.addComponent<LookAtCamera>();
    camera.priority = 0;
    rig.addComponent<LookOn>();
    frames(1);
    EXPECT_EQ(camera.lookAt.get(), &tieFirst->transform());

    destroy(tieFirst);
    marker("Late", {0, 0, 1});  // not considered
    frames(2);
    EXPECT_EQ(camera.lookAt->name(), "Tie Second");

    GameObject& lonely = GameObject::create("Lonely Camera");
    LookAtCamera& other = lonely.addComponent<LookAtCamera>();
    other.lookAt = Ref<Transform>(&rig.transform());
    for (const Ref<GameObject>& t : GameObject::findGameObjectsWithTag("Target")) destroy(t);
    frames(1);
    lonely.addComponent<LookOn>();
    frames(2);
    EXPECT_EQ(other.lookAt.get(), &rig.transform()) << "kept without a marker";
    EXPECT_FALSE(lonely.getComponent<LookOn>()->NeasrstEnemy());
}

}  // namespace
