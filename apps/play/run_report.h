#pragma once
// The headless program's report of the run beside the fight: each scene as it opens (its name and
// build index, before its objects wake) and each save file written (its name and size). The game's
// scripts know nothing of it.

#include "engine/runtime/runtime.h"

namespace play {

class RunReport final : public engine::System {
public:
    RunReport();
    ~RunReport() override;
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    void sceneOpening(int sceneHandle) override;

private:
    int writeListener_ = 0;
};

// Creates the report for the current runtime; call before the first scene opens.
void installRunReport();

}  // namespace play
