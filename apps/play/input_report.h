#pragma once
// The scripted input as the run's log tells it: an input source that hands on what its source
// reports and logs each event ("Input: click 'Skip'", "Input: press Fire1", "Input: tap Pause",
// "Input: axis Vertical 1"), a press and a release of one control in the same frame as one tap.

#include <memory>

#include "engine/input/input_source.h"

namespace play {

class InputReport final : public engine::InputSource {
public:
    explicit InputReport(std::unique_ptr<engine::InputSource> source) : source_(std::move(source)) {}
    void poll(int frame, std::vector<engine::InputEvent>& out) override;

private:
    std::unique_ptr<engine::InputSource> source_;
};

}  // namespace play
