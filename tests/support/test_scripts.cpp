/*
 * Keeps the callback log in a function-local static, built on first use.
 */
#include "tests/support/test_scripts.h"

namespace testing_support {
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}
}  // namespace testing_support
