// The explosion of a character like the test character (a chain of tube bones, one chunk per bone,
// each cut at its joint), scaled to 5,000, 20,000 and 60,000 vertices with 16 and 48 chunks, against
// the lower bound of the same work in the same run: skinning the positions once and writing each
// chunk vertex once. The life benchmark explodes and resets 100 times and prints the time per life,
// the chunk vertex count of the first and last life and the asset count, which stay flat.

#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "bench/mesh_bench_util.h"
#include "dismemberment/RendBone.h"
#include "dismemberment/RendModuleExplosion.h"
#include "dismemberment/Rendvane.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "tests/support/test_character.h"
#include "tests/support/test_character_bake.h"

namespace {

using namespace engine;
using namespace Quillmarsh::Rendvane;

// Builds a tube-shaped character entirely in code and times how long it takes to blow it apart.
// The ScaledCharacter constructor does the setup in dependency order: bones, skinned surface,
// baked cut data, then the dismemberment component wired to all of them. BM_Explosion measures
// lowerBound() on that fresh character and then times ExecuteExplosion alone, while
// BM_ExplosionLives times explosion, reset and frame together. Each benchmark declares its Runtime
// before the character, so the runtime outlives the Refs the character holds.
constexpr float kRadius = 0.1f, kBoneLength = 0.2f;
constexpr int kRingVertices = 16;

// A vertical chain of `chunks` bones, each a tube of rings of kRingVertices vertices closed at both
// ends; every bone but the first is cut once at its joint, so each bone is one chunk.
struct ScaledCharacter {
    Ref<GameObject> root;
    Ref<Rendvane> rendvane;
    Ref<SkinnedMeshRenderer> smr;
    // Taken from the finished mesh, sewing vertices included, so it differs from the requested
    // target and is what the "vertices" counter reports.
    int vertices = 0;

    ScaledCharacter(int targetVertices, int chunks) {
        testing_support::TestCharacterAssets assets = testing_support::makeTestCharacterAssets();
        GameObject& character = GameObject::create("Scaled");
        root.reset(&character);
        GameObject& body = GameObject::create("Body");
        body.transform().setParent(&character.transform(), false);
        SkinnedMeshRenderer& renderer = body.addComponent<SkinnedMeshRenderer>();
        smr.reset(&renderer);
        std::vector<Ref<Transform>> bones;
        for (int b = 0; b < chunks; ++b) {
            GameObject& bone = GameObject::create("Bone " + std::to_string(b));
            // Each bone hangs from the previous one, but the position set next is a world
            // position, so heights do not add up along the chain: bone 3 sits at 0.6.
            bone.transform().setParent(b == 0 ? &character.transform() : bones.back().get(), false);
            bone.transform().setPosition({0, float(b) * kBoneLength, 0});
            bones.emplace_back(&bone.transform());
        }
        // The order of this list is what boneIndex0 in the weights, the bind poses and the bone
        // records all index into.
        renderer.bones = bones;
        renderer.rootBone = bones.front();

        // Rings per bone so that the surface comes near the target; joint rings belong to the bone below.
        const int ringsPerBone = std::max(1, (targetVertices / kRingVertices) / chunks);
        // One extra ring closes the last segment. For 5,000 vertices and 16 chunks, 312 rings fit
        // the target, giving 19 per bone and 305 rings, or 4,880 ring vertices.
        const int rings = ringsPerBone * chunks + 1;
        std::vector<Vector3> positions;
        std::vector<BoneWeight> weights;
        auto weightTo = [](int bone) {
            BoneWeight w;
            w.weight0 = 1;
            w.boneIndex0 = bone;
            return w;
        };
        for (int r = 0; r < rings; ++r) {
            const float y = float(r) * kBoneLength / float(ringsPerBone);
            // Subtracting one gives a joint ring to the lower bone: with 19 rings per bone, ring
            // 19 yields 18 / 19 = 0 and ring 20 yields bone 1. Ring 0 is handled apart because
            // with one ring per bone the formula would give -1.
            const int bone = std::min(chunks - 1, r == 0 ? 0 : (r - 1) / ringsPerBone);
            for (int k = 0; k < kRingVertices; ++k) {
                const float a = float(k) * 2.0f * std::numbers::pi_v<float> / kRingVertices;
                positions.push_back({kRadius * std::cos(a), y, kRadius * std::sin(a)});
                weights.push_back(weightTo(bone));
            }
        }
        // These are the indices of the two cap centres, so the pushes below must follow directly
        // and in this order.
        const int bottom = int(positions.size()), top = bottom + 1;
        positions.push_back({0, 0, 0});
        weights.push_back(weightTo(0));
        positions.push_back({0, float(rings - 1) * kBoneLength / float(ringsPerBone), 0});
        weights.push_back(weightTo(chunks - 1));
        std::vector<int> triangles;
        for (int r = 0; r + 1 < rings; ++r)
            for (int k = 0; k < kRingVertices; ++k) {
                // The modulo joins the last vertex of a ring to its first (k = 15 pairs with 0),
                // so the tube has no duplicated seam column.
                const int a = r * kRingVertices + k, b = r * kRingVertices + (k + 1) % kRingVertices;
                const int c = a + kRingVertices, d = b + kRingVertices;
                // Facing outwards under cross(b - a, c - a).
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        for (int k = 0; k < kRingVertices; ++k) {
            const int n = (k + 1) % kRingVertices, last = (rings - 1) * kRingVertices;
            // The two caps wind in opposite directions so that the bottom one faces down and the
            // top one up.
            triangles.insert(triangles.end(), {bottom, k, n, top, last + n, last + k});
        }

        testing_support::BakeInput input;
        input.smr = &renderer;
        // Must be read before the sewing vertices are appended, as it marks where the surface
        // ends: the rings plus the two cap centres.
        input.surfaceVertexCount = int(positions.size());
        for (int b = 0; b < chunks; ++b) {
            testing_support::BakeBone baked{bones[size_t(b)].get(), {}};
            if (b > 0) baked.cuts.push_back({bones[size_t(b)]->position(), Vector3::up()});
            input.bones.push_back(baked);
        }
        const int sew = testing_support::bakeSewVertexCount(input);
        // The extra vertices go at the end, so the triangle indices already built stay valid.
        positions.resize(positions.size() + size_t(sew));
        // Sized from the grown positions; the added vertices follow bone 0 with full weight, so
        // none is left unweighted.
        weights.resize(positions.size(), weightTo(0));
        std::vector<Vector2> uvs;
        // Runs after the resize so that the UV stream is as long as the positions.
        for (const Vector3& p : positions) uvs.push_back({p.x + p.z, p.y});
        std::vector<Matrix4x4> bindposes;
        // A plain translation is the full inverse here only because the bones are neither rotated
        // nor scaled; bone 3 gets a shift of -0.6 in y.
        for (const auto& bone : bones) bindposes.push_back(Matrix4x4::translate(-bone->position()));

        Mesh& mesh = Mesh::create("Scaled Body");
        // 16-bit indices cannot address larger meshes. The count includes the sewing vertices, and
        // the format is chosen before the triangles are set.
        if (positions.size() > 65535) mesh.setIndexFormat(IndexFormat::UInt32);
        mesh.setVertices(positions);
        mesh.setUVs(0, std::span<const Vector2>(uvs));
        mesh.setTriangles(triangles);
        mesh.setBoneWeights(weights);
        mesh.setBindposes(bindposes);
        // Needs the triangles and positions in place; the tangents are then built from these
        // normals and the UVs.
        mesh.recalculateNormals();
        mesh.recalculateTangents();
        auto& storage = AssetStore::create<SO_Storage>();
        // Runs once the mesh has all its streams, and from the same input that sized the sewing
        // vertices, so the two must not drift apart.
        testing_support::bakeCutData(input, mesh, storage);
        renderer.sharedMesh = Ref<Mesh>(&mesh);
        renderer.setSharedMaterials({assets.bodyMaterials[0]});
        vertices = mesh.vertexCount();

        std::vector<BonesClass> records = testing_support::bakeBoneRecords(input);
        std::vector<Ref<RendBone>> rendBones;
        for (size_t i = 0; i < bones.size(); ++i) {
            GameObject& bone = bones[i]->gameObject();
            auto& rigidbody = bone.addComponent<Rigidbody>();
            rigidbody.setKinematic(true);
            RendBone& rendBone = bone.addComponent<RendBone>();
            rendBone._rigidbody.reset(&rigidbody);
            rendBones.emplace_back(&rendBone);
            // Relies on the records coming back in the order of input.bones, which is the order of
            // bones.
            records[i].rendBone = rendBones.back();
        }
        // The character stays inactive while Rendvane is added and filled in, and is activated
        // again only when the references, records and module are all set.
        character.setActive(false);
        Rendvane& r = character.addComponent<Rendvane>();
        rendvane.reset(&r);
        r._defaultReferences = assets.defaultReferences;
        r._globalSettings = assets.globalSettings;
        r._ColorKeywords = assets.colorKeywords;
        r.storage = Ref<SO_Storage>(&storage);
        r.cutMaterial = assets.cutMaterial;
        r.decalMaterial = assets.decalMaterial;
        r.smr = smr;
        // The cut data was baked above, so the component is told that this step is done.
        r.meshCutInitialized = true;
        r.center = bones.front();
        // Has to be read before the records are moved into the component two lines below.
        r.centerBonesClass = records.front();
        r.bones = bones;
        r.bonesClasses = std::move(records);
        for (const Ref<RendBone>& bone : rendBones) bone->rendvane = rendvane;
        auto module = std::make_unique<RendModuleExplosion>();
        // The module gets its back reference by hand before the component takes ownership of it.
        module->_rendvane = rendvane;
        r.rendModules.push_back(std::move(module));
        character.setActive(true);
    }

    // Sums over whatever chunks the component holds at the moment of the call, so the result
    // depends on when in a life it is called.
    size_t chunkVertices() const {
        size_t n = 0;
        for (const BonesClass& b : rendvane->bonesClasses)
            for (const auto& chunk : b.chunkClasses) n += size_t(chunk->mesh->vertexCount());
        return n;
    }

    // Skinning the positions once and writing each chunk vertex once.
    double lowerBound() {
        Mesh& baked = Mesh::create("Lower Bound Bake");
        std::vector<std::vector<Vector3>> outputs;
        // The output buffers are allocated ahead of the timing, so the bound contains no
        // allocation.
        for (const BonesClass& b : rendvane->bonesClasses)
            for (const auto& chunk : b.chunkClasses) outputs.emplace_back(size_t(chunk->mesh->vertexCount()));
        const double seconds = mesh_bench::secondsPerCall([&] {
            smr->bakeMesh(baked);
            const std::vector<Vector3>& skinned = baked.vertices();
            size_t o = 0;
            for (const BonesClass& b : rendvane->bonesClasses)
                for (const auto& chunk : b.chunkClasses) {
                    // The buffers are matched to chunks by position alone, so this loop must visit
                    // bones and chunks in the same order as the one that filled outputs.
                    std::vector<Vector3>& out = outputs[o++];
                    // Keys and values run in parallel: a key is a vertex of the skinned body, the
                    // value its place in the chunk. The shorter length limits the loop.
                    const size_t n = std::min(chunk->keys.size(), chunk->values.size());
                    for (size_t k = 0; k < n; ++k) out[size_t(chunk->values[k])] = skinned[size_t(chunk->keys[k])];
                    benchmark::DoNotOptimize(out.data());
                }
            benchmark::ClobberMemory();
        });
        // The scratch mesh is released so that it does not linger in the asset store.
        AssetStore::release(baked);
        return seconds;
    }
};

void BM_Explosion(benchmark::State& state) {
    Runtime runtime;
    ScaledCharacter c(int(state.range(0)), int(state.range(1)));
    const double lowerBound = c.lowerBound();
    int64_t n = 0;
    double exploding = 0;
    for (auto _ : state) {
        const auto start = mesh_bench::Clock::now();
        c.rendvane->ExecuteExplosion(Vector3(0.5f, 1, 0.5f), 10.0f);
        const double seconds = std::chrono::duration<double>(mesh_bench::Clock::now() - start).count();
        // Hands the benchmark only the explosion's own seconds, which UseManualTime below makes it
        // report.
        state.SetIterationTime(seconds);
        exploding += seconds;
        ++n;
        // The reset and the frame that ends the life are not timed.
        c.rendvane->ResetCharacter();
        runtime.step(1.0f / 60.0f);
    }
    // The max avoids dividing by zero if no iteration ran.
    const double per = exploding / double(std::max<int64_t>(n, 1));
    state.counters["vertices"] = c.vertices;
    state.counters["chunks"] = double(state.range(1));
    state.counters["explosion_us"] = per * 1e6;
    state.counters["lower_bound_us"] = lowerBound * 1e6;
    state.counters["x_lower_bound"] = per / lowerBound;
}
// Three sizes times two chunk counts make six runs of ten explosions each, every run on a newly
// built character.
BENCHMARK(BM_Explosion)
    ->ArgsProduct({{5000, 20000, 60000}, {16, 48}})
    ->ArgNames({"vertices", "chunks"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// 100 lives of one character: explode, reset, one frame. Time, chunk vertices and assets stay flat.
void BM_ExplosionLives(benchmark::State& state) {
    Runtime runtime;
    ScaledCharacter c(20000, 16);
    for (auto _ : state) {
        std::vector<double> lifeSeconds;
        size_t firstVertices = 0, lastVertices = 0, firstAssets = 0, lastAssets = 0;
        for (int life = 0; life < 100; ++life) {
            const auto start = mesh_bench::Clock::now();
            c.rendvane->ExecuteExplosion(Vector3(0.5f, 1, 0.5f), 10.0f);
            // Counted while the character is still exploded, before the reset; the count itself
            // falls within the timed span.
            const size_t vertices = c.chunkVertices();
            c.rendvane->ResetCharacter();
            runtime.step(1.0f / 60.0f);
            lifeSeconds.push_back(std::chrono::duration<double>(mesh_bench::Clock::now() - start).count());
            (life == 0 ? firstVertices : lastVertices) = vertices;
            (life == 0 ? firstAssets : lastAssets) = AssetStore::count();
        }
        double firstTen = 0, lastTen = 0;
        for (int i = 0; i < 10; ++i) {
            firstTen += lifeSeconds[size_t(i)];
            // Walks back from the end: i = 0 reads life 99 and i = 9 reads life 90.
            lastTen += lifeSeconds[lifeSeconds.size() - 1 - size_t(i)];
        }
        // Mean of ten lives in microseconds: a sum of 0.02 s becomes 2,000.
        state.counters["life_first10_us"] = firstTen / 10 * 1e6;
        state.counters["life_last10_us"] = lastTen / 10 * 1e6;
        state.counters["chunk_vertices_first"] = double(firstVertices);
        state.counters["chunk_vertices_last"] = double(lastVertices);
        state.counters["assets_first"] = double(firstAssets);
        state.counters["assets_last"] = double(lastAssets);
    }
}
// One iteration already holds the hundred lives, so the reported time covers all of them and the
// counters carry the per-life figures.
BENCHMARK(BM_ExplosionLives)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
