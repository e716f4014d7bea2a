#pragma once
// The tags of a created part: the character's tags and the tag of the bone the part came from. It
// survives the part's return to the pool.

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/script_behaviour.h"
#include "dismemberment/BoneTag.h"

namespace Quillmarsh::Rendvane {

class RendTags : public engine::ScriptBehaviour {
    ENGINE_CLASS(RendTags, engine::ScriptBehaviour)
public:
    // A copy of the character's rendTags, taken when the part was made.
    std::vector<std::string> characterTags;
    BoneTag boneTag = BoneTag::All;
    ENGINE_FIELDS(characterTags, boneTag)

    void SetCharacterTags(std::vector<std::string> inputCharacterTags) { characterTags = std::move(inputCharacterTags); }
    void SetBoneTag(BoneTag inputBoneTag) { boneTag = inputBoneTag; }
    // Exact text comparison.
    bool CharacterTagExists(std::string_view tagName) const;
    const std::vector<std::string>& GetCharacterTags() const { return characterTags; }
    // Exact: `All` matches only `All`.
    bool BoneTagExists(BoneTag tag) const { return tag == boneTag; }
    BoneTag GetBoneTag() const { return boneTag; }
};

}  // namespace Quillmarsh::Rendvane
