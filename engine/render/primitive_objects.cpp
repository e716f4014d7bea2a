/*
 * Builds primitive scene objects and registers their shared material as a builtin asset.
 * createPrimitive adds the mesh and renderer, then hands the object to the decorator, if one is
 * set.
 */
#include "engine/render/primitive_objects.h"

#include <string>

#include "engine/mesh/mesh_filter.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/asset_database.h"

namespace engine {

namespace {
// Created on first use and never destroyed, so it can be reached during static initialisation and
// at exit.
PrimitiveDecorator& decorator() {
    static auto* d = new PrimitiveDecorator;
    return *d;
}

const bool registered = [] {
    AssetDatabase::registerBuiltin("Default-Material", [](std::string_view name) -> Object* {
        if (name != "Default-Material") return nullptr;
        Material& m = Material::create("Standard", "Default-Material");
        m.setColor(Color::white());
        return &m;
    });
    return true;
}();
}  // namespace

GameObject& createPrimitive(PrimitiveType type) {
    GameObject& go = GameObject::create(std::string(primitiveName(type)));
    go.addComponent<MeshFilter>().sharedMesh = primitiveMesh(type);
    go.addComponent<MeshRenderer>().setSharedMaterial(AssetDatabase::load<Material>("builtin:Default-Material"));
    // An empty std::function tests false, so having no decorator is fine.
    if (const PrimitiveDecorator& d = decorator()) d(go, type);
    return go;
}

void setPrimitiveDecorator(PrimitiveDecorator d) { decorator() = std::move(d); }

}  // namespace engine
