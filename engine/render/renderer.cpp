/*
 * Manages a renderer's material slots and tells shared assets apart from the renderer's own
 * instances. The shared array is what gets read and saved, while ownInstances_ records which of
 * its materials may be changed without affecting other users. materials() replaces foreign entries
 * with copies, and material() goes through it, so even reading one material this way can create
 * instances for all slots.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/mesh/mesh.h"

namespace engine {

void Renderer::setSharedMaterials(std::vector<Ref<Material>> materials) { sharedMaterials_ = std::move(materials); }

Ref<Material> Renderer::sharedMaterial() const {
    return sharedMaterials_.empty() ? Ref<Material>() : sharedMaterials_.front();
}

void Renderer::setSharedMaterial(Ref<Material> material) {
    if (sharedMaterials_.empty()) sharedMaterials_.emplace_back();
    sharedMaterials_.front() = material;
}

bool Renderer::isOwnInstance(const Material* m) const {
    return std::any_of(ownInstances_.begin(), ownInstances_.end(), [&](const Ref<Material>& r) { return r.get() == m; });
}

std::vector<Ref<Material>> Renderer::materials() {
    std::erase_if(ownInstances_, [](const Ref<Material>& r) { return !r; });
    for (Ref<Material>& slot : sharedMaterials_) {
        Material* m = slot.get();
        // Empty slots stay empty, and instances made earlier are kept, so repeated calls copy
        // nothing new. An asset used in two slots gets two separate copies.
        if (!m || isOwnInstance(m)) continue;
        Material& copy = Material::createCopy(*m);
        copy.setName(m->name() + " (Instance)");
        slot = copy;
        ownInstances_.emplace_back(copy);
    }
    return sharedMaterials_;
}

void Renderer::setMaterials(std::vector<Ref<Material>> materials) {
    sharedMaterials_ = std::move(materials);
    for (const Ref<Material>& m : sharedMaterials_)
        if (m && !isOwnInstance(m.get())) ownInstances_.push_back(m);
}

Ref<Material> Renderer::material() {
    std::vector<Ref<Material>> all = materials();
    return all.empty() ? Ref<Material>() : all.front();
}

void Renderer::setMaterial(Ref<Material> material) {
    std::vector<Ref<Material>> all = sharedMaterials_;
    if (all.empty()) all.emplace_back();
    all.front() = material;
    setMaterials(std::move(all));
}

// A subclass that overrides this alone also gets matching world bounds from bounds().
Bounds Renderer::localBounds() const { return Bounds(); }

Bounds Renderer::bounds() const { return localBounds().transformed(transform().localToWorldMatrix()); }

// With the list empty, materials taken over from the source count as foreign, so the clone's first
// materials() call copies them.
void Renderer::onCloned(const Component& /*source*/) { ownInstances_.clear(); }

void Renderer::visitFields(FieldVisitor& v) {
    Super::visitFields(v);
    v.field("sharedMaterials", typeOf<std::vector<Ref<Material>>>(), &sharedMaterials_);
}

}  // namespace engine
