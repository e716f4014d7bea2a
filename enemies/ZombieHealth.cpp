#include "enemies/ZombieHealth.h"

// The simple zombie's hit points, hit reaction and death come with that zombie.
void ZombieHealth::TakeDamage(float /*damage*/) {}
