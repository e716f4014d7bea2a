#pragma once
// Starts its host when a trigger collider of the host's object starts touching a collider whose object passes the
// filter.

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "shared/tools/QMExecuteClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMExecuteOnTriggerEnter : public QMExecuteClassBase {
    ENGINE_CLASS(QMExecuteOnTriggerEnter, QMExecuteClassBase)
public:
    bool useLayerFilter = false;
    engine::LayerMask matchingLayers{0};
    bool useTagFilter = false;
    std::vector<std::string> matchingTags;
    ENGINE_FIELDS(useLayerFilter, matchingLayers, useTagFilter, matchingTags)

    std::string ModuleName() const override { return "On Trigger Enter"; }
    std::string ModuleInfo() const override {
        return "Starts when an attached trigger collider collides with another.";
    }
    void ComponentOnTriggerEnter(engine::ScriptBehaviour& baseComponent, const Action& action,
                                 engine::Collider& other) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
