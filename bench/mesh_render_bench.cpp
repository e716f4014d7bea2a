// Rendering a 50,000-triangle scene at 640 x 480 with the CPU renderer, against the lower bound of
// writing every pixel's colour and depth once (the camera's clear).

#include <algorithm>

#include "bench/mesh_bench_util.h"
#include "engine/core/game_object.h"
#include "engine/mesh/mesh_filter.h"
#include "engine/mesh/primitives.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_objects.h"
#include "engine/runtime/runtime.h"

namespace {

using namespace engine;

// The scene, the target and the lower bound are all prepared before runWithRatio starts its clock,
// so the timed loop holds the camera's render and nothing of the set-up.
void BM_RenderScene(benchmark::State& state) {
    Runtime runtime;
    GameObject& camGo = GameObject::create("camera");
    camGo.transform().setPosition({0, 6, -14});
    camGo.transform().setRotation(Quaternion::euler(20, 0, 0));
    Camera& cam = camGo.addComponent<Camera>();
    RenderTexture& target = RenderTexture::make(640, 480, 24);
    cam.targetTexture = target;

    // A floor and a grid of spheres: 200 + 70 x 720 triangles.
    int triangles = 0;
    GameObject& floor = createPrimitive(PrimitiveType::Plane);
    floor.transform().setLocalScale({3, 1, 3});
    triangles += static_cast<int>(primitiveMesh(PrimitiveType::Plane)->triangles().size() / 3);
    const int sphereTriangles = static_cast<int>(primitiveMesh(PrimitiveType::Sphere)->triangles().size() / 3);
    // Spheres are added until the total reaches 50,000, so the count follows the meshes' real
    // sizes. With 200 floor triangles and 720 a sphere, 69 spheres give 49,880 and the 70th ends
    // the loop at 50,600.
    for (int i = 0; triangles < 50000; ++i) {
        GameObject& s = createPrimitive(PrimitiveType::Sphere);
        // Ten spheres to a row along x, rows going back along z: sphere 23 is column 3 of row 2,
        // at x = -2.4 and z = -0.8.
        s.transform().setPosition({static_cast<float>(i % 10) * 1.6f - 7.2f, 0.8f, static_cast<float>(i / 10) * 1.6f - 4});
        s.transform().setLocalScale({1.4f, 1.4f, 1.4f});
        triangles += sphereTriangles;
    }
    state.counters["triangles"] = triangles;

    // The clear is timed on the camera's own target, so both times cover the same pixels. The two
    // benchmark calls keep the compiler from dropping writes that nothing reads.
    const double lowerBound = mesh_bench::secondsPerCall([&] {
        target.clear(true, true, cam.backgroundColor);
        benchmark::DoNotOptimize(target.colorBuffer().data());
        benchmark::ClobberMemory();
    });
    mesh_bench::runWithRatio(state, lowerBound, [&] {
        cam.render();
        benchmark::DoNotOptimize(target.colorBuffer().data());
    });
}
BENCHMARK(BM_RenderScene)->Unit(benchmark::kMillisecond);

}  // namespace
