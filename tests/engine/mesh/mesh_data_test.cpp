// Mesh data files: a mesh written and loaded back is the same mesh; data the mesh's setters refuse,
// and malformed files, give no mesh and say why.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/assets.h"
#include "engine/mesh/mesh_data.h"
#include "engine/scene/asset_database.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

// The mesh fills several streams, two sub-meshes and a skin. Values such as 1/3, 0.1 and the
// rotated bind pose have no exact short decimal form, so writing too few digits would change them.
// The vertices come first because triangles and the other streams are checked against their
// number.
Mesh& skinnedQuadPair() {
    Mesh& m = Mesh::create("Pair");
    m.setVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.1f, 0.2f, 1.0f / 3.0f}});
    m.setNormals(std::vector<Vector3>(5, Vector3(0, 0, -1)));
    m.setTangents(std::vector<Vector4>(5, Vector4(1, 0, 0, -1)));
    m.setColors(std::vector<Color>(5, Color(0.25f, 0.5f, 0.75f, 1)));
    m.setUVs(0, std::span<const Vector2>(std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.3f, 0.7f}}));
    // The sub-meshes must exist before triangles are assigned to them, or index 1 below would be
    // refused.
    m.setSubMeshCount(2);
    m.setTriangles(std::vector<int>{0, 2, 1}, 0);
    m.setTriangles(std::vector<int>{0, 3, 2, 2, 4, 3}, 1);
    // The four weights come first, then the four bone indexes: bone 1 has 0.75 and bone 2 has
    // 0.25. Both indexes lie within the three bind poses set next.
    m.setBoneWeights(std::vector<BoneWeight>(5, BoneWeight{0.75f, 0.25f, 0, 0, 1, 2, 0, 0}));
    m.setBindposes(std::vector<Matrix4x4>{Matrix4x4::identity(), Matrix4x4::translate({0, -1, 0}),
                                          Matrix4x4::TRS({1, 2, 3}, Quaternion::euler(10, 20, 30), {1, 1, 1})});
    return m;
}

class MeshDataTest : public testing_support::EngineTest {
protected:
    // The process id keeps parallel test processes apart, and the folder becomes the asset root.
    // That is why the tests load by bare file name but save with the full path.
    MeshDataTest() {
        dir = std::filesystem::temp_directory_path() / ("mesh-data-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        AssetDatabase::setRoot(dir.string());
    }
    ~MeshDataTest() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    void write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(MeshDataTest, AWrittenMeshLoadsBackTheSame) {
    // Both index widths are written, since the format must survive even when the indexes, at most
    // 4 here, would fit the smaller one.
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "32-bit" : "16-bit");
        Mesh& source = skinnedQuadPair();
        if (wide) source.setIndexFormat(IndexFormat::UInt32);
        const std::string file = wide ? "wide.json" : "narrow.json";
        ASSERT_TRUE(MeshData::save(source, (dir / file).string()));
        // With the cache empty, the load has to read the file that was just written.
        AssetDatabase::clearCache();
        const Ref<Mesh> loaded = AssetDatabase::load<Mesh>(file);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->name(), "Pair");
        EXPECT_EQ(loaded->indexFormat(), source.indexFormat());
        EXPECT_EQ(loaded->vertices(), source.vertices());
        EXPECT_EQ(loaded->normals(), source.normals());
        EXPECT_EQ(loaded->tangents(), source.tangents());
        EXPECT_EQ(loaded->colors().size(), 5u);
        EXPECT_EQ(loaded->uv(0), source.uv(0));
        ASSERT_EQ(loaded->subMeshCount(), 2);
        EXPECT_EQ(loaded->getTriangles(0), source.getTriangles(0));
        EXPECT_EQ(loaded->getTriangles(1), source.getTriangles(1));
        EXPECT_EQ(loaded->boneWeights(), source.boneWeights());
        ASSERT_EQ(loaded->bindposes().size(), 3u);
        // Matrix elements are compared as plain floats, so every bind pose element must come back
        // exactly, unlike the vertices, whose comparison allows a small tolerance.
        for (size_t i = 0; i < 3; ++i)
            for (int k = 0; k < 16; ++k) EXPECT_EQ(loaded->bindposes()[i].m[k], source.bindposes()[i].m[k]);
        EXPECT_VEC3_NEAR(loaded->bounds().center, source.bounds().center, 0.0f);
        // The written text is compared as a whole, which also covers what the checks above compare
        // loosely or by count only, such as the colours.
        EXPECT_EQ(MeshData::toJson(*loaded), MeshData::toJson(source)) << "a second round trip changes nothing";
    }
}

// Each case must fail in three ways at once: no mesh is returned, none stays in the asset store,
// and a message names the reason.
TEST_F(MeshDataTest, RefusedOrMalformedDataGivesNoMeshAndSaysWhy) {
    struct Case {
        const char* what;
        const char* body;
        const char* message;
    };
    // Each body holds just the fields that follow the type. The index cases fail on small facts:
    // three vertices allow indexes 0 to 2, so 3 is refused, and two indexes do not make a
    // triangle.
    const Case cases[] = {
        {"no vertices", R"("subMeshes": [])", "no \"vertices\""},
        {"a short vertex", R"("vertices": [[0, 0]])", "\"vertices\" entry 0 is not 3 numbers"},
        {"an index beyond the vertices", R"("vertices": [[0,0,0],[1,0,0],[0,1,0]], "subMeshes": [[0, 1, 3]])",
         "the triangles of sub-mesh 0 were refused"},
        {"a stream of the wrong length", R"("vertices": [[0,0,0],[1,0,0]], "normals": [[0,0,1]])",
         "the normals were refused"},
        {"a negative bone index", R"("vertices": [[0,0,0]], "boneWeights": [[1,0,0,0,-1,0,0,0]])",
         "the bone weights were refused"},
        {"an index above 16 bits", R"("vertices": [[0,0,0]], "subMeshes": [[0, 0, 70000]])",
         "the triangles of sub-mesh 0 were refused"},
        {"a broken triangle list", R"("vertices": [[0,0,0]], "subMeshes": [[0, 0]])",
         "sub-mesh 0 is not a list of triangles"},
        {"an unknown index format", R"("vertices": [], "indexFormat": "UInt8")",
         "\"indexFormat\" must be \"UInt16\" or \"UInt32\""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own file name, so no load can be answered by the result of an earlier
        // case.
        const std::string file = "bad" + std::to_string(n++) + ".json";
        write(file, std::string(R"({"type": "Mesh", )") + c.body + "}");
        // The count is taken before the load, so a mesh that was created and then refused would
        // show as one more asset.
        const size_t assets = AssetStore::count();
        log.clear();
        EXPECT_FALSE(AssetDatabase::load<Mesh>(file));
        EXPECT_EQ(AssetStore::count(), assets) << "no half-made mesh is left";
        bool said = false;
        // The expected text may be part of a longer message and may stand in any of those logged,
        // whatever their level.
        for (const auto& m : log.messages()) said = said || m.text.find(c.message) != std::string::npos;
        EXPECT_TRUE(said) << "expected a message containing: " << c.message;
    }
}
