#pragma once
// Stops its host when a trigger collider of the host's object stops touching a collider whose object passes the
// filter.

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "shared/tools/QMStopClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMStopOnTriggerExit : public QMStopClassBase {
    ENGINE_CLASS(QMStopOnTriggerExit, QMStopClassBase)
public:
    bool useLayerFilter = false;
    engine::LayerMask matchingLayers{0};
    bool useTagFilter = false;
    std::vector<std::string> matchingTags;
    ENGINE_FIELDS(useLayerFilter, matchingLayers, useTagFilter, matchingTags)

    std::string ModuleName() const override { return "On Trigger Exit"; }
    std::string ModuleInfo() const override {
        return "Stops when an attached trigger has stopped touching the trigger.";
    }
    void ComponentOnTriggerExit(engine::ScriptBehaviour& baseComponent, const Action& action,
                                engine::Collider& other) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
