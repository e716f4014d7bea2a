#pragma once
// Composite formatting of display texts: "{0}", "{1}", ... in a pattern stand for the arguments of
// that index.
//
//   formatText("<b>[E]</b> {0}", {"PICKUP Medkit"})   // "<b>[E]</b> PICKUP Medkit"
//
// "{{" and "}}" write a single brace. A placeholder whose index has no argument, and any other brace,
// is kept as it stands.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

std::string formatText(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace engine
