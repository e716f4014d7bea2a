#pragma once
// Starts its host when a non-trigger collider of the host's object starts touching another whose object passes the
// filter.

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "shared/tools/QMExecuteClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMExecuteOnCollisionEnter : public QMExecuteClassBase {
    ENGINE_CLASS(QMExecuteOnCollisionEnter, QMExecuteClassBase)
public:
    bool useLayerFilter = false;
    engine::LayerMask matchingLayers{0};
    bool useTagFilter = false;
    std::vector<std::string> matchingTags;
    ENGINE_FIELDS(useLayerFilter, matchingLayers, useTagFilter, matchingTags)

    std::string ModuleName() const override { return "On Collision Enter"; }
    std::string ModuleInfo() const override {
        return "Starts when an attached non-trigger collider collides with another.";
    }
    void ComponentOnCollisionEnter(engine::ScriptBehaviour& baseComponent, const Action& action,
                                   const engine::Collision& collision) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
