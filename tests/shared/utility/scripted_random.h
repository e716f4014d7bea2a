#pragma once
// A random source for tests: value() hands out scripted values in order (0 once they run out) and
// counts the draws; float ranges go through value().

#include <deque>
#include <memory>
#include <vector>

#include "engine/math/random.h"

namespace shared_test {

class ScriptedRandom final : public engine::RandomSource {
public:
    struct Shared {
        std::deque<float> values;
        int draws = 0;
    };
    explicit ScriptedRandom(std::shared_ptr<Shared> s) : s_(std::move(s)) {}
    uint32_t nextU32() override { return 0; }
    float value() override {
        ++s_->draws;
        if (s_->values.empty()) return 0.0f;
        const float v = s_->values.front();
        s_->values.pop_front();
        return v;
    }

private:
    std::shared_ptr<Shared> s_;
};

// Installs a scripted source for its lifetime.
class ForcedDraws {
public:
    explicit ForcedDraws(std::vector<float> values = {})
        : state_(std::make_shared<ScriptedRandom::Shared>()), scope_(std::make_unique<ScriptedRandom>(state_)) {
        for (float v : values) state_->values.push_back(v);
    }
    void push(float v) { state_->values.push_back(v); }
    int draws() const { return state_->draws; }

private:
    std::shared_ptr<ScriptedRandom::Shared> state_;
    engine::ScopedRandomSource scope_;
};

}  // namespace shared_test
