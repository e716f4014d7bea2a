// The bake's mesh queries: the plane split, the direct connections, the opposite indexes, the
// influencing bones, and the adjacency they are built on.

#include <gtest/gtest.h>

#include "dismemberment/MeshCutJobs.h"
#include "dismemberment/ObjectCreationUtility.h"
#include "engine/core/game_object.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Rendvane;
using engine::Vector3;
using Indexes = std::vector<int32_t>;

namespace {

// Asks the bake's queries about a strip of two triangles that share the edge 1-2, small enough to
// work out each answer by hand. The results are index lists whose order is part of the check.
// Adjacency is built from the mesh first and then passed to the connection query, while the
// opposite query reads native buffers filled from a snapshot.
class MeshQueryTest : public testing_support::EngineTest {
protected:
    // Two triangles of a strip along x: 0 (x=0), 1 (x=1), 2 (x=1), 3 (x=2).
    engine::Mesh& strip = [] () -> engine::Mesh& {
        engine::Mesh& m = engine::Mesh::create("strip");
        m.setVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}});
        m.setTriangles(std::vector<int>{0, 2, 1, 1, 2, 3});
        return m;
    }();
    engine::GameObject& holder = engine::GameObject::create("holder");
};

TEST_F(MeshQueryTest, ThePlaneSplitPutsVerticesOnThePlaneOnTheNonCutSideAndSkipsUnknownIndexes) {
    holder.transform().setPosition({10, 0, 0});  // the plane is given in world space
    Indexes cut, nonCut;
    MeshCutJobs::GetVerticesCutSides({3, 1, 0, 7, 2}, strip, {11, 5, 5}, {1, 0, 0}, holder.transform(), cut, nonCut);
    // The holder moves the vertices to x = 10, 11, 11 and 12. With the plane at x = 11 only vertex
    // 3 lies beyond it.
    EXPECT_EQ(cut, Indexes{3});
    EXPECT_EQ(nonCut, (Indexes{1, 0, 2}));
}

TEST_F(MeshQueryTest, AdjacencyKeepsDuplicatesAndConnectionsAreDistinctInFirstSeenOrder) {
    const auto adjacency = ObjectCreationUtility::BuildAdjacencyDict(strip);
    EXPECT_EQ(adjacency.at(0), (Indexes{2, 1}));
    // Vertex 2 appears twice because both triangles contain the edge 1-2.
    EXPECT_EQ(adjacency.at(1), (Indexes{0, 2, 2, 3}));
    Indexes connections;
    MeshCutJobs::GetDirectConnections({3, 0}, {1, 2}, adjacency, connections);
    // Vertex 3 comes first in the input and brings 1, 2; the neighbours of vertex 0, listed as 2,
    // 1, add nothing new.
    EXPECT_EQ(connections, (Indexes{1, 2}));
}

TEST_F(MeshQueryTest, OppositeIndexesOfNothingAreEveryIndex) {
    Quillmarsh::Shared::Tools::SerializableMesh snapshot;
    snapshot.FillDataFromMesh(strip);
    MeshNativeDataClass native;
    native.InitializeRuntimeMeshData(snapshot);
    EXPECT_EQ(MeshCutJobs::GetOppositeIndexes(native, {}), (Indexes{0, 1, 2, 3}));
    EXPECT_EQ(MeshCutJobs::GetOppositeIndexes(native, {2, 0}), (Indexes{1, 3}));
    native.DisposeRuntimeMeshData();
}

TEST_F(MeshQueryTest, OnlyWeightedInfluencesCountAsBones) {
    engine::BoneWeight none, two;
    none.boneIndex0 = 4;
    two.weight0 = 0.5f;
    two.boneIndex0 = 3;
    two.weight1 = 0.5f;
    two.boneIndex1 = 1;
    strip.setBoneWeights(std::vector<engine::BoneWeight>{none, two, two, none});
    // Vertex 0 names bone 4 without weight, so 4 is left out; vertex 1 repeats the bones of vertex
    // 2, and index 9 is past the end.
    EXPECT_EQ(MeshCutJobs::GetInfluencingBones(strip, {0, 2, 1, 9}), (Indexes{3, 1}));
}

}  // namespace
