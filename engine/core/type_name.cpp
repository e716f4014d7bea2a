/*
 * Demangles a type name through the C++ ABI library, returning the input unchanged on failure.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string readableTypeName(std::string_view compilerName) {
    const std::string name(compilerName);
    int status = 0;
    // The result is allocated with malloc, so std::free must release it.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : name;
}

}  // namespace engine
