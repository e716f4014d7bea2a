// Placeholders of display texts filled by index.

#include "engine/core/text_format.h"

#include <gtest/gtest.h>

#include <string>

using engine::formatText;

namespace {

TEST(TextFormat, FillsPlaceholdersByIndexAndKeepsWhatIsNotOne) {
    struct Case {
        const char* pattern;
        std::string expected;
    };
    const Case cases[] = {
        {"<b>[E]</b> {0}", "<b>[E]</b> PICKUP"},
        {"{1}-{0}-{1}", "b-PICKUP-b"},
        {"{2} stays", "{2} stays"},          // no argument of that index
        {"{} {x} {0", "{} {x} {0"},          // not placeholders
        {"{{0}} and }}", "{0} and }"},       // doubled braces write one
        {"{0000000000}", "{0000000000}"},    // too many digits
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(formatText(c.pattern, {"PICKUP", "b"}), c.expected) << c.pattern;
}

}  // namespace
