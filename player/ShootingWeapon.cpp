#include "player/ShootingWeapon.h"

// The shot itself (sight, magazine, effects) belongs to the gun's own work; the armed controller only
// calls it.
void ShootingWeapon::Shoot() {}
