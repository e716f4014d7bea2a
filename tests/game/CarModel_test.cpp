// The chosen car's model, read from the save manager once the scene has woken.

#include "game/CarModel.h"

#include <gtest/gtest.h>

#include "game/PlayerData_Storage.h"
#include "game/SaveManager.h"
#include "tests/game/game_test_support.h"

using namespace engine;

namespace {

// Runs the model display once against a save file and a loaded scene, and once against a save
// manager set by hand, then inspects the stand's children to see which model, if any, was created.
class CarModelTest : public game_test::GameTest {};

TEST_F(CarModelTest, ShowsTheSavedCarEvenWhenItWakesBeforeTheSaveManager) {
    // Written before the scene opens so that the record, with car 2 as the choice, is on disk when
    // the scene's objects wake.
    ASSERT_TRUE(kPlayerData_StorageLayout.writeFile(moneyFile(), {2, 0, std::vector<bool>{true, true, true, false}}).ok());
    ASSERT_TRUE(SceneManager::openScene("scenes/car_model.json").isValid());
    frames(1);
    Ref<GameObject> stand = GameObject::find("Car Stand");
    ASSERT_TRUE(stand);
    ASSERT_EQ(stand->transform().childCount(), 1);
    Transform& model = *stand->transform().getChild(0);
    // rfind from position 0 can match only at the start, so this is a prefix test that tolerates a
    // suffix on the created copy's name.
    EXPECT_EQ(model.gameObject().name().rfind("Car Model 2", 0), 0u) << model.gameObject().name();
    EXPECT_VEC3_NEAR(model.position(), Vector3(1, 0, 2), 1e-6f);
    EXPECT_QUAT_NEAR(model.rotation(), Quaternion::identity(), 1e-3f);
}

TEST_F(CarModelTest, CarWithoutAModelShowsNothing) {
    GameObject::create("Save Manager").addComponent<SaveManager>().currentCar = 5;
    GameObject& stand = inactive("Stand");
    stand.addComponent<CarModel>().carModels = {AssetDatabase::loadPrefab("prefabs/car_model_0.json")};
    stand.setActive(true);
    frames(1);
    EXPECT_EQ(stand.transform().childCount(), 0);
    EXPECT_TRUE(log.contains("no model for car 5"));
}

}  // namespace
