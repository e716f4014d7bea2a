#pragma once
// Copying records by reflection, and making one instance of every registered record class of a
// kind.
//
// A copy walks the declared fields (ENGINE_FIELDS), base classes first. Values copy deep (numbers,
// texts, vectors, curves, plain records, lists); references to engine objects stay shared; a record
// held by reference (std::unique_ptr) that implements QMIDuplicable is copied by this walk again.
// A held record cannot be shared, so one that is not duplicable is copied as the engine copies
// fields. Records have no properties beside their fields, so no property is copied.

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/reflection.h"

namespace Quillmarsh::Shared::Utility {

class QMClassUtility {
public:
    QMClassUtility() = delete;

    // A new record of the source's class, made with its default constructor, holding the source's
    // field values; null when the class is not registered by name (or cannot be made).
    static std::unique_ptr<engine::Record> CopyClass(engine::Record& source);

    // Copies the source's values of the target's fields into the target. The source must be of the
    // target's class or derived from it; otherwise an error is logged and nothing changes.
    static void CopyClassValues(engine::Record& source, engine::Record& target);

    // One new, value-initialised instance of each class in `types` (for example
    // engine::TypeRegistry::all()) that is, or derives from, T and can be made (not abstract), in
    // the order of `types`.
    template <class T>
    static std::vector<std::unique_ptr<T>> CreateInstances(const std::vector<const engine::ClassInfo*>& types) {
        static_assert(std::is_base_of_v<engine::Record, T>, "instances are records");
        std::vector<std::unique_ptr<T>> instances;
        for (const engine::ClassInfo* type : types) {
            if (!type || !type->isA(T::staticClass()) || !type->createRecord) continue;
            std::unique_ptr<engine::Record> record = type->createRecord();
            if (auto* typed = dynamic_cast<T*>(record.get())) {
                record.release();
                instances.emplace_back(typed);
            }
        }
        return instances;
    }

private:
    static std::unique_ptr<engine::Record> CopyClassInternal(engine::Record& source);
    static void CopyClassValuesInternal(engine::Record& source, engine::Record& target);
    static void CopyFields(engine::Record& source, engine::Record& target);
};

}  // namespace Quillmarsh::Shared::Utility
