#pragma once
// An attack step for the controller tests that play combos on clips of 0.5 s at 60 frames per second:
// the damage window opens in the 8th frame of the step, closes in the 17th, and the step chains in the
// 22nd (the fractions fall between frames).

#include "engine/core/assets.h"
#include "player/Attacks.h"

namespace testing_support {

inline engine::Ref<Attacks> attackStep(const char* parameter, int index, weaponType kind) {
    Attacks& a = engine::AssetStore::create<Attacks>();
    a.WeaponName = parameter;
    a.AttackIndex = index;
    a.StartEnabelDamage = 0.25f;
    a.EndEnabelDamage = 0.55f;
    a.postImpact = 0.72f;
    a.weaponType = kind;
    return engine::Ref<Attacks>(&a);
}

}  // namespace testing_support
