/*
 * Keeps one process-wide list of components and fans each bulk call out to its members. Every read
 * or change of the list goes through one accessor, which first drops dead entries. Bulk operations
 * and list queries share a single walk over a copy of that list, so a callback may register or
 * remove components without disturbing the loop. Guards such as "already exploded" are left to
 * each component's own method.
 */
#include "dismemberment/RendvaneAPI.h"

#include <algorithm>

#include "dismemberment/Rendvane.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Ref;
using Objects = std::vector<Ref<GameObject>>;

namespace {

// In registration order. A member that died without leaving (its run ended) is pruned on access.
std::vector<Ref<Rendvane>>& activeRendvanes() {
    // Built on first use, so a registration made during static initialisation elsewhere still
    // finds a constructed list.
    static std::vector<Ref<Rendvane>> members;
    std::erase_if(members, [](const Ref<Rendvane>& r) { return !r; });
    return members;
}

template <class Fn>
void forEachMember(Fn&& fn) {
    // The copy lives until the loop ends. Iterating the registry itself would break when a
    // callback reaches the accessor, whose pruning can shift elements under the iterator.
    for (const Ref<Rendvane>& member : RendvaneAPI::GetActiveRendvanes())
        if (Rendvane* r = member.get()) fn(*r);
}

template <class Fn>
Objects gather(Fn&& fn) {
    Objects out;
    forEachMember([&](Rendvane& r) {
        // Held in a local so that both iterators below come from the same list; calling fn twice
        // would pair iterators of two vectors. Members yielding 2 and 3 objects give 5 entries,
        // the first member's 2 leading.
        const Objects objects = fn(r);
        out.insert(out.end(), objects.begin(), objects.end());
    });
    return out;
}

}  // namespace

void RendvaneAPI::AddRendvane(Rendvane* rendvane) {
    auto& members = activeRendvanes();
    // A null pointer or a second registration changes nothing, so a repeated set-up cannot make
    // bulk calls hit a component twice.
    if (rendvane && std::find(members.begin(), members.end(), rendvane) == members.end()) members.emplace_back(rendvane);
}

void RendvaneAPI::RemoveRendvane(Rendvane* rendvane) {
    std::erase_if(activeRendvanes(), [&](const Ref<Rendvane>& r) { return r.get() == rendvane; });
}

std::vector<Ref<Rendvane>> RendvaneAPI::GetActiveRendvanes() { return activeRendvanes(); }

// Counts after pruning, so dead components are not included.
int32_t RendvaneAPI::ActiveRendvanes() { return static_cast<int32_t>(activeRendvanes().size()); }

void RendvaneAPI::ExecuteExplosionAll() {
    forEachMember([](Rendvane& r) { r.ExecuteExplosion(); });
}
void RendvaneAPI::ExecuteExplosionAll(float radialForce) {
    forEachMember([&](Rendvane& r) { r.ExecuteExplosion(radialForce); });
}
void RendvaneAPI::ExecuteExplosionAll(engine::Vector3 position, float force) {
    forEachMember([&](Rendvane& r) { r.ExecuteExplosion(position, force); });
}
void RendvaneAPI::ExecuteRagdollAll() {
    forEachMember([](Rendvane& r) { r.ExecuteRagdoll(); });
}
void RendvaneAPI::SceneCleanup() {
    forEachMember([](Rendvane& r) { r.SceneCleanup(); });
}
void RendvaneAPI::DespawnAllObjects() {
    forEachMember([](Rendvane& r) { r.DespawnAllObjects(); });
}
void RendvaneAPI::DespawnAllDetachedObjects() {
    forEachMember([](Rendvane& r) { r.DespawnDetachedObjects(); });
}
void RendvaneAPI::DespawnAllParticles() {
    forEachMember([](Rendvane& r) { r.DespawnParticles(); });
}
void RendvaneAPI::ResetCharacters() {
    forEachMember([](Rendvane& r) { r.ResetCharacter(); });
}
void RendvaneAPI::RecordHierarchies() {
    forEachMember([](Rendvane& r) { r.RecordHierarchy(); });
}
void RendvaneAPI::RestoreHierarchies() {
    forEachMember([](Rendvane& r) { r.RestoreHierarchy(); });
}
void RendvaneAPI::SetComponentColors() {
    forEachMember([](Rendvane& r) { r.SetComponentColor(); });
}
void RendvaneAPI::SetComponentColors(engine::Color color) {
    forEachMember([&](Rendvane& r) { r.SetComponentColor(color); });
}

Objects RendvaneAPI::GetAllCreatedObjects() {
    return gather([](Rendvane& r) { return r.GetCreatedObjects(); });
}
Objects RendvaneAPI::GetAllDetachedChildren() {
    return gather([](Rendvane& r) { return r.GetDetachedChildren(); });
}
Objects RendvaneAPI::GetAllActiveParticles() {
    return gather([](Rendvane& r) { return r.GetActiveParticles(); });
}
Objects RendvaneAPI::GetAllActiveCutParticles() {
    return gather([](Rendvane& r) { return r.GetActiveCutParticles(); });
}
Objects RendvaneAPI::GetActiveExplosionParticles() {
    return gather([](Rendvane& r) { return r.GetActiveExplosionParticles(); });
}

}  // namespace Quillmarsh::Rendvane
