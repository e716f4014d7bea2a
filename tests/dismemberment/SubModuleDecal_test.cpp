// The decal sub-module: masks painted in texture space near the cut, the extra whole-mesh sub-mesh,
// the decal slot of the pieces, the body painted once per life, and the masks freed at the reset.

#include <gtest/gtest.h>

#include "dismemberment/submodules/SubModuleDecal.h"
#include "engine/core/assets.h"
#include "engine/render/shader.h"
#include "tests/dismemberment/submodule_support.h"

using namespace dismemberment_testing;
using engine::Material;
using engine::Mesh;
using engine::RenderTexture;

namespace {

class DecalTest : public SubModuleTest {
protected:
    DecalTest() : decal(addSubModule<SubModuleDecal>(r(), r().cutModules)) {
        decal.uvTransformation.reset(&Material::create("Hidden/TextureSpacePaint", "Painter"));
        wake();
    }
    static uint8_t texel(RenderTexture& mask, float u, float v) {
        const int size = SubModuleDecal::TEXTURE_RESOLUTION;
        return mask.colorBuffer()[size_t(int(v * size)) * size + size_t(int(u * size))].r;
    }
    // A cut record: the body's new mesh on the character's renderer, a part root with one cube piece.
    SubModuleClass cutRecord(Vector3 cubeAt) {
        SubModuleClass record;
        Mesh& body = Mesh::create("body");
        body.copyFrom(*c.smr->sharedMesh);
        c.smr->sharedMesh.reset(&body);
        record.centerMesh.reset(&body);
        record.parent.reset(&GameObject::create("root"));
        record.subModuleObjectClasses = {part(cubeAt)};
        record.subModuleObjectClasses[0].renderer->setMaterials(r().GetInstancedMaterialsStatic());
        record.cutPosition = cubeAt + Vector3(0, 0.5f, 0);  // the centre of the cube's top face
        return record;
    }
    SubModuleDecal& decal;
};

TEST_F(DecalTest, TheLastSubMeshHoldsEveryTriangleOnce) {
    Mesh& mesh = Mesh::create("m");
    mesh.copyFrom(*engine::primitiveMesh(engine::PrimitiveType::Cube));
    EXPECT_FALSE(SubModuleDecal::TrianglesAlreadySet(mesh));
    SubModuleDecal::CreateTriangleIndex(mesh);
    ASSERT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.getTriangles(1), mesh.getTriangles(0));
    EXPECT_TRUE(SubModuleDecal::TrianglesAlreadySet(mesh));

    std::vector<int> a(120), b(180), all(300);
    for (int i = 0; i < 300; ++i) all[size_t(i)] = i % 24;
    std::copy(all.begin(), all.begin() + 120, a.begin());
    std::copy(all.begin() + 120, all.end(), b.begin());
    mesh.setSubMeshCount(3);
    mesh.setTriangles(a, 0);
    mesh.setTriangles(b, 1);
    mesh.setTriangles(all, 2);
    EXPECT_TRUE(SubModuleDecal::TrianglesAlreadySet(mesh));
}

TEST_F(DecalTest, ACutPaintsTheTexelsNearItIntoTheBodyAndPartMasksAndLeavesFarOnesAlone) {
    SubModuleClass record = cutRecord({10, 1, 0});
    const int bodySubMeshes = record.centerMesh->subMeshCount();
    decal.ExecuteModuleCut(record);
    EXPECT_TRUE(decal.centerMeshApplied);
    EXPECT_EQ(record.centerMesh->subMeshCount(), bodySubMeshes + 1);

    // The piece: its whole-mesh sub-mesh, the decal layer last, and both masks marked at the top
    // face's centre (uv 0.5, 0.5) but not near its corner.
    SubModuleObjectClass& piece = record.subModuleObjectClasses[0];
    EXPECT_EQ(piece.mesh->subMeshCount(), 2);
    const auto materials = piece.renderer->sharedMaterials();
    ASSERT_FALSE(materials.empty());
    EXPECT_EQ(materials.back()->shaderName(), r().decalMaterial->shaderName());
    ASSERT_EQ(decal.renderTextures.size(), 1u);
    RenderTexture& partMask = *decal.renderTextures.begin()->second;
    EXPECT_EQ(partMask.width(), 2048);
    EXPECT_EQ(materials.back()->getTexture("_MaskTexture").get(), &partMask);
    EXPECT_GT(texel(partMask, 0.5f, 0.5f), 0);
    EXPECT_EQ(texel(partMask, 0.05f, 0.05f), 0);
    EXPECT_GT(texel(*decal.centerMaskRenderTexture, 0.5f, 0.5f), 0);

    // The body's decal layer reads the body mask.
    EXPECT_TRUE(r().decalMaterialAdded);
    EXPECT_EQ(c.smr->sharedMaterials().back()->getTexture("_MaskTexture").get(), decal.centerMaskRenderTexture.get());
}

TEST_F(DecalTest, APartRootsFurtherCutPaintsOnlyItsRootsMaskAndReplacesTheDecalSlot) {
    SubModuleClass first = cutRecord({10, 1, 0});
    decal.ExecuteModuleCut(first);
    const size_t slots = first.subModuleObjectClasses[0].renderer->sharedMaterials().size();

    // The same piece cut again on its root: the decal instance matched by name is replaced.
    SubModuleClass again;
    again.multiCut = true;
    again.parent.reset(&GameObject::create("root - Cut"));
    again.cutPosition = {10, 0.5f, 0};  // the bottom face's centre
    again.subModuleObjectClasses = {first.subModuleObjectClasses[0]};
    RenderTexture& bodyMask = *decal.centerMaskRenderTexture;
    const uint8_t bodyBefore = texel(bodyMask, 0.5f, 0.5f);
    decal.ExecuteModuleCut(again);
    const auto& piece = again.subModuleObjectClasses[0];
    EXPECT_EQ(piece.mesh->subMeshCount(), 2);
    EXPECT_EQ(piece.renderer->sharedMaterials().size(), slots);
    ASSERT_EQ(decal.renderTextures.size(), 2u);
    RenderTexture& rootMask = *decal.renderTextures.at(again.parent);
    EXPECT_EQ(piece.renderer->sharedMaterials().back()->getTexture("_MaskTexture").get(), &rootMask);
    EXPECT_GT(texel(rootMask, 0.5f, 0.5f), 0);
    EXPECT_EQ(texel(bodyMask, 0.5f, 0.5f), bodyBefore);
}

// The character's reset, and the cut module's reset of its sub-modules.
TEST_F(DecalTest, ResetsFreeEveryMaskAndMaterialInstance) {
    auto reset = [&] {
        r().ResetCharacter();
        decal.Reset();
    };
    SubModuleClass warmUp = cutRecord({10, 1, 0});
    decal.ExecuteModuleCut(warmUp);
    engine::destroy(warmUp.centerMesh);
    engine::destroy(warmUp.subModuleObjectClasses[0].mesh);
    reset();
    frames(1);
    const size_t assetsBefore = engine::AssetStore::count();
    for (int i = 0; i < 3; ++i) {
        SubModuleClass record = cutRecord({10, 1, 0});
        decal.ExecuteModuleCut(record);
        SubModuleClass explosion;
        explosion.parent = c.root;
        explosion.subModuleObjectClasses = {part({14, 1, 0})};
        decal.ExecuteModuleExplosion(explosion);
        engine::destroy(record.centerMesh);
        engine::destroy(record.subModuleObjectClasses[0].mesh);
        engine::destroy(explosion.subModuleObjectClasses[0].mesh);
        engine::destroy(record.parent);
        reset();
        frames(1);
    }
    EXPECT_EQ(engine::AssetStore::count(), assetsBefore);
    EXPECT_FALSE(decal.centerMeshApplied);
    EXPECT_TRUE(decal.renderTextures.empty());
}

}  // namespace
