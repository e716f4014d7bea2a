#pragma once
// A small host of trigger modules for the tests (the game has none): it hands its life events to its
// modules with its execute or stop callback, tells them when it starts, stops, pauses and resumes,
// and notes every execute and stop with the frame it happened in.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/script_behaviour.h"
#include "shared/tools/QMDelayClassBase.h"
#include "shared/tools/QMExecuteClassBase.h"
#include "shared/tools/QMIHeader.h"
#include "shared/tools/QMStopClassBase.h"

namespace shared_test {

class TriggerTestHost : public engine::ScriptBehaviour, public Quillmarsh::Shared::Tools::QMInspector::QMIHeader {
    ENGINE_CLASS(TriggerTestHost, engine::ScriptBehaviour)
public:
    using Start = Quillmarsh::Shared::Tools::QMInspector::QMExecuteClassBase;
    using Stop_ = Quillmarsh::Shared::Tools::QMInspector::QMStopClassBase;
    using DelayModule = Quillmarsh::Shared::Tools::QMInspector::QMDelayClassBase;

    std::vector<std::unique_ptr<Start>> startModules;
    std::vector<std::unique_ptr<Stop_>> stopModules;
    std::vector<std::unique_ptr<DelayModule>> delayModules;
    std::vector<std::string> calls;

    // A host on a new object that stays inactive until the test has added its modules, so that they
    // see the host's enabling.
    static TriggerTestHost& createInactive(const char* name) {
        engine::GameObject& o = engine::GameObject::create(name);
        o.setActive(false);
        return o.addComponent<TriggerTestHost>();
    }

    const Start::Action execute = [this] { Execute(); };
    const Start::Action stop = [this] { Stop(); };

    template <class M>
    M& addStart() {
        return add<M>(startModules);
    }
    template <class M>
    M& addStop() {
        return add<M>(stopModules);
    }
    template <class M>
    M& addDelay() {
        return add<M>(delayModules);
    }

    // The pre-start of the delay modules: when the host would wait before it starts.
    void PreStart() {
        for (auto& m : delayModules) m->ExecutionPreStart(*this, *this, execute);
    }

    void Execute() override {
        note("execute");
        executing_ = true;
        each([this](auto& m, const Start::Action& cb) { m.ExecutionStart(*this, cb); });
        for (auto& m : delayModules) m->ExecutionStart(*this, *this);
    }
    void Stop() override {
        note("stop");
        executing_ = false;
        each([this](auto& m, const Start::Action& cb) { m.ExecutionStop(*this, cb); });
        for (auto& m : delayModules) m->ExecutionStop(*this, *this);
    }
    void Pause() override {
        paused_ = true;
        each([this](auto& m, const Start::Action& cb) { m.ExecutionPause(*this, cb); });
        for (auto& m : delayModules) m->ExecutionPause(*this, *this);
    }
    void Resume() override {
        paused_ = false;
        each([this](auto& m, const Start::Action& cb) { m.ExecutionResume(*this, cb); });
        for (auto& m : delayModules) m->ExecutionResume(*this, *this);
    }
    void ReInitialize() override {}
    bool IsExecuting() override { return executing_; }
    bool IsPaused() override { return paused_; }

    // Each start module with the execute callback, then each stop module with the stop callback.
    template <class Fn>
    void each(Fn fn) {
        for (auto& m : startModules) fn(*m, execute);
        for (auto& m : stopModules) fn(*m, stop);
    }

protected:
    void start() override {
        each([this](auto& m, const Start::Action& cb) { m.ComponentStart(*this, cb); });
    }
    void onEnable() override {
        each([this](auto& m, const Start::Action& cb) { m.ComponentOnEnable(*this, cb); });
    }

private:
    template <class M, class List>
    M& add(List& list) {
        auto module = std::make_unique<M>();
        M& m = *module;
        list.push_back(std::move(module));
        return m;
    }
    void note(const char* what) {
        calls.push_back(std::string(what) + "@" + std::to_string(engine::Time::frameCount()));
    }
    bool executing_ = false;
    bool paused_ = false;
};

}  // namespace shared_test
