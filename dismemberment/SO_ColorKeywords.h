#pragma once
// The names of the shader colour properties that a component's colour is written to.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/data_asset.h"

namespace Quillmarsh::Rendvane {

class SO_ColorKeywords : public engine::DataAsset {
    ENGINE_CLASS(SO_ColorKeywords, engine::DataAsset)
public:
    std::vector<std::string> colorKeywords;
    ENGINE_FIELDS(colorKeywords)

    // A new list of the shader property id of each name, in list order.
    std::vector<int32_t> ComponentColorKeywordIDs() const;
};

}  // namespace Quillmarsh::Rendvane
