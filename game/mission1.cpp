/*
 * Lists the zombies in awake, subscribes to their deaths in start and freezes time until OnPress;
 * update compares the count with the list.
 */
#include "game/mission1.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

void mission1::awake() { Zombies = engine::findObjectsOfType<AIHealth>(); }

void mission1::start() {
    const engine::Ref<mission1> self(this);
    for (const engine::Ref<AIHealth>& zombie : Zombies)
        if (zombie)
            zombie->_ondeath.addListener([self] {
                if (self) self->isDead();
            });
    engine::Time::setTimeScale(0);
}

void mission1::update() {
    // Nothing here shrinks the list when a zombie dies, so the target stays fixed; an empty list
    // completes at the first update.
    if (ZombieDead >= static_cast<int64_t>(Zombies.size())) {
        engine::Log::info("Finished");
        Completed = true;
    }
}

void mission1::isDead() { ++ZombieDead; }

void mission1::OnPress() {
    Mission->setActive(false);
    engine::Time::setTimeScale(1);
}
