#pragma once
// A view of a JSON value for the data loaders of the facilities (nlohmann-json underneath).

#include <nlohmann/json.hpp>

namespace engine {

class JsonValue {
public:
    explicit JsonValue(const nlohmann::json& j) : j_(&j) {}
    const nlohmann::json& json() const { return *j_; }

private:
    const nlohmann::json* j_;
};

}  // namespace engine
