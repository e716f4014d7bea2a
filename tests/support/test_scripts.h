/*
 * Supplies script, record and enum types for tests to attach, load and inspect. Recorder turns
 * engine callbacks into lines of the log behind events(); all recorders share it, so the order of
 * callbacks across objects can be read from it. FieldHolder gathers fields of many kinds, from
 * plain values to references, records and owned modules, drawing on Helper, Step, Mode and Module
 * for their types.
 */
#pragma once
// Small scripts that tests load from data files or build in code.

#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/runtime/script_behaviour.h"

namespace testing_support {

// Every callback appends "<object>.<callback>" here.
std::vector<std::string>& events();

class Recorder : public engine::ScriptBehaviour {
    ENGINE_CLASS(Recorder, engine::ScriptBehaviour)
public:
    // When false, the update callbacks and onGUI stay out of the log; awake, enable, start,
    // disable and destroy are still noted.
    bool recordUpdates = true;
    ENGINE_FIELDS(recordUpdates)

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override {
        if (recordUpdates) note("update");
    }
    void fixedUpdate() override {
        if (recordUpdates) note("fixedUpdate");
    }
    void lateUpdate() override {
        if (recordUpdates) note("lateUpdate");
    }
    void onGUI() override {
        if (recordUpdates) note("onGUI");
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

public:
    void note(const std::string& what) { events().push_back(name() + "." + what); }
};

class Helper : public engine::ScriptBehaviour {
    ENGINE_CLASS(Helper, engine::ScriptBehaviour)
public:
    int pings = 0;
    // Set by PingWith alone; Ping leaves the earlier value. Unlike pings, it is not listed in
    // ENGINE_FIELDS.
    int lastArg = 0;
    void Ping() { ++pings; }
    void PingWith(int v) {
        ++pings;
        lastArg = v;
    }
    ENGINE_FIELDS(pings)
    ENGINE_METHODS(Ping, PingWith)
};

enum class Mode { First, Second, Third };
}  // namespace testing_support
// Stands between two openings of the namespace, so it names Mode in full. A new enumerator has to
// be added here too.
ENGINE_ENUM_NAMES(testing_support::Mode, First, Second, Third)
namespace testing_support {

struct Step {
    std::string name;
    float weight = 0;
};
ENGINE_RECORD_FIELDS(Step, name, weight)

class Module : public engine::Record {
    ENGINE_CLASS(Module, engine::Record)
public:
    virtual int loudness() const = 0;
};
class LoudModule : public Module {
    ENGINE_CLASS(LoudModule, Module)
public:
    int volume = 10;
    int loudness() const override { return volume; }
    ENGINE_FIELDS(volume)
};
class QuietModule : public Module {
    ENGINE_CLASS(QuietModule, Module)
public:
    int loudness() const override { return 0; }
};

class FieldHolder : public engine::ScriptBehaviour {
    ENGINE_CLASS(FieldHolder, engine::ScriptBehaviour)
public:
    float speed = 1;
    int count = 0;
    std::string label;
    Mode mode = Mode::First;
    engine::Vector3 direction;
    engine::Color tint;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<Helper> helper;
    engine::Ref<engine::GameObject> outside;
    std::vector<engine::Ref<engine::GameObject>> targets;
    Step step;
    std::vector<Step> steps;
    // Held by pointer because Module is abstract; owned here, and null until a concrete module is
    // set.
    std::unique_ptr<Module> module;
    std::vector<std::unique_ptr<Module>> modules;
    engine::EventList onFire;
    ENGINE_FIELDS(speed, count, label, mode, direction, tint, target, targetTransform, helper, outside, targets, step,
                  steps, module, modules, onFire)
};

}  // namespace testing_support
