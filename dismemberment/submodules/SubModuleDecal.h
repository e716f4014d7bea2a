#pragma once
// The decal sub-module ("Decal"): marks the surface around a cut, or on blown-off chunks, with a
// decal layer. It paints a grey-scale mask in the mesh's texture space with a command buffer and
// the painter material `uvTransformation` (one mask for the remaining body, one per execution parent)
// and draws the component's decal material, which reads the mask, over the whole mesh as an extra
// last sub-mesh.
//
// Masks are 2048 x 2048 render textures made cleared; the reset and the destruction destroy them
// together with the decal material instances made per parent.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/mesh/mesh.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "dismemberment/submodules/SubModuleBase.h"

namespace Quillmarsh::Rendvane {

class SubModuleDecal : public SubModuleBase {
    ENGINE_CLASS(SubModuleDecal, SubModuleBase)
public:
    static constexpr int32_t TEXTURE_RESOLUTION = 2048;
    static constexpr float HARDNESS = 1.0f;

    // The painter's "_Radius" and "_Strength".
    float radius = 0.25f;
    float strength = 0.75f;
    // The painter: draws a mesh into a mask around "_Center".
    engine::Ref<engine::Material> uvTransformation;
    // Kept with the settings only.
    engine::Ref<engine::Material> centerMaterial;
    ENGINE_FIELDS(radius, strength, uvTransformation, centerMaterial)

    // ---- run time ---------------------------------------------------------------------------------
    engine::CommandBuffer command;
    // The remaining body's mask.
    engine::Ref<engine::RenderTexture> centerMaskRenderTexture;
    // One mask per execution parent (a part root, or the character for its explosion).
    std::unordered_map<engine::Ref<engine::GameObject>, engine::Ref<engine::RenderTexture>> renderTextures;
    // The body was painted since the last reset.
    bool centerMeshApplied = false;

    std::string ModuleName() const override { return "Decal"; }
    std::string ModuleInfo() const override { return "Projects custom decals on renderers."; }
    int32_t imageIndex() const override { return 0; }
    bool CompatibleRagdoll() const override { return false; }

    // Names the command buffer "UV Space Renderer", then resets.
    void Initialize() override;
    // Paints around the cut position: the body (once per life) and the pieces.
    void ExecuteModuleCut(SubModuleClass& subModuleClass) override;
    // Paints each piece around its own first cap centre.
    void ExecuteModuleExplosion(SubModuleClass& subModuleClass) override;
    void ExecuteModuleRagdoll(std::vector<engine::Ref<RendBone>>&) override {}
    // Drops every mask and material instance; a new body mask.
    void Reset() override;
    void Destroyed() override;

    // One more sub-mesh holding every triangle of the mesh, so the last material covers it all.
    static void CreateTriangleIndex(engine::Mesh& mesh);
    // At least two sub-meshes, and the last holds as many indexes as all the others together.
    static bool TrianglesAlreadySet(const engine::Mesh& mesh);

private:
    void ExecuteModuleInternal(SubModuleClass& subModuleClass, const std::vector<engine::Vector3>& cutCenters);
    void ApplyMaskToMesh(const engine::Ref<engine::Renderer>& _renderer,
                         const engine::Ref<engine::RenderTexture>& renderTexture, const engine::Mesh& mesh,
                         const std::vector<engine::Vector3>& cutCenters);
    void ReleaseRenderTextures();
    static engine::Ref<engine::RenderTexture> NewMask();

    // The decal material instances made per parent, destroyed with the masks.
    std::vector<engine::Ref<engine::Material>> partMaterials_;
};

}  // namespace Quillmarsh::Rendvane
