/*
 * Copies records through their reflected fields. Making a new record and filling an existing one
 * both end in CopyFields, which calls CopyClassInternal again for a held duplicable record, so
 * nested ones are copied to any depth.
 */
#include "shared/utility/QMClassUtility.h"

#include "engine/core/log.h"
#include "shared/utility/QMIDuplicable.h"

namespace Quillmarsh::Shared::Utility {

std::unique_ptr<engine::Record> QMClassUtility::CopyClass(engine::Record& source) { return CopyClassInternal(source); }

std::unique_ptr<engine::Record> QMClassUtility::CopyClassInternal(engine::Record& source) {
    const engine::ClassInfo* type = engine::TypeRegistry::find(source.classInfo().name);
    // The registry must return this very descriptor; another class registered under the same name,
    // or none, ends the copy with null.
    if (type != &source.classInfo() || !type->createRecord) return nullptr;
    std::unique_ptr<engine::Record> copy = type->createRecord();
    CopyFields(source, *copy);
    return copy;
}

void QMClassUtility::CopyClassValues(engine::Record& source, engine::Record& target) {
    CopyClassValuesInternal(source, target);
}

void QMClassUtility::CopyClassValuesInternal(engine::Record& source, engine::Record& target) {
    if (&source == &target) return;
    // The source may be more derived than the target, but not the reverse, because CopyFields
    // pairs fields by position.
    if (!source.classInfo().isA(target.classInfo())) {
        engine::Log::error("CopyClassValues: " + source.classInfo().name + " has not the fields of " +
                           target.classInfo().name);
        return;
    }
    CopyFields(source, target);
}

void QMClassUtility::CopyFields(engine::Record& source, engine::Record& target) {
    // The target's fields are the first ones of the source's list: fields are listed base first.
    const std::vector<engine::FieldRef> to = engine::fieldsOf(target);
    const std::vector<engine::FieldRef> from = engine::fieldsOf(source);
    // With 3 target fields and 5 source fields, the source's last two are ignored.
    for (size_t i = 0; i < to.size() && i < from.size(); ++i) {
        const engine::TypeDesc& type = *to[i].type;
        if (from[i].type != &type) continue;
        // An empty or non-duplicable held record falls through to the ordinary copy below.
        if (type.kind == engine::TypeKind::PolyRecord) {
            engine::Record* held = type.polyGet(from[i].value);
            if (held && dynamic_cast<QMIDuplicable*>(held)) {
                type.polySet(to[i].value, CopyClassInternal(*held));
                continue;
            }
        }
        type.copy(to[i].value, from[i].value);
    }
}

}  // namespace Quillmarsh::Shared::Utility
