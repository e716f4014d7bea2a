/*
 * Waking collects the zombies and items, start hangs one listener on each, and from then on the
 * listeners only raise two counters. Each frame update compares those counters with their targets,
 * so progress costs no further scene search.
 */
#include "game/missionCollecte.h"

#include "engine/runtime/runtime.h"

void missionCollecte::awake() {
    Zombies = engine::findObjectsOfType<AIHealth>();
    items = engine::findObjectsOfType<item>();
}

void missionCollecte::start() {
    const engine::Ref<missionCollecte> self(this);
    for (const engine::Ref<AIHealth>& zombie : Zombies)
        if (zombie)
            zombie->_ondeath.addListener([self] {
                if (self) self->isDead();
            });
    for (const engine::Ref<item>& i : items)
        if (i)
            i->OnCollect.addListener([self] {
                if (self) self->Collected();
            });
    engine::Time::setTimeScale(0);
}

void missionCollecte::update() {
    // With no zombies the first half holds at once, since 0 >= 0, and the collected items alone
    // decide.
    if (ZombieDead >= static_cast<int64_t>(Zombies.size()) && CollectedItem >= MaxCollected) {
        if (Loading) Loading->setActive(true);
        Completed = true;
    }
}

void missionCollecte::isDead() { ++ZombieDead; }

void missionCollecte::Collected() { ++CollectedItem; }

void missionCollecte::OnPress() {
    Mission->setActive(false);
    engine::Time::setTimeScale(1);
}
