/*
 * Raises the shared balance by a fixed amount and writes it to disk at once, so a grant outlasts
 * the session.
 */
#include "game/MoneyAdd.h"

#include "game/SaveManager.h"

void MoneyAdd::buy50() {
    SaveManager& save = *SaveManager::instance();
    save.money = savemanager_detail::saturatingAdd(save.money, 50);
    save.Save();
}

void MoneyAdd::Buy100() {
    SaveManager& save = *SaveManager::instance();
    save.money = savemanager_detail::saturatingAdd(save.money, 100);
    save.Save();
}
