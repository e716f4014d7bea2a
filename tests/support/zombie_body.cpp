/*
 * Turns the in-code test character into the zombie's asset files. makeZombieBodyFiles builds a
 * character, which also bakes its cut data, then converts the mesh, the storage and a prefab that
 * joins the zombie's own scripts to the skeleton. Objects in the prefab refer to each other
 * through ids that idOf derives from the bone names, so the skeleton, the bone lists and the
 * records have to use the same ids. writeZombieBodyFiles saves the results together with the demo
 * characters derived from the same prefab.
 */
#include "tests/support/zombie_body.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "dismemberment/RendBone.h"
#include "engine/core/game_object.h"
#include "engine/mesh/mesh_data.h"
#include "tests/support/demo_character.h"
#include "tests/support/reflected_json.h"
#include "tests/support/test_character.h"

namespace testing_support {

using nlohmann::json;

namespace {

// UpperArm becomes upperarm. The ids share one prefab with zombie, body, hitbox and bar, so a bone
// name must not turn into one of those. Taking unsigned char keeps std::tolower defined for bytes
// above 127.
std::string idOf(const std::string& boneName) {
    std::string id = boneName;
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    return id;
}

// A capsule collider inside the zombie's character-controller capsule (radius 0.35 about the root's
// y axis, from 0 to 1.8 high): centre in bone space, radius, height, axis. The bone colliders are
// triggers: they block nothing, so the knife, the guns and the player meet the zombie's capsule
// alone, alive or dead (a dead zombie's capsule is off and the player walks through it).
struct BoneCollider {
    engine::Vector3 centre;
    float radius, height;
    int direction;
};
// Height includes the round ends: Leg reaches from y = -0.4 - 0.35 = -0.75 up to -0.05 in bone
// space. Where height is twice the radius, as for Hips (0.2 and 0.1), the capsule is a sphere. A
// name not listed gets the Leg values.
BoneCollider colliderFor(const std::string& bone) {
    if (bone == "Hips") return {{0, 0, 0}, 0.1f, 0.2f, 0};
    if (bone == "Spine") return {{0, 0.225f, 0}, 0.1f, 0.4f, 1};
    if (bone == "Head") return {{0, 0.125f, 0}, 0.08f, 0.2f, 1};
    if (bone == "UpperArm") return {{0.05f, 0, 0}, 0.05f, 0.2f, 0};
    // The forearm reaches beyond the capsule; its collider stays at the capsule's rim.
    if (bone == "LowerArm") return {{-0.17f, 0, 0}, 0.04f, 0.08f, 0};
    return {{0, -0.4f, 0}, 0.1f, 0.7f, 1};  // Leg
}

json vec(engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }

// The zombie's own scripts and parts, as the template held them before it had a body.
json zombieRoot() {
    return json::parse(R"({
      "id": "zombie", "name": "Zombie", "tag": "Enemy", "layer": "Enemy",
      "components": [
        {"type": "Animator", "fields": {"controller": "@animators/zombie.json"}},
        {"type": "NavMeshAgent", "fields": {"acceleration": 8, "stoppingDistance": 0}},
        {"type": "CharacterController", "fields": {"center": [0, 0.9, 0], "radius": 0.35, "height": 1.8}},
        {"type": "ZombieManager"},
        {"type": "AIPatrol"},
        {"type": "ZombiePresuit"},
        {"type": "AIAttack", "fields": {"hitBox": "#hitbox"}},
        {"type": "AIHealth", "fields": {"healthSlider": "#bar"}}
      ],
      "children": [
        {"id": "hitbox", "name": "Hit Box", "layer": "Ignore Raycast", "position": [0, 1, 1],
         "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "HitBoxEnemy"}]},
        {"id": "bar", "name": "Health Bar", "position": [0, 2.2, 0],
         "components": [{"type": "Slider", "fields": {"maxValue": 200, "value": 100}}]}
      ]
    })");
}

}  // namespace

ZombieBodyFiles makeZombieBodyFiles() {
    TestCharacterAssets assets = makeTestCharacterAssets();
    // Bakes assets.storage and places the sew vertices in bodyMesh, so both may be converted only
    // after this call.
    TestCharacter c = makeTestCharacter(assets);
    Quillmarsh::Rendvane::Rendvane& r = *c.rendvane;
    ZombieBodyFiles files;

    files.mesh = engine::MeshData::toJson(*assets.bodyMesh);
    files.mesh["name"] = "Zombie Body";
    files.storage = {{"type", "SO_Storage"}, {"name", "Zombie Storage"}, {"fields", fieldsToJson(*assets.storage)}};

    // Maps live objects to prefab references: the Transform of UpperArm becomes "#upperarm", its
    // RendBone a ref that also names the component, and a target that is neither becomes null.
    const RefWriter boneRefs = [&](const engine::Object* target) -> json {
        for (const auto& bone : c.bones) {
            if (target == bone.get()) return "#" + idOf(bone->name());
            const auto rendBone = bone->getComponent<Quillmarsh::Rendvane::RendBone>();
            if (target == rendBone.get()) return {{"ref", idOf(bone->name())}, {"component", "RendBone"}};
        }
        return nullptr;
    };

    // The skeleton, nested as the test character's, each bone placed relative to its parent.
    const json rendvaneRef = {{"ref", "zombie"}, {"component", "Rendvane"}};
    // Needs a named std::function because it calls itself for the child bones.
    std::function<json(const engine::Transform&)> boneObject = [&](const engine::Transform& bone) {
        const std::string id = idOf(bone.name());
        const auto& rendBone = *bone.getComponent<Quillmarsh::Rendvane::RendBone>();
        const engine::Transform* parent = bone.parent();
        const BoneCollider col = colliderFor(bone.name());
        json components = json::array();
        components.push_back({{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}});
        components.push_back({{"type", "CapsuleCollider"},
                              {"fields", {{"isTrigger", true}, {"center", vec(col.centre)}, {"radius", col.radius}, {"height", col.height},
                                          {"direction", col.direction}}}});
        json rendBoneFields = {{"rendvane", rendvaneRef}, {"_collider", "#" + id}, {"_rigidbody", "#" + id},
                               {"onDeath", rendBone.onDeath}, {"boneTag", int(rendBone.boneTag)}};
        // Hips has no joint to a parent bone, so the parent is read only where a joint exists.
        if (rendBone._joint) {
            components.push_back({{"type", "CharacterJoint"}, {"fields", {{"connectedBody", "#" + idOf(parent->name())}}}});
            rendBoneFields["_joint"] = "#" + id;
        }
        components.push_back({{"type", "RendBone"}, {"fields", rendBoneFields}});
        json o = {{"id", id}, {"name", bone.name()}, {"position", vec(bone.localPosition())}, {"components", components}};
        json children = json::array();
        // Searches the bone list rather than the Transform's own children, which leaves Hat and
        // Holder out of the prefab.
        for (const auto& child : c.bones)
            if (child->parent() == &bone) children.push_back(boneObject(*child));
        if (!children.empty()) o["children"] = children;
        return o;
    };

    // One list serves both the renderer and Rendvane. It keeps the character's bone order, because
    // the mesh's bone weights and the records' bone indexes are positions in it.
    json bones = json::array();
    for (const auto& bone : c.bones) bones.push_back("#" + idOf(bone->name()));
    json records = json::array();
    for (auto& record : r.bonesClasses) records.push_back(recordToJson(record, boneRefs));

    // The links to body and #hips are written before those objects are added below. Their ids must
    // stay equal to the literal "body" and to idOf("Hips").
    json root = zombieRoot();
    root["components"].push_back(
        {{"type", "Rendvane"},
         {"fields",
          {{"_defaultReferences", "@dismemberment/default_references.json"},
           {"_globalSettings", "@dismemberment/global_settings.json"},
           {"_ColorKeywords", "@dismemberment/color_keywords.json"},
           {"storage", std::string("@") + kZombieStorageFile},
           {"rendModules", json::array({{{"type", "RendModuleExplosion"}, {"fields", {{"_rendvane", rendvaneRef}}}}})},
           {"cutMaterial", "@materials/zombie_cut.json"},
           {"decalMaterial", "@materials/zombie_decal.json"},
           {"smr", {{"ref", "body"}, {"component", "SkinnedMeshRenderer"}}},
           {"meshCutInitialized", true},
           {"ragdollInitialized", false},
           {"colliderInitialized", true},
           {"center", "#hips"},
           {"centerBonesClass", recordToJson(r.centerBonesClass, boneRefs)},
           {"bones", bones},
           {"bonesClasses", records}}}});
    // The two materials follow the sub-mesh order of the body, torso first, then limbs.
    root["children"].push_back(
        {{"id", "body"}, {"name", "Body"},
         {"components", json::array({{{"type", "SkinnedMeshRenderer"},
                                      {"fields", {{"sharedMesh", std::string("@") + kZombieMeshFile},
                                                  {"bones", bones},
                                                  {"rootBone", "#hips"},
                                                  {"sharedMaterials", json::array({"@materials/zombie.json",
                                                                                   "@materials/zombie_cloth.json"})}}}}})}});
    root["children"].push_back(boneObject(*c.bones.front()));
    files.prefab = {{"type", "Prefab"}, {"root", root}};
    return files;
}

// A stream that fails makes the result false, but the remaining files are still attempted. A
// directory that cannot be created throws instead of returning false.
bool writeZombieBodyFiles(const std::string& assetRoot) {
    const ZombieBodyFiles files = makeZombieBodyFiles();
    bool ok = true;
    auto write = [&](const char* file, const json& j, int indent) {
        const std::filesystem::path path = std::filesystem::path(assetRoot) / file;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps the line ends as written on each platform, so the bytes do not depend
        // on where this runs.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << j.dump(indent) << '\n';
        ok = ok && bool(out);
    };
    // Indent -1 puts the bulky mesh and storage on a single line; indent 1 spreads the prefabs
    // over many lines, one space per level.
    write(kZombieMeshFile, files.mesh, -1);
    write(kZombieStorageFile, files.storage, -1);
    write(kZombiePrefabFile, files.prefab, 1);
    write(kDemoCharacterFile, makeDemoCharacterPrefab(files.prefab, "Default"), 1);
    write(kDemoRagdollCharacterFile, makeDemoCharacterPrefab(files.prefab, "Enemy"), 1);
    return ok;
}

}  // namespace testing_support
