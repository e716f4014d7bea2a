/*
 * Turns the stored property names into shader ids, one per name, so a repeated name yields a
 * repeated id.
 */
#include "dismemberment/SO_ColorKeywords.h"

#include "engine/render/shader.h"

namespace Quillmarsh::Rendvane {

std::vector<int32_t> SO_ColorKeywords::ComponentColorKeywordIDs() const {
    std::vector<int32_t> ids;
    ids.reserve(colorKeywords.size());
    for (const std::string& name : colorKeywords) ids.push_back(engine::Shader::propertyToID(name));
    return ids;
}

}  // namespace Quillmarsh::Rendvane
