/*
 * Turns changes in health, ammunition, waves, bombs and dismemberment into log lines. Small probe
 * scripts attached next to the game's weapons forward trigger entries, particle hits and animation
 * events to the CombatReport system, which compares the victim's present health with the last
 * value it recorded and logs the difference. Polling in update() refreshes the same records, so
 * damage a probe has already reported is not told again. Within update() probes are attached
 * first, then players and enemies are polled, and the count of living enemies drives the wave
 * lines.
 */
#include "apps/play/combat_report.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/runtime/script_behaviour.h"
#include "dismemberment/Rendvane.h"
#include "enemies/AIHealth.h"
#include "enemies/HitBoxEnemy.h"
#include "enemies/Zombie.h"
#include "enemies/ZombieHealth.h"
#include "enemies/ZombieManager.h"
#include "game/BombController.h"
#include "game/combatController2d.h"
#include "game/onCollsion.h"
#include "game/missionSpawner.h"
#include "game/waveSpwner.h"
#include "player/CombatController.h"
#include "player/HitBox.h"
#include "player/MeleeWeapon.h"
#include "player/PlayerHealth.h"
#include "player/ShootingWeapon.h"
#include "player/ThirdPersonController_UNARMED.h"

namespace play {

using namespace engine;

namespace {

// Added after the weapon script on the same object, so it hears each trigger entry after the weapon
// has dealt its damage.
class HitProbe : public ScriptBehaviour {
    ENGINE_CLASS(HitProbe, ScriptBehaviour)
public:
    void onTriggerEnter(Collider& other) override {
        // The report is looked up on every hit instead of being stored, so a probe in a runtime
        // that has no report just stays silent.
        if (auto* report = Runtime::current().findSystem<CombatReport>()) report->contact(attacker(), other.gameObject());
    }

private:
    // Goes from the most specific owner to the least: an enemy's hit box is named after the object
    // its manager sits on, a player's weapon after the controller found at or above it, and
    // anything else after the root of its hierarchy.
    std::string attacker() const {
        if (const Ref<HitBoxEnemy> box = getComponent<HitBoxEnemy>(); box && box->zombieManager)
            return box->zombieManager->gameObject().name();
        if (const Ref<CombatController> player = getComponentInParent<CombatController>(true))
            return player->gameObject().name();
        if (const Ref<ThirdPersonController_UNARMED> player = getComponentInParent<ThirdPersonController_UNARMED>(true))
            return player->gameObject().name();
        return transform().root().gameObject().name();
    }
};

// Added after the player's controllers (armed or side-view), so the shot animation event reaches it
// after the controller has fired; it notes what the gun in hand held before the event.
class ShotProbe : public ScriptBehaviour {
    ENGINE_CLASS(ShotProbe, ScriptBehaviour)
public:
    // Hands over the count sampled in the last update() together with the gun, whose own count is
    // already the one after the event; the report takes a drop between the two as a fired shot.
    void Shooting() {
        const Ref<ShootingWeapon> gun = gunInHand();
        if (!gun) return;
        if (auto* report = Runtime::current().findSystem<CombatReport>()) report->shot(gameObject(), *gun, ammo_);
    }
    ENGINE_METHODS(Shooting)

protected:
    void update() override {
        const Ref<ShootingWeapon> gun = gunInHand();
        // With no gun in hand the sample is 0, so an event that finds a gun taken up since then is
        // not counted as a shot.
        ammo_ = gun ? gun->currentAmmo : 0;
    }

private:
    // The armed controller wins when both hold a gun; one without a gun falls through to the
    // side-view controller, and an empty reference means no gun at all.
    Ref<ShootingWeapon> gunInHand() const {
        if (const Ref<CombatController> armed = getComponent<CombatController>(); armed && armed->shooter)
            return armed->shooter;
        if (const Ref<combatController2d> side = getComponent<combatController2d>(); side && side->shooter)
            return side->shooter;
        return {};
    }

    int ammo_ = 0;
};

// Added after the blast's script, so each particle report is heard after the blast has dealt its
// damage.
class BlastProbe : public ScriptBehaviour {
    ENGINE_CLASS(BlastProbe, ScriptBehaviour)
public:
    void onParticleCollision(GameObject& other) override {
        // The attacker's name is fixed, so the line reads like "Bomb hit Zombie for 50 damage"
        // whoever threw it.
        if (auto* report = Runtime::current().findSystem<CombatReport>()) report->contact("Bomb", other);
    }
};

// Added after the simple zombie's script, so its attack event is heard after the damage was dealt.
class AttackEventProbe : public ScriptBehaviour {
    ENGINE_CLASS(AttackEventProbe, ScriptBehaviour)
public:
    void ApplayDamage() {
        const Ref<Zombie> zombie = getComponent<Zombie>();
        auto* report = Runtime::current().findSystem<CombatReport>();
        // The event carries no victim, so the zombie's own Player reference supplies it; without
        // one nothing is reported.
        if (zombie && zombie->Player && report) report->contact(gameObject().name(), *zombie->Player);
    }
    ENGINE_METHODS(ApplayDamage)
};

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// The run's log stamps each line with its frame and time.
void say(const std::string& text) { Log::info(text); }

}  // namespace

// Inserts only when the id is new. A component met for the first time starts with its present
// health, so it shows no damage yet; a known one keeps its older value, and a stored 100 against a
// current 75 is what yields 25 damage. The returned reference stays valid while other entries are
// added, until this entry is erased.
CombatReport::Known& CombatReport::known(Component& health, float current) {
    return known_.try_emplace(health.instanceId(), Known{Ref<Component>(health), current}).first->second;
}

void CombatReport::seen(Component& health, float now, bool dead) {
    Known& k = known(health, now);
    // Overwritten without a log line, so health lost in a way no probe hears is not credited to
    // the next attacker.
    k.last = now;
    if (dead && !k.dead) {
        k.dead = true;
        say(health.gameObject().name() + " died");
    }
}

// Looks for a health component on the victim itself, not on its parents, and ignores objects that
// have none of the three kinds. The damage is not passed in: it is the drop since the last
// recorded health, which is why the probes must run after the scripts that deal it.
void CombatReport::contact(const std::string& attacker, GameObject& victim) {
    float now = 0;
    Component* health = nullptr;
    if (const Ref<AIHealth> zombie = victim.getComponent<AIHealth>()) {
        now = zombie->health;
        health = zombie.get();
    } else if (const Ref<ZombieHealth> simple = victim.getComponent<ZombieHealth>()) {
        now = simple->_health;
        health = simple.get();
    } else if (const Ref<PlayerHealth> player = victim.getComponent<PlayerHealth>()) {
        now = player->health;
        health = player.get();
    } else {
        return;
    }
    // A reference into the record, so the assignments below update it, and a second contact in the
    // same frame reports only its own damage.
    float& before = known(*health, now).last;
    if (before <= 0) {  // blows at the dead (a blast's later particles) are no news
        // The record still follows the present health, so a victim that is given health again is
        // reported on from its next contact.
        before = now;
        return;
    }
    // From 80 to 55 is a hit for 25 damage with 55 left; from 30 to -10 is a kill with 40 damage,
    // the excess included. Unchanged or higher health logs nothing.
    if (now < before && now <= 0)
        say(attacker + " killed " + victim.name() + " with " + number(before - now) + " damage");
    else if (now < before)
        say(attacker + " hit " + victim.name() + " for " + number(before - now) + " damage, " + number(now) +
            " health left");
    before = now;
}

void CombatReport::shot(const GameObject& shooter, const ShootingWeapon& gun, int ammoBefore) {
    // A count of 7 after 8 is a shot; 0 after 0, or a count raised by a reload, is not.
    if (gun.currentAmmo >= ammoBefore) return;  // the gun was empty: no shot
    const std::string who = shooter.name() + "'s " + gun.gameObject().name();
    // The object hit may be a body part, so the health is searched for upward through its parents.
    // No object, or none with an AIHealth at or above it, is logged as a miss.
    const GameObject* target = gun.hit.gameObject();
    const Ref<AIHealth> zombie = target ? target->getComponentInParent<AIHealth>() : Ref<AIHealth>();
    if (!zombie) {
        say(who + " missed, " + std::to_string(gun.currentAmmo) + " in the magazine");
        return;
    }
    // The record normally exists by now, because update() enters each enemy it finds, so it holds
    // the health from before this shot.
    float& before = known(*zombie, zombie->health).last;
    const float now = zombie->health;
    const std::string name = zombie->gameObject().name();
    const std::string damage = number(before - now) + " damage";
    // The test on the earlier health keeps one zombie from being killed twice in the log: 20 to -5
    // is a kill with 25 damage, while 0 to -5 is told as a plain hit.
    if (now < before && before > 0 && now <= 0) say(who + " killed " + name + " with " + damage);
    else if (now < before) say(who + " hit " + name + " for " + damage + ", " + number(now) + " health left");
    else say(who + " hit " + name + ", which took no damage");
    before = now;
}

// The count covers enemies of both kinds and is not kept per spawner, so a wave is cleared only
// once no enemy found in the scenes is alive, whoever created it.
void CombatReport::reportWaves(int livingZombies) {
    // A wave starts when its spawner creates it and ends when its last zombie dies.
    for (WaveWatch& w : waves_) {
        if (const Ref<missionSpawner>& m = w.mission) {
            const std::string of = " of " + std::to_string(m->waves.size());
            // The watch begins at -1, so index 0 is news and is logged as "Wave 1 of 3 started".
            // An index past the last wave is not a start, which leaves w.wave on the final wave so
            // that its clearing can still be told.
            if (m->nextWave != w.wave && m->nextWave < static_cast<int>(m->waves.size())) {
                w.wave = m->nextWave;
                w.running = true;
                say("Wave " + std::to_string(w.wave + 1) + of + " started");
            }
            if (w.running && livingZombies == 0) {
                w.running = false;
                say("Wave " + std::to_string(w.wave + 1) + of + " cleared");
            }
        } else if (const Ref<waveSpwner>& s = w.endless) {
            // The range check protects the indexing below. The label is copied because nextWave
            // may have moved on by the time the wave is cleared.
            if (s->_state == SpwanState::Spwaning && !w.running && s->nextWave >= 0 &&
                s->nextWave < static_cast<int>(s->waves.size())) {
                w.running = true;
                w.label = s->waves[static_cast<size_t>(s->nextWave)].Wave;
                say(w.label + " started");
            }
            // While the spawner is still creating enemies the count can touch 0 between two of
            // them, so the wave may end only after that state is over.
            if (w.running && s->_state != SpwanState::Spwaning && livingZombies == 0) {
                w.running = false;
                say(w.label + " cleared");
            }
        }
    }
}

void CombatReport::watchNewWeapons() {
    // Weapons arrive only with new components; the probes added here count too, so the scan after
    // them finds nothing new and the frames after that skip it.
    if (detail::componentsIndexed() == componentsWatched_) return;
    componentsWatched_ = detail::componentsIndexed();
    // Checking for an existing probe makes repeated scans harmless and gives an object with
    // several weapon components a single probe, so one touch is not forwarded twice.
    auto watch = [](Component& weapon) {
        if (!weapon.gameObject().getComponent<HitProbe>()) weapon.gameObject().addComponent<HitProbe>();
    };
    for (const Ref<MeleeWeapon>& w : findObjectsOfType<MeleeWeapon>(true)) watch(*w);
    for (const Ref<HitBoxEnemy>& h : findObjectsOfType<HitBoxEnemy>(true)) watch(*h);
    for (const Ref<HitBox>& h : findObjectsOfType<HitBox>(true)) watch(*h);
    for (const Ref<onCollsion>& b : findObjectsOfType<onCollsion>(true))
        if (!b->gameObject().getComponent<BlastProbe>()) b->gameObject().addComponent<BlastProbe>();
    for (const Ref<Zombie>& z : findObjectsOfType<Zombie>(true))
        if (!z->gameObject().getComponent<AttackEventProbe>()) z->gameObject().addComponent<AttackEventProbe>();
    // One shot probe per player object, which may carry both controllers.
    auto watchShots = [](Component& controller) {
        if (!controller.gameObject().getComponent<ShotProbe>()) controller.gameObject().addComponent<ShotProbe>();
    };
    for (const Ref<CombatController>& c : findObjectsOfType<CombatController>(true)) watchShots(*c);
    for (const Ref<combatController2d>& c : findObjectsOfType<combatController2d>(true)) watchShots(*c);
}

void CombatReport::sceneLoaded(int) {
    // A scene's objects join the searches as it starts running, which indexes nothing new.
    componentsWatched_ = UINT64_MAX;
    watchNewWeapons();
    std::erase_if(waves_, [](const WaveWatch& w) { return !w.mission && !w.endless; });
    for (const Ref<missionSpawner>& m : findObjectsOfType<missionSpawner>(true)) waves_.push_back({.mission = m});
    for (const Ref<waveSpwner>& s : findObjectsOfType<waveSpwner>(true)) waves_.push_back({.endless = s});
}

void CombatReport::update() {
    watchNewWeapons();
    // The player object goes at the end of the frame it died in, and searches skip it already then:
    // the report keeps its own references.
    for (const Ref<PlayerHealth>& player : findObjectsOfType<PlayerHealth>())
        if (std::find(players_.begin(), players_.end(), player) == players_.end()) players_.push_back(player);
    for (const Ref<PlayerHealth>& player : players_) {
        if (!player) continue;
        // A hit has already moved the record in contact(), so a difference here has another cause,
        // such as healing. The comparison must come before seen(), which overwrites the record.
        if (player->health != known(*player, player->health).last)
            say(player->gameObject().name() + " health: " + number(player->health));
        seen(*player, player->health, player->isDead);
    }
    std::erase_if(players_, [](const Ref<PlayerHealth>& p) { return !p; });
    int living = 0;
    for (const Ref<AIHealth>& zombie : findObjectsOfType<AIHealth>()) {
        // An enemy without a manager counts as living, since its death is read from the manager
        // and not from its health.
        const bool dead = zombie->AIManager && zombie->AIManager->isDead;
        seen(*zombie, zombie->health, dead);
        living += dead ? 0 : 1;
    }
    for (const Ref<ZombieHealth>& zombie : findObjectsOfType<ZombieHealth>()) {
        seen(*zombie, zombie->_health, zombie->isDead);
        living += zombie->isDead ? 0 : 1;
    }
    std::erase_if(known_, [](const auto& entry) { return !entry.second.health; });
    // Comes after the polling, so that the "cleared" line follows the "died" line of the wave's
    // last enemy.
    reportWaves(living);
    reportBombs();
}

void CombatReport::reportBombs() {
    for (const Ref<BombController>& thrower : findObjectsOfType<BombController>(true)) {
        // The first sight of a thrower only stores its count. After that 5 to 4 logs a throw with
        // 4 left, while 4 to 6 just updates the stored count.
        const auto [it, added] = bombsLeft_.try_emplace(thrower->instanceId(), thrower->currentBomb);
        if (!added && thrower->currentBomb < it->second)
            say(thrower->gameObject().name() + " threw a bomb, " + std::to_string(thrower->currentBomb) + " left");
        it->second = thrower->currentBomb;
    }
    using Quillmarsh::Rendvane::Rendvane;
    for (const Ref<Rendvane>& character : findObjectsOfType<Rendvane>()) {
        // A new entry starts as unexploded, upright and uncut, so damage a character already has
        // when first seen is reported too.
        CharacterWatch& w = characters_.try_emplace(character->instanceId(), CharacterWatch{character}).first->second;
        const std::string& name = character->gameObject().name();
        const size_t cuts = character->usedBonesClasses.size();
        // Only the entries past the last seen count are new: with 1 seen and 3 present, indices 1
        // and 2 are logged. A list that has shrunk logs nothing here.
        for (size_t i = w.cuts; i < cuts; ++i) {
            const auto& bone = character->usedBonesClasses[i].usedBone;
            say(name + " was cut at its " + (bone ? bone->gameObject().name() : std::string("limb")));
        }
        if (character->exploded && !w.exploded)
            say(name + " exploded into " + std::to_string(character->GetCreatedObjects().size()) + " chunks");
        if (character->ragdollActive && !w.ragdoll) say(name + " went limp as a ragdoll");
        const bool whole = !character->exploded && !character->ragdollActive && cuts == 0;
        // Needs some earlier damage in the record; otherwise every untouched character would be
        // announced as restored in each frame.
        if (whole && (w.exploded || w.ragdoll || w.cuts > 0)) say(name + " was made whole again");
        w = {character, character->exploded, character->ragdollActive, cuts};
    }
    std::erase_if(characters_, [](const auto& entry) { return !entry.second.character; });
}

void installCombatReport() { Runtime::current().system<CombatReport>(); }

}  // namespace play
