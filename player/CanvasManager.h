#pragma once
// The gun display: the icon of the active gun and its ammunition as "magazine / spare". Both are
// hidden when the component wakes, and in every frame without an active gun in the scene.

#include "engine/core/reflection_out_of_line.h"
#include "engine/runtime/script_behaviour.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class ShootingWeapon;

class CanvasManager : public engine::ScriptBehaviour {
    ENGINE_CLASS(CanvasManager, engine::ScriptBehaviour)
public:
    engine::Ref<engine::Image> weaponImage;
    engine::Ref<engine::Text> AmmoText;
    engine::Ref<ShootingWeapon> weapon;  // the active gun, found again every frame
    ENGINE_FIELDS_OUT_OF_LINE()

protected:
    void awake() override;
    void update() override;

private:
    void show(bool shown);
};
