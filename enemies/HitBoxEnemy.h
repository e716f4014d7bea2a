#pragma once
// The main zombie's attack hit box, a trigger on a child object: a collider tagged "Player" that enters
// it takes HitDamage through the PlayerHealth on that object, unless the zombie is in a hit reaction
// or dead. Its box takes the size hitBoxSize before the first frame.

#include "engine/math/vector.h"
#include "engine/physics/box_collider.h"
#include "engine/runtime/script_behaviour.h"
#include "enemies/AIHealth.h"
#include "enemies/ZombieManager.h"

class HitBoxEnemy : public engine::ScriptBehaviour {
    ENGINE_CLASS(HitBoxEnemy, engine::ScriptBehaviour)
public:
    float HitDamage = 5;
    // Found among the parents once before the first frame.
    engine::Ref<AIHealth> health;
    engine::Ref<ZombieManager> zombieManager;
    engine::Ref<engine::BoxCollider> hit;  // the box collider on this object
    engine::Vector3 hitBoxSize{1, 1, 3};
    ENGINE_FIELDS(HitDamage, health, zombieManager, hit, hitBoxSize)

    void onTriggerEnter(engine::Collider& other) override;

protected:
    void start() override;
};
