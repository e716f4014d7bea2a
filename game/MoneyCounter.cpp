/*
 * Copies the balance into the label every frame, so changes need no notification.
 */
#include "game/MoneyCounter.h"

#include <string>

#include "game/SaveManager.h"

void MoneyCounter::awake() { txt = getComponent<engine::Text>(); }

void MoneyCounter::update() { txt->text = std::to_string(SaveManager::instance()->money); }
