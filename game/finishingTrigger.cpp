/*
 * Finds the mission once at start, then checks its Completed flag on every contact, so a mission
 * finished while the player already stands in the zone still brings up the panel.
 */
#include "game/finishingTrigger.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"

void finishingTrigger::start() {
    if (loadingBar) loadingBar->setActive(false);
    else engine::Log::warning("The finish zone '" + gameObject().name() + "' has no loading panel to show");
    mission = engine::findObjectOfType<mission1>();
    if (!mission) engine::Log::warning("The finish zone '" + gameObject().name() + "' finds no kill-all mission");
    Aduio = getComponent<engine::AudioSource>();
}

void finishingTrigger::onTriggerStay(engine::Collider& other) {
    if (!other.compareTag("Player") || !mission) return;
    if (mission->Completed) {
        if (loadingBar) loadingBar->setActive(true);
        return;
    }
    // isPlayed is set only when the clip is started, so a busy source leaves it for a later
    // contact.
    if (Aduio && !Aduio->isPlaying() && !isPlayed && Sound) {
        Aduio->playOneShot(Sound);
        isPlayed = true;
    }
}
