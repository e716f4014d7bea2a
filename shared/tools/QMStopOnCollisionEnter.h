#pragma once
// Stops its host when a non-trigger collider of the host's object starts touching another whose object passes the
// filter.

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "shared/tools/QMStopClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMStopOnCollisionEnter : public QMStopClassBase {
    ENGINE_CLASS(QMStopOnCollisionEnter, QMStopClassBase)
public:
    bool useLayerFilter = false;
    engine::LayerMask matchingLayers{0};
    bool useTagFilter = false;
    std::vector<std::string> matchingTags;
    ENGINE_FIELDS(useLayerFilter, matchingLayers, useTagFilter, matchingTags)

    std::string ModuleName() const override { return "On Collision Enter"; }
    std::string ModuleInfo() const override {
        return "Stops when an attached non-trigger collider collides with another.";
    }
    void ComponentOnCollisionEnter(engine::ScriptBehaviour& baseComponent, const Action& action,
                                   const engine::Collision& collision) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
