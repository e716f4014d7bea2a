#pragma once
// Readable names of C++ types for messages: "engine::Ref<engine::Slider>" where the compiler's own
// name is "N6engine3RefINS_6SliderEEE".

#include <string>
#include <string_view>

namespace engine {

// The readable form of a name from std::type_info::name(); the name itself when it has none.
std::string readableTypeName(std::string_view compilerName);

}  // namespace engine
