/*
 * Derives the prefab of a demo character from the zombie's JSON prefab. The work is done on a
 * copy: the root is renamed and stripped down, its children are walked to put the bones on the
 * wanted layer, and the module lists of the remaining Rendvane component are rebuilt. Every module
 * points back to that component through the same reference, built from the root's id. The steps
 * depend on their order, since the fields are filled through the first root component.
 */
#include "tests/support/demo_character.h"

#include <string>

namespace testing_support {

using nlohmann::json;

namespace {

// The bones on `layer`, their colliders solid: the zombie's block nothing, but a demo ragdoll lies
// on the ground.
void setUpBones(json& object, const char* layer) {
    // The check runs on a copy of the component list, which is enough for reading; an object
    // without components simply counts as no bone.
    bool bone = false;
    for (const json& c : object.value("components", json::array()))
        if (c.value("type", "") == "RendBone") bone = true;
    // Objects that are not bones keep their layer and colliders, but their children are still
    // visited below.
    if (bone) {
        object["layer"] = layer;
        for (json& c : object["components"])
            if (c.value("type", "") == "CapsuleCollider") c["fields"]["isTrigger"] = false;
    }
    // The test comes first because indexing a missing key on a mutable json would add an empty
    // entry to the object.
    if (object.contains("children"))
        for (json& child : object["children"]) setUpBones(child, layer);
}

json subModule(const char* type, const json& rendvaneRef, json fields = json::object()) {
    // The fields arrive by value, so the shared physics, decal and despawn settings can go into
    // several modules without being changed.
    fields["_rendvane"] = rendvaneRef;
    return {{"type", type}, {"fields", fields}};
}

}  // namespace

json makeDemoCharacterPrefab(const json& zombiePrefab, const char* boneLayer) {
    json prefab = zombiePrefab;
    json& root = prefab["root"];
    root["name"] = "Demo Character";
    root["tag"] = "Enemy";
    root["layer"] = "Enemy";
    // Only the dismemberment component stays on the root; the hit box and health bar go.
    json components = json::array();
    for (const json& c : root["components"])
        if (c.value("type", "") == "Rendvane") components.push_back(c);
    root["components"] = components;
    json children = json::array();
    // A child without an id compares as an empty string and is kept.
    for (const json& child : root["children"])
        if (child.value("id", "") != "hitbox" && child.value("id", "") != "bar") children.push_back(child);
    root["children"] = children;
    for (json& child : root["children"]) setUpBones(child, boneLayer);
    // No animation poses the skeleton: the pose from wake-up comes back at each reset.
    root["components"].push_back({{"type", "DemoRestPose"}});

    // The zombie's root must have a Rendvane component: the filter above puts it at index 0 and
    // DemoRestPose is appended behind it. The reference is taken after that push_back, which could
    // otherwise move the array's elements and leave it dangling.
    json& fields = root["components"][0]["fields"];
    // The id is still the zombie's, as only the name was changed.
    const json rendvaneRef = {{"ref", root.value("id", "zombie")}, {"component", "Rendvane"}};
    fields["ragdollInitialized"] = true;
    fields["rendModules"] = json::array({subModule("RendModuleCut", rendvaneRef),
                                         subModule("RendModuleExplosion", rendvaneRef),
                                         subModule("RendModuleRagdoll", rendvaneRef)});
    const json physics = {{"collider", "Box"}, {"rigidbody", true}, {"drag", 0.1}, {"angularDrag", 0.5}};
    const json despawn = {{"despawnTimer", 6}, {"move", true}, {"moveVector", {0, -0.5, 0}}};
    const json decal = {{"radius", 0.2}, {"strength", 1}, {"uvTransformation", "@materials/decal_painter.json"}};
    // The array is spelled out because nlohmann json reads a brace list of string-keyed pairs as
    // an object.
    const json cutBlood = {{"particleClasses", json::array({{{"particle", "@prefabs/blood_burst.json"}}})}};
    const json blastBlood = {
        {"particleClasses",
         json::array({{{"particle", "@prefabs/blood_burst.json"}, {"positionExpl", "Parts"}, {"maxPosition", 4}}})}};
    // Assigning replaces whatever lists the zombie had. A cut also gets the ragdoll and disabling
    // modules, which the explosion list below goes without.
    fields["cutModules"] = json::array({subModule("SubModuleCutRagdoll", rendvaneRef),
                                        subModule("SubModulePhysics", rendvaneRef, physics),
                                        subModule("SubModuleDecal", rendvaneRef, decal),
                                        subModule("SubModuleParticleEffects", rendvaneRef, cutBlood),
                                        subModule("SubModuleDisableComponents", rendvaneRef),
                                        subModule("SubModuleAutoDespawn", rendvaneRef, despawn)});
    fields["explosionModules"] = json::array({subModule("SubModulePhysics", rendvaneRef, physics),
                                              subModule("SubModuleDecal", rendvaneRef, decal),
                                              subModule("SubModuleParticleEffects", rendvaneRef, blastBlood),
                                              subModule("SubModuleAutoDespawn", rendvaneRef, despawn)});
    fields["ragdollModules"] = json::array();
    return prefab;
}

}  // namespace testing_support
