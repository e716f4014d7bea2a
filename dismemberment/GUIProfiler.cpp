/*
 * Draws rows of counts and refreshes them at intervals. The waking step leaves a single overlay;
 * after that, each overlay pass draws the stored counts and advances a counter, which triggers a
 * recount from the active components and the object pools. The drawing reads only the stored
 * fields, so the pool queries are not paid for on each pass.
 */
#include "dismemberment/GUIProfiler.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/overlay.h"
#include "dismemberment/Rendvane.h"
#include "dismemberment/RendvaneAPI.h"
#include "dismemberment/submodules/SubModuleParticleEffects.h"
#include "shared/tools/QMPool.h"

namespace Quillmarsh::Rendvane {

using engine::GameObject;
using engine::Ref;
using Shared::Tools::QMPool;

// The search finds this overlay too, so a result above 1 means that another one is present.
void GUIProfiler::awake() {
    // Overlays asked to go but still there count too: two that wake in one frame both go.
    if (engine::findObjectsOfTypeIncludingDestroyPending<GUIProfiler>().size() > 1) {
        engine::destroy(gameObject());
        return;
    }
    // The flag is read only here; changing it after waking has no effect.
    if (dontDestroyOnLoad) engine::SceneManager::dontDestroyOnLoad(gameObject());
}

void GUIProfiler::onGUI() {
    engine::OverlayStyle style = engine::Overlay::skin().label;
    style.textColor = color;
    const struct {
        int32_t count;
        const char* name;
    } rows[] = {{activeRendvanes, "<b>Rendvanes</b>"},
                {poolCountActive, "Pool Count Active"},
                {poolCountInactive, "Pool Count Inactive"},
                {particlePoolCountActive, "Particle Pool Count Active"},
                {particlePoolCountInactive, "Particle Pool Count Inactive"}};
    for (int k = 0; k < 5; ++k) {
        // Rows are 20 units apart: with offset.y 0, row 0 is at 10 and row 3 at 70.
        const float y = offset.y + 10 + 20.0f * static_cast<float>(k);
        engine::Overlay::label({offset.x + 10, y, 175, 20}, std::to_string(rows[k].count), style);
        engine::Overlay::label({offset.x + 50, y, 175, 20}, rows[k].name, style);
    }
    // The rows are drawn before this test, so the first count is taken at the end of pass 60 and
    // first shown on pass 61.
    if (++calculateCounter >= 60) Recount();
}

void GUIProfiler::Recount() {
    calculateCounter = 0;
    const std::vector<Ref<Rendvane>> rendvanes = RendvaneAPI::GetActiveRendvanes();
    activeRendvanes = static_cast<int32_t>(rendvanes.size());
    if (rendvanes.empty()) return;
    const Rendvane& first = *rendvanes.front();
    // The part pool is looked up by the first component's pooledMesh; without references or that
    // object both counts become 0.
    const GameObject* part = first._defaultReferences ? first._defaultReferences->pooledMesh.get() : nullptr;
    poolCountActive = part ? QMPool::GetCountActive(*part) : 0;
    poolCountInactive = part ? QMPool::GetCountInactive(*part) : 0;

    particlePoolCountActive = particlePoolCountInactive = 0;
    // Each template once, however many characters share it.
    std::vector<const GameObject*> templates;
    auto collect = [&](const SubModuleParticleEffects* particles) {
        if (!particles) return;
        for (const auto& entry : particles->particleClasses) {
            const Ref<GameObject> templateObject = SubModuleParticleEffects::TemplateOf(entry);
            if (templateObject && std::find(templates.begin(), templates.end(), templateObject.get()) == templates.end())
                templates.push_back(templateObject.get());
        }
    };
    for (const Ref<Rendvane>& rendvane : rendvanes) {
        if (!rendvane) continue;
        collect(rendvane->GetSubModuleCut<SubModuleParticleEffects>());
        collect(rendvane->GetSubModuleExplosion<SubModuleParticleEffects>());
    }
    // Pool counts belong to a template. If three characters share one with 4 active instances, the
    // sum gets 4, not 12.
    for (const GameObject* templateObject : templates) {
        particlePoolCountActive += QMPool::GetCountActive(*templateObject);
        particlePoolCountInactive += QMPool::GetCountInactive(*templateObject);
    }
}

}  // namespace Quillmarsh::Rendvane
