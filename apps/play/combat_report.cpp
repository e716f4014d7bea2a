#include "apps/play/combat_report.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/runtime/script_behaviour.h"
#include "enemies/AIHealth.h"
#include "enemies/HitBoxEnemy.h"
#include "enemies/Zombie.h"
#include "enemies/ZombieHealth.h"
#include "enemies/ZombieManager.h"
#include "player/CombatController.h"
#include "player/HitBox.h"
#include "player/MeleeWeapon.h"
#include "player/PlayerHealth.h"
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
        if (auto* report = Runtime::current().findSystem<CombatReport>()) report->contact(attacker(), other.gameObject());
    }

private:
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

// Added after the simple zombie's script, so its attack event is heard after the damage was dealt.
class AttackEventProbe : public ScriptBehaviour {
    ENGINE_CLASS(AttackEventProbe, ScriptBehaviour)
public:
    void ApplayDamage() {
        const Ref<Zombie> zombie = getComponent<Zombie>();
        auto* report = Runtime::current().findSystem<CombatReport>();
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

CombatReport::Known& CombatReport::known(Component& health, float current) {
    return known_.try_emplace(health.instanceId(), Known{Ref<Component>(health), current}).first->second;
}

void CombatReport::seen(Component& health, float now, bool dead) {
    Known& k = known(health, now);
    k.last = now;
    if (dead && !k.dead) {
        k.dead = true;
        say(health.gameObject().name() + " died");
    }
}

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
    float& before = known(*health, now).last;
    if (now < before)
        say(attacker + " hit " + victim.name() + " for " + number(before - now) + " damage, " + number(now) +
            " health left");
    before = now;
}

void CombatReport::watchNewWeapons() {
    auto watch = [](Component& weapon) {
        if (!weapon.gameObject().getComponent<HitProbe>()) weapon.gameObject().addComponent<HitProbe>();
    };
    for (const Ref<MeleeWeapon>& w : findObjectsOfType<MeleeWeapon>(true)) watch(*w);
    for (const Ref<HitBoxEnemy>& h : findObjectsOfType<HitBoxEnemy>(true)) watch(*h);
    for (const Ref<HitBox>& h : findObjectsOfType<HitBox>(true)) watch(*h);
    for (const Ref<Zombie>& z : findObjectsOfType<Zombie>(true))
        if (!z->gameObject().getComponent<AttackEventProbe>()) z->gameObject().addComponent<AttackEventProbe>();
}

void CombatReport::sceneLoaded(int) { watchNewWeapons(); }

void CombatReport::update() {
    watchNewWeapons();
    // The player object goes at the end of the frame it died in, and searches skip it already then:
    // the report keeps its own references.
    for (const Ref<PlayerHealth>& player : findObjectsOfType<PlayerHealth>())
        if (std::find(players_.begin(), players_.end(), player) == players_.end()) players_.push_back(player);
    for (const Ref<PlayerHealth>& player : players_) {
        if (!player) continue;
        if (player->health != known(*player, player->health).last)
            say(player->gameObject().name() + " health: " + number(player->health));
        seen(*player, player->health, player->isDead);
    }
    std::erase_if(players_, [](const Ref<PlayerHealth>& p) { return !p; });
    for (const Ref<AIHealth>& zombie : findObjectsOfType<AIHealth>())
        seen(*zombie, zombie->health, zombie->AIManager && zombie->AIManager->isDead);
    for (const Ref<ZombieHealth>& zombie : findObjectsOfType<ZombieHealth>())
        seen(*zombie, zombie->_health, zombie->isDead);
    std::erase_if(known_, [](const auto& entry) { return !entry.second.health; });
}

void installCombatReport() { Runtime::current().system<CombatReport>(); }

}  // namespace play
