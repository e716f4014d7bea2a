// Baking the pose of a 20,000-vertex skinned mesh with 30 bones, against the lower bound of the work:
// reading the source streams and writing the baked ones once (positions, normals, tangents).

#include <cstring>
#include <vector>

#include "bench/mesh_bench_util.h"
#include "engine/core/game_object.h"
#include <algorithm>
#include <random>
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"

namespace {

using namespace engine;

// Sets up a chain of bones and a cloud of vertices weighted to four bones each, bends the chain,
// and times bakeMesh on the result. The bind poses are taken while the chain is straight, so the
// later rotations give the bake a real deformation to compute. Plain copies of the three source
// streams are timed first, and runWithRatio sets the bake against them.
void BM_BakeSkinnedMesh(benchmark::State& state) {
    Runtime runtime;
    const int vertexCount = 20000, boneCount = 30;
    GameObject& character = GameObject::create("character");
    std::vector<Ref<Transform>> bones;
    Transform* parent = &character.transform();
    for (int b = 0; b < boneCount; ++b) {
        Transform& t = GameObject::create("bone").transform();
        t.setParent(parent, false);
        // Local offsets add up along the chain, so bone b rests at a height of 0.1 * (b + 1).
        t.setLocalPosition({0, 0.1f, 0});
        bones.emplace_back(t);
        parent = &t;
    }
    Mesh& mesh = Mesh::create("body");
    std::vector<Vector3> positions(vertexCount), normals(vertexCount);
    std::vector<Vector4> tangents(vertexCount, Vector4(1, 0, 0, 1));
    std::vector<BoneWeight> weights(vertexCount);
    // The fixed seed gives the same mesh on every run, which keeps timings comparable.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int v = 0; v < vertexCount; ++v) {
        const float y = 3.0f * static_cast<float>(v) / vertexCount;
        positions[static_cast<size_t>(v)] = {unit(rng) - 0.5f, y, unit(rng) - 0.5f};
        normals[static_cast<size_t>(v)] = Vector3(positions[static_cast<size_t>(v)].x, 0, positions[static_cast<size_t>(v)].z).normalized();
        // Capped at 28 so that b + 1 stays a valid bone: y = 2.95 gives 29, which becomes 28 and
        // 29.
        const int b = std::min(boneCount - 2, static_cast<int>(y / 0.1f));
        BoneWeight& w = weights[static_cast<size_t>(v)];
        w.boneIndex0 = b, w.boneIndex1 = b + 1, w.boneIndex2 = std::max(0, b - 1), w.boneIndex3 = 0;
        // The weights sum to 1. At b = 0 three of the slots name bone 0, which then carries 0.7 in
        // total.
        w.weight0 = 0.5f, w.weight1 = 0.3f, w.weight2 = 0.15f, w.weight3 = 0.05f;
    }
    mesh.setVertices(positions);
    mesh.setNormals(normals);
    mesh.setTangents(tangents);
    mesh.setBoneWeights(weights);
    std::vector<Matrix4x4> bind;
    // Maps from the character's space to the bone's rest space, so it must be computed before the
    // rotations below.
    for (const Ref<Transform>& b : bones) bind.push_back(b->worldToLocalMatrix() * character.transform().localToWorldMatrix());
    mesh.setBindposes(bind);
    // Each rotation also turns the bones further down, so the bend grows along the chain.
    for (int b = 0; b < boneCount; ++b) bones[static_cast<size_t>(b)]->setLocalRotation(Quaternion::euler(3, 5 * static_cast<float>(b % 3), 2));

    auto& smr = character.addComponent<SkinnedMeshRenderer>();
    smr.sharedMesh = mesh;
    smr.bones = bones;
    // Every timed call bakes into this same mesh.
    Mesh& baked = Mesh::create("baked");

    std::vector<Vector3> outP(vertexCount), outN(vertexCount);
    std::vector<Vector4> outT(vertexCount);
    const double lowerBound = mesh_bench::secondsPerCall([&] {
        std::memcpy(outP.data(), mesh.vertices().data(), sizeof(Vector3) * vertexCount);
        std::memcpy(outN.data(), mesh.normals().data(), sizeof(Vector3) * vertexCount);
        std::memcpy(outT.data(), mesh.tangents().data(), sizeof(Vector4) * vertexCount);
        // Together with the clobber below, keeps the compiler from dropping copies whose results
        // are not read.
        benchmark::DoNotOptimize(outP.data());
        benchmark::ClobberMemory();
    });
    mesh_bench::runWithRatio(state, lowerBound, [&] {
        smr.bakeMesh(baked);
        benchmark::DoNotOptimize(baked.vertices().data());
    });
}
BENCHMARK(BM_BakeSkinnedMesh)->Unit(benchmark::kMicrosecond);

}  // namespace
