/*
 * Paints marks into mask textures and gives the parts a decal material that reads them. Initialize
 * and Reset provide an empty body mask; a cut paints the body and then the parts, an explosion
 * only the parts, both through ExecuteModuleInternal. That method keeps one mask per parent in
 * renderTextures and gives the mesh its covering sub-mesh before painting. The painter material
 * and the command buffer are shared by these steps, so ApplyMaskToMesh sets them up anew in each
 * call.
 */
#include "dismemberment/submodules/SubModuleDecal.h"

#include "engine/mesh/mesh_filter.h"
#include "engine/render/graphics.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane {

using engine::Material;
using engine::Mesh;
using engine::Ref;
using engine::RenderTexture;
using engine::Shader::propertyToID;

namespace {

struct ShaderConstants {
    static inline const int centerID = propertyToID("_Center");
    static inline const int hardnessID = propertyToID("_Hardness");
    static inline const int strengthID = propertyToID("_Strength");
    static inline const int radiusID = propertyToID("_Radius");
    static inline const int blendOpID = propertyToID("_BlendOp");
    static constexpr const char* MaskTexture = "_MaskTexture";
    static constexpr const char* BaseMap = "_BaseMap";
};

// The mesh a renderer draws now: a command buffer can only reach its sub-meshes.
const Mesh* DrawnMesh(const engine::Renderer& renderer) {
    if (auto* skinned = dynamic_cast<const engine::SkinnedMeshRenderer*>(&renderer)) return skinned->sharedMesh.get();
    const Ref<engine::MeshFilter> filter = renderer.gameObject().getComponent<engine::MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

std::vector<Ref<Material>> MaterialsOf(engine::Renderer& renderer) {
    // Pieces hold the component's own instances already: reading them makes no further copies.
    return renderer.sharedMaterials();
}

}  // namespace

Ref<RenderTexture> SubModuleDecal::NewMask() {
    // A new texture, whose buffers start cleared (a pooled temporary would keep old marks).
    return Ref<RenderTexture>(&RenderTexture::make(TEXTURE_RESOLUTION, TEXTURE_RESOLUTION, 0));
}

void SubModuleDecal::Initialize() {
    command.clear();
    command.name = "UV Space Renderer";
    // Also makes the first body mask; until then ApplyMaskToMesh finds none and returns.
    Reset();
}

void SubModuleDecal::Reset() {
    ReleaseRenderTextures();
    centerMaskRenderTexture = NewMask();
    centerMeshApplied = false;
}

void SubModuleDecal::Destroyed() {
    ReleaseRenderTextures();
    command.release();
}

// Emptying renderTextures also makes ExecuteModuleInternal treat each parent as new, so the next
// execution builds a fresh mask. The material copies go together with the masks they read.
void SubModuleDecal::ReleaseRenderTextures() {
    engine::destroy(centerMaskRenderTexture);
    centerMaskRenderTexture.reset();
    for (auto& [parent, mask] : renderTextures) engine::destroy(mask);
    renderTextures.clear();
    for (const Ref<Material>& material : partMaterials_) engine::destroy(material);
    partMaterials_.clear();
}

// The indexes are gathered before the sub-mesh count is raised. Sub-meshes of 300 and 60 indexes
// give a third one of 360, the state TrianglesAlreadySet looks for.
void SubModuleDecal::CreateTriangleIndex(Mesh& mesh) {
    std::vector<int> all;
    const int count = mesh.subMeshCount();
    for (int i = 0; i < count; ++i) {
        const std::vector<int> triangles = mesh.getTriangles(i);
        all.insert(all.end(), triangles.begin(), triangles.end());
    }
    mesh.setSubMeshCount(count + 1);
    mesh.setTriangles(all, count);
}

// Compares index counts, not the triangles themselves: 300, 60 and 360 give true.
bool SubModuleDecal::TrianglesAlreadySet(const Mesh& mesh) {
    const int count = mesh.subMeshCount();
    if (count < 2) return false;
    int others = 0;
    for (int i = 0; i < count - 1; ++i) others += mesh.getIndexCount(i);
    return mesh.getIndexCount(count - 1) == others;
}

// With no centre or no painter the mask stays as it is. The buffer records no clear, so what the
// mask already holds is not wiped first, and only the first centre is painted, even if a part has
// several.
void SubModuleDecal::ApplyMaskToMesh(const Ref<engine::Renderer>& _renderer, const Ref<RenderTexture>& renderTexture,
                                     const Mesh& mesh, const std::vector<engine::Vector3>& cutCenters) {
    if (cutCenters.empty() || !uvTransformation || !_renderer || !renderTexture) return;
    Material& painter = *uvTransformation;
    painter.setFloat(ShaderConstants::hardnessID, HARDNESS);
    painter.setFloat(ShaderConstants::strengthID, strength);
    painter.setFloat(ShaderConstants::radiusID, radius);
    painter.setInt(ShaderConstants::blendOpID, 0);
    command.clear();
    command.setRenderTarget(renderTexture);
    const engine::Vector3 centre = cutCenters.front();
    painter.setVector(ShaderConstants::centerID, engine::Vector4(centre.x, centre.y, centre.z, 0));
    // Only the sub-meshes the renderer draws now.
    const Mesh* drawn = DrawnMesh(*_renderer);
    // With 3 sub-meshes in mesh and 2 in the drawn one, 0 and 1 are painted. A renderer without a
    // mesh gives 0 and paints nothing.
    const int subMeshes = std::min(mesh.subMeshCount(), drawn ? drawn->subMeshCount() : 0);
    for (int i = 0; i < subMeshes; ++i) command.drawRenderer(_renderer, uvTransformation, i);
    engine::Graphics::executeCommandBuffer(command);
}

void SubModuleDecal::ExecuteModuleCut(SubModuleClass& subModuleClass) {
    // Passed on as the one centre for the body and the parts, so the parts' own cutCenters are not
    // used in a cut.
    const std::vector<engine::Vector3> centres{subModuleClass.cutPosition};
    if (!subModuleClass.multiCut && subModuleClass.centerMesh) CreateTriangleIndex(*subModuleClass.centerMesh);
    if (!centerMeshApplied && !subModuleClass.subModuleObjectClasses.empty() && subModuleClass.centerMesh && _rendvane) {
        ApplyMaskToMesh(Ref<engine::Renderer>(_rendvane->smr), centerMaskRenderTexture, *subModuleClass.centerMesh,
                        centres);
        centerMeshApplied = true;
    }
    ExecuteModuleInternal(subModuleClass, centres);
}

// The empty list makes each part use its own cutCenters.
void SubModuleDecal::ExecuteModuleExplosion(SubModuleClass& subModuleClass) { ExecuteModuleInternal(subModuleClass, {}); }

void SubModuleDecal::ExecuteModuleInternal(SubModuleClass& subModuleClass,
                                           const std::vector<engine::Vector3>& cutCenters) {
    if (!_rendvane) return;
    Rendvane& owner = *_rendvane;
    const bool playing = engine::Application::isPlaying();
    if (owner.AddDecalMaterial() && owner.smr) {
        std::vector<Ref<Material>> materials = owner.smr->sharedMaterials();
        // The last material is the one for the covering sub-mesh. This runs before the return for
        // an empty part list, so the body gets its mask even then.
        if (!materials.empty() && materials.back())
            materials.back()->setTexture(ShaderConstants::MaskTexture, Ref<engine::Texture>(centerMaskRenderTexture));
    }
    auto& parts = subModuleClass.subModuleObjectClasses;
    if (parts.empty()) return;

    // An unknown parent gets an empty slot here, and the null reference marks it as new. A known
    // parent keeps its mask and gets no further material copy.
    Ref<RenderTexture>& mask = renderTextures[subModuleClass.parent];
    const bool newParent = !mask;
    if (newParent) mask = NewMask();

    std::vector<Ref<Material>> materials;
    if (parts.back().renderer) materials = MaterialsOf(*parts.back().renderer);
    if (newParent && owner.decalMaterial) {
        Material& instance = Material::createCopy(*owner.decalMaterial);
        partMaterials_.emplace_back(&instance);
        if (playing) instance.setTexture(ShaderConstants::MaskTexture, Ref<engine::Texture>(mask));
        else instance.setTexture(ShaderConstants::MaskTexture, instance.getTexture(ShaderConstants::BaseMap));
        const std::string& decalName = owner.decalMaterial->name();
        bool replaced = false;
        // Looks for the decal's name anywhere in the material's name, so a copy with a longer name
        // still matches. The first match is replaced in place; without one the copy goes last, in
        // line with the covering sub-mesh.
        for (Ref<Material>& material : materials) {
            if (material && material->name().find(decalName) != std::string::npos) {
                material = Ref<Material>(&instance);
                replaced = true;
                break;
            }
        }
        if (!replaced) materials.emplace_back(&instance);
    }

    // Tested before the loop, which can add a sub-mesh to this first part; the answer then holds
    // for all parts.
    const bool alreadySet = parts.front().mesh && TrianglesAlreadySet(*parts.front().mesh);
    for (SubModuleObjectClass& entry : parts) {
        if (!entry.renderer || !entry.mesh) continue;
        entry.renderer->setMaterials(materials);
        if (!subModuleClass.multiCut && !alreadySet) CreateTriangleIndex(*entry.mesh);
        const std::vector<engine::Vector3>& centres = cutCenters.empty() ? entry.cutCenters : cutCenters;
        // Outside a multi cut the part is painted into the body's mask too, so that mask can still
        // gain marks after centerMeshApplied is set.
        if (!subModuleClass.multiCut) ApplyMaskToMesh(entry.renderer, centerMaskRenderTexture, *entry.mesh, centres);
        ApplyMaskToMesh(entry.renderer, mask, *entry.mesh, centres);
    }
}

}  // namespace Quillmarsh::Rendvane
