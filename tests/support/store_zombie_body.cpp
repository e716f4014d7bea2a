// Writes the main zombie's body assets (mesh, cut data, template) from the test character:
//   store_zombie_body <asset folder>
#include <cstdio>

#include "engine/runtime/runtime.h"
#include "tests/support/zombie_body.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <asset folder>\n", argv[0]);
        return 2;
    }
    engine::Runtime runtime;
    return testing_support::writeZombieBodyFiles(argv[1]) ? 0 : 1;
}
