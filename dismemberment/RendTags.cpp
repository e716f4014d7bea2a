/*
 * Looks a tag up in the part's characterTags by linear search; an empty list gives false.
 */
#include "dismemberment/RendTags.h"

#include <algorithm>

namespace Quillmarsh::Rendvane {

bool RendTags::CharacterTagExists(std::string_view tagName) const {
    return std::find(characterTags.begin(), characterTags.end(), tagName) != characterTags.end();
}

}  // namespace Quillmarsh::Rendvane
