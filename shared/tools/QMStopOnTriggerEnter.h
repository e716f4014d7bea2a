#pragma once
// Stops its host when a trigger collider of the host's object starts touching a collider whose object passes the
// filter.

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "shared/tools/QMStopClassBase.h"

namespace Quillmarsh::Shared::Tools::QMInspector {

class QMStopOnTriggerEnter : public QMStopClassBase {
    ENGINE_CLASS(QMStopOnTriggerEnter, QMStopClassBase)
public:
    bool useLayerFilter = false;
    engine::LayerMask matchingLayers{0};
    bool useTagFilter = false;
    std::vector<std::string> matchingTags;
    ENGINE_FIELDS(useLayerFilter, matchingLayers, useTagFilter, matchingTags)

    std::string ModuleName() const override { return "On Trigger Enter"; }
    std::string ModuleInfo() const override { return "Stops when an attached trigger collider collides with another."; }
    void ComponentOnTriggerEnter(engine::ScriptBehaviour& baseComponent, const Action& action,
                                 engine::Collider& other) override;
};

}  // namespace Quillmarsh::Shared::Tools::QMInspector
