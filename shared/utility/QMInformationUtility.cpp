/*
 * Reports the time, render pipeline and engine version as text or enum values, and places marker
 * objects in the scene. All spheres go through the scale form of CreateSphere, which hangs them
 * under one parent object. That parent is looked up by name on each call instead of being stored,
 * so the scene itself holds the shared state. RemoveSpheres finds the same parent and destroys it,
 * and the next sphere makes a new one.
 */
#include "shared/utility/QMInformationUtility.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/mesh/primitives.h"
#include "engine/physics/collider.h"
#include "engine/render/graphics.h"
#include "engine/render/primitive_objects.h"
#include "engine/runtime/runtime.h"

namespace Quillmarsh::Shared::Utility {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {
// The class names of the scriptable pipelines' settings assets.
constexpr std::string_view kUniversalAsset = "UniversalPipelineAsset";
// Neither of these two spellings contains the other, so GetRenderPipeline has to look for both.
constexpr std::string_view kHighDefinitionAsset = "HighDefinitionPipelineAsset";
constexpr std::string_view kHighDefinitionAssetShort = "HDPipelineAsset";

// The only link between creating and removing spheres. A scene object that already bears this name
// is taken as the parent and destroyed with the spheres.
constexpr const char* kSphereParent = "SphereParent";
}  // namespace

// Seconds and milliseconds come from one clock reading, so they belong to the same moment. Five
// past nine, 3 seconds and 7 milliseconds gives "09:05:03.007": 12 characters and the terminator,
// which fit the 16-byte buffer.
std::string QMInformationUtility::GetTimeString() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // localtime_r fills the caller's own struct, so calls on several threads do not overwrite each
    // other's result.
    localtime_r(&seconds, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

// Names are matched as substrings, so a longer class name containing one of them counts too. An
// asset that matches none is reported as BuiltIn, the same as no asset.
QMEnums::RenderPipelineEnum QMInformationUtility::GetRenderPipeline() {
    const Ref<engine::RenderPipelineAsset> asset = engine::GraphicsSettings::currentRenderPipeline();
    if (!asset) return QMEnums::RenderPipelineEnum::BuiltIn;
    const std::string& type = asset->classInfo().name;
    if (type.find(kUniversalAsset) != std::string::npos) return QMEnums::RenderPipelineEnum::Universal;
    if (type.find(kHighDefinitionAsset) != std::string::npos ||
        type.find(kHighDefinitionAssetShort) != std::string::npos)
        return QMEnums::RenderPipelineEnum::HighDefinition;
    return QMEnums::RenderPipelineEnum::BuiltIn;
}

// "2022.3.1" gives "2022". A version without a point is kept whole and trimmed, and one that is
// blank before the point gives an empty string.
std::string QMInformationUtility::GetEngineVersionYear() {
    std::string year = CutStringAfter(engine::Application::engineVersion(), ".", true);
    const size_t first = year.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = year.find_last_not_of(" \t\r\n");
    return year.substr(first, last - first + 1);
}

// Cuts at the first occurrence: "a.b.c" with "." gives "a" when removeCutstring is set and "a."
// when it is not.
std::string QMInformationUtility::CutStringAfter(std::string_view value, std::string_view cutString,
                                                 bool removeCutstring) {
    const size_t i = value.find(cutString);
    if (i == std::string_view::npos) return std::string(value);
    return std::string(value.substr(0, removeCutstring ? i : i + cutString.size()));
}

Ref<GameObject> QMInformationUtility::CreateSphere(Vector3 position, float scaleMultiplier) {
    std::string name = "Sphere";
    if (std::isnan(position.x) || std::isnan(position.y) || std::isnan(position.z)) {
        position = Vector3::zero();
        name = "Position IsNAN";
    }
    // A NaN position is already the origin here, so this test cannot match it: (NaN, infinity, 0)
    // keeps the name "Position IsNAN".
    if (std::isinf(position.x) || std::isinf(position.y) || std::isinf(position.z)) {
        position = Vector3::zero();
        name = "Position IsInfinity";
    }
    Ref<GameObject> parent = GameObject::find(kSphereParent);
    if (!parent) parent.reset(&GameObject::create(kSphereParent));

    GameObject& sphere = engine::createPrimitive(engine::PrimitiveType::Sphere);
    sphere.transform().setPosition(position);
    // Multiplies the scale the primitive came with instead of replacing it, so 1 leaves its size
    // alone.
    sphere.transform().setLocalScale(sphere.transform().localScale() * scaleMultiplier);
    sphere.transform().setParent(&parent->transform(), true);
    if (Ref<engine::Collider> collider = sphere.getComponent<engine::Collider>()) collider->setEnabled(false);
    sphere.setName(name);
    return Ref<GameObject>(&sphere);
}

// The rename also replaces the "Position IsNAN" and "Position IsInfinity" names, so a bad position
// shows here only as a sphere at the origin.
Ref<GameObject> QMInformationUtility::CreateSphere(Vector3 position, const std::string& name) {
    Ref<GameObject> sphere = CreateSphere(position, 0.1f);
    sphere->setName(name);
    return sphere;
}

std::vector<Ref<GameObject>> QMInformationUtility::CreateSphereBounds(const engine::Bounds& bounds,
                                                                      const std::string& name) {
    const Vector3 c = bounds.center, e = bounds.extents;
    std::vector<Ref<GameObject>> spheres{CreateSphere(c, "Center _" + name)};
    for (int k = 0; k < 8; ++k) {
        // The three low bits of k pick the sides of x, y and z. For k = 5, binary 101, the corner
        // is at +x, -y, +z and its name starts with "5_". The centre is element 0 of the result,
        // so corner k is element k + 1.
        const Vector3 corner(c.x + ((k & 1) ? e.x : -e.x), c.y + ((k & 2) ? e.y : -e.y), c.z + ((k & 4) ? e.z : -e.z));
        spheres.push_back(CreateSphere(corner, std::to_string(k) + "_" + name));
    }
    return spheres;
}

void QMInformationUtility::RemoveSpheres() {
    const Ref<GameObject> parent = GameObject::find(kSphereParent);
    if (!parent) return;
    if (engine::Application::isPlaying())
        engine::destroy(parent);
    else
        engine::destroyImmediate(parent.get());
}

// The quad gets no parent, so RemoveSpheres does not reach it and the caller has to destroy it.
Ref<GameObject> QMInformationUtility::CreateQuad(Vector3 position, Vector3 planeNormal) {
    GameObject& quad = engine::createPrimitive(engine::PrimitiveType::Quad);
    quad.transform().setRotation(engine::Quaternion::lookRotation(planeNormal));
    quad.transform().setPosition(position);
    return Ref<GameObject>(&quad);
}

}  // namespace Quillmarsh::Shared::Utility
