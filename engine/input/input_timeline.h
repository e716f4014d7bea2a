#pragma once
// A scripted input timeline: what happens at which frame. It drives tests and the headless program
// (play --input FILE). The file format is described at the top of input_timeline.cpp.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_source.h"

namespace engine {

class InputTimeline : public InputSource {
public:
    // Reads a timeline file; null (with an error in the log) when it cannot be read or is not a
    // timeline. Bad entries inside a readable file are skipped with a warning each.
    static std::unique_ptr<InputTimeline> load(const std::string& path);
    // The same from text; `source` names it in messages.
    static std::unique_ptr<InputTimeline> parse(std::string_view text, const std::string& source);

    // Adds an event for `frame` ([Limit: >= 1]); events of one frame apply in the order added. An
    // event for a frame that was already polled applies in the next polled frame.
    void add(int frame, InputEvent event);
    size_t eventCount() const { return entries_.size(); }
    // The last frame that has an event (0 for an empty timeline).
    int lastFrame() const { return entries_.empty() ? 0 : entries_.back().frame; }

    // Hands out every event of a frame up to `frame` that was not handed out before, so a timeline
    // installed late still delivers its earlier events, in order, in its first frame.
    void poll(int frame, std::vector<InputEvent>& out) override;

private:
    struct Entry {
        int frame;
        InputEvent event;
    };
    std::vector<Entry> entries_;  // sorted by frame, stable
    size_t next_ = 0;
    int polledFrame_ = 0;
};

}  // namespace engine
