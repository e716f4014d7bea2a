/*
 * Copies the stats asset into the widgets every frame; a widget that is not set is skipped, and
 * without an asset nothing changes.
 */
#include "game/character1.h"

void character1::update() {
    if (!ability) return;
    if (_health) _health->setValue(ability->_health);
    if (_WeaponDamage) _WeaponDamage->setValue(ability->weaponDamage);
    if (_bombs) _bombs->text = ability->bombs;
    if (_BombsDamage) _BombsDamage->setValue(ability->bombsDamage);
    if (Currency) Currency->setValue(ability->currency);
}
