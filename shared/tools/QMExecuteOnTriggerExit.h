#pragma once
// Starts its host when a trigger collider of the host's object stops touching a collider whose object passes the
// filter.

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "shared/tools/QMExecuteClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMExecuteOnTriggerExit : public QMExecuteClassBase {
    ENGINE_CLASS(QMExecuteOnTriggerExit, QMExecuteClassBase)
public:
    bool useLayerFilter = false;
    engine::LayerMask matchingLayers{0};
    bool useTagFilter = false;
    std::vector<std::string> matchingTags;
    ENGINE_FIELDS(useLayerFilter, matchingLayers, useTagFilter, matchingTags)

    std::string ModuleName() const override { return "On Trigger Exit"; }
    std::string ModuleInfo() const override {
        return "Starts when an attached trigger collider has stopped touching the trigger.";
    }
    void ComponentOnTriggerExit(engine::ScriptBehaviour& baseComponent, const Action& action,
                                engine::Collider& other) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
