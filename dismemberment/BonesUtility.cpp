/*
 * Answers questions about a character's transform hierarchy: which listed bones lie above or below
 * a given one, what hangs on a bone without being part of the skeleton, and which records belong
 * to a set of bones. Transforms are matched by identity, stored cut data by object name. Nothing
 * is kept between calls, but the record look-ups return pointers into the caller's vector, which
 * become invalid when that vector reallocates.
 */
#include "dismemberment/BonesUtility.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace Quillmarsh::Rendvane {

using engine::Ref;
using engine::Transform;
using Bones = std::vector<Ref<Transform>>;

namespace {

bool contains(const Bones& bones, const Transform& t) {
    return std::any_of(bones.begin(), bones.end(), [&](const Ref<Transform>& b) { return b.get() == &t; });
}

bool subtreeHoldsBone(const TransformSet& smrBones, const Transform& t) {
    if (smrBones.contains(t)) return true;
    return std::any_of(t.children().begin(), t.children().end(),
                       [&](const Transform* c) { return subtreeHoldsBone(smrBones, *c); });
}

// A child with a skinned bone anywhere in its subtree is walked through and never listed itself. A
// bone-free child is listed as a whole, without its descendants, if all children are wanted or it
// has a renderer; otherwise the search goes on below it. For a bone-free holder without a renderer
// above a rendered blade, All yields the holder and the renderer mode yields the blade.
void walkChildren(const TransformSet& smrBones, const Transform& bone, Enums::Children childrenEnum, Bones& out) {
    for (Transform* child : bone.children()) {
        if (subtreeHoldsBone(smrBones, *child)) walkChildren(smrBones, *child, childrenEnum, out);
        else if (childrenEnum == Enums::Children::All || child->getComponent<engine::Renderer>()) out.emplace_back(child);
        else walkChildren(smrBones, *child, childrenEnum, out);
    }
}

}  // namespace

Bones BonesUtility::GetChildren(const TransformSet& smrBones, const Transform* bone, Enums::Children childrenEnum) {
    Bones out;
    if (bone && childrenEnum != Enums::Children::None) walkChildren(smrBones, *bone, childrenEnum, out);
    return out;
}

// The order comes from the search through the whole hierarchy, and the input serves just as a
// filter: duplicates collapse, and bones under another root drop out. The root is taken from the
// first entry, so a null there gives an empty result.
Bones BonesUtility::GetOrderedBones(const Bones& bones) {
    Bones out;
    if (bones.empty() || !bones.front()) return out;
    Transform& root = bones.front()->root();
    for (const Ref<Transform>& t : root.getComponentsInChildren<Transform>())
        if (t && contains(bones, *t)) out.push_back(t);
    return out;
}

Bones BonesUtility::GetAllChildBones(const Transform& parentBone, const Bones& bones) {
    Bones result;
    CollectChildBonesRecursive(result, parentBone, bones);
    return result;
}

// Depth first, a parent before its descendants. The recursion also goes below children that are
// not listed, so a gap in the selection does not hide the bones beneath it.
void BonesUtility::CollectChildBonesRecursive(Bones& result, const Transform& parent, const Bones& bones) {
    for (Transform* child : parent.children()) {
        if (contains(bones, *child) && !contains(result, *child)) result.emplace_back(child);
        CollectChildBonesRecursive(result, *child, bones);
    }
}

// Results follow the hierarchy order of the child bones, whereas GetFirstChildBoneClasses keeps
// the order of the records.
std::vector<BonesClass*> BonesUtility::GetAllChildBoneClasses(const Transform& parentBone, const Bones& bones,
                                                              std::vector<BonesClass>& bonesClasses) {
    std::vector<BonesClass*> out;
    for (const Ref<Transform>& child : GetAllChildBones(parentBone, bones))
        for (BonesClass& record : bonesClasses)
            if (record.bone == child) out.push_back(&record);
    return out;
}

std::vector<BonesClass*> BonesUtility::GetFirstChildBoneClasses(const Bones& bones,
                                                                std::vector<BonesClass>& bonesClasses) {
    std::vector<BonesClass*> out;
    for (BonesClass& record : bonesClasses)
        if (record.bone && contains(bones, *record.bone)) out.push_back(&record);
    return out;
}

// A storage record holds no transform reference, just a name, so two bones sharing a name would
// both select the same record.
std::vector<BonesStorageClass*> BonesUtility::GetFirstChildBoneStorageClasses(
    const Bones& bones, std::vector<BonesStorageClass>& bonesClasses) {
    std::vector<BonesStorageClass*> out;
    for (BonesStorageClass& record : bonesClasses)
        if (std::any_of(bones.begin(), bones.end(),
                        [&](const Ref<Transform>& b) { return b && b->name() == record.boneName; }))
            out.push_back(&record);
    return out;
}

Bones BonesUtility::GetDirectChildBones(const Transform& parentBone, const engine::SkinnedMeshRenderer& smr) {
    Bones out;
    for (Transform* child : parentBone.children())
        if (contains(smr.bones, *child)) out.emplace_back(child);
    return out;
}

// The search starts at the parent, so the bone itself is never the answer; null means that no
// ancestor is listed.
Transform* BonesUtility::GetFirstParentBone(const Transform& bone, const Bones& bones) {
    for (Transform* p = bone.parent(); p; p = p->parent())
        if (contains(bones, *p)) return p;
    return nullptr;
}

// Keeps the bones that have no other listed bone between them and parentBone. With thigh, shin and
// foot listed below a pelvis, just the thigh remains, since the climb from the foot meets the shin
// first.
Bones BonesUtility::GetDirectBoneChildrenSel(const Transform& parentBone, const Bones& boneChildren) {
    Bones out;
    for (const Ref<Transform>& bone : boneChildren)
        if (bone && !contains(out, *bone) && IsDirectChild(parentBone, boneChildren, *bone, 0)) out.push_back(bone);
    return out;
}

bool BonesUtility::IsDirectChild(const Transform& parentBone, const Bones& boneChildren, const Transform& child,
                                 int depth) {
    const Transform* t = &child;
    // From depth 0 the climb covers at most nine ancestors, so a bone ten levels below parentBone
    // is not found.
    for (int step = depth; step < 9; ++step) {
        t = t->parent();
        // This test comes before the comparison with parentBone, so boneChildren must not contain
        // parentBone itself, or no bone would count as direct.
        if (!t || contains(boneChildren, *t)) return false;
        if (t == &parentBone) return true;
    }
    return false;
}

// Needs firstChildren to be filled beforehand; an empty list gives false.
bool BonesUtility::DetermineCentralBone(const BonesClass& bonesClass) { return bonesClass.firstChildren.size() > 1; }

}  // namespace Quillmarsh::Rendvane
