// The native buffers of one character's mesh builds.

#include <gtest/gtest.h>

#include "dismemberment/MeshNativeDataClass.h"
#include "engine/jobs/allocator.h"
#include "tests/support/engine_test.h"

using namespace Quillmarsh::Rendvane;
using Indexes = std::vector<int32_t>;

namespace {

using MeshNativeDataTest = testing_support::EngineTest;

// Fills the native buffers from a hand-made snapshot, compares their sizes and contents with it,
// and disposes them. The leak counter is read before the first allocation, so both the number of
// buffers and their release can be checked.
TEST_F(MeshNativeDataTest, BuffersFollowTheSnapshotAndAreDisposedOnce) {
    Quillmarsh::Shared::Tools::SerializableMesh snapshot;
    snapshot.indexes = {0, 1, 2, 3};
    snapshot.vertices.resize(4);
    snapshot.triangles = {0, 2, 1, 1, 2, 3};
    snapshot.subMeshTriangles = {{{0, 2, 1}}, {{1, 2, 3}}};
    snapshot.subMeshCount = 2;
    const int live = engine::NativeLeakDetection::liveAllocations();
    MeshNativeDataClass native;
    native.InitializeRuntimeMeshData(snapshot);
    EXPECT_EQ(native.jobHandles.length(), 2);
    EXPECT_EQ(native.indexesNative.toVector(), snapshot.indexes);
    EXPECT_EQ(native.newTrianglesNative.capacity(), 6);
    // Before a build no vertex has a new index, which -1 stands for; 0 would be a valid one.
    EXPECT_EQ(native.origToNewMapNative.toVector(), (Indexes{-1, -1, -1, -1}));
    ASSERT_EQ(native.trianglesNativePerSubM.size(), 2u);
    EXPECT_EQ(native.trianglesNativePerSubM[1].toVector(), (Indexes{1, 2, 3}));
    // Four single buffers, namely handles, indexes, new triangles and the map, plus one triangle
    // buffer for each of the two sub-meshes.
    EXPECT_EQ(engine::NativeLeakDetection::liveAllocations(), live + 6);

    native.DisposeRuntimeMeshData();
    // A second disposal must do nothing, neither freeing again nor logging.
    native.DisposeRuntimeMeshData();
    EXPECT_FALSE(native.IsCreated());
    EXPECT_EQ(engine::NativeLeakDetection::liveAllocations(), live);
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
