/*
 * Creates, measures and indexes collections whose element type is known only at run time. A query
 * first tries the value as a reflected list, which its descriptor answers directly, and otherwise
 * calls walk with a visitor that counts or searches. Creation ends in makeList, which logs a
 * failure but still returns the list, so callers need to check valid().
 */
#include "shared/utility/QMCollectionsUtility.h"

#include <string>

#include "engine/core/log.h"

namespace Quillmarsh::Shared::Utility {

namespace {
bool isList(const QMCollectionsUtility::Value& v) {
    return v.type && v.value && v.type->kind == engine::TypeKind::List;
}

engine::AnyList makeList(const engine::TypeDesc& type, size_t length) {
    engine::AnyList list = engine::AnyList::make(type, length);
    if (!list.valid()) engine::Log::error("No list can be made of " + std::string(type.name));
    return list;
}
}  // namespace

bool QMCollectionsUtility::IsCollection(const Value& obj) { return isList(obj) || static_cast<bool>(obj.walk); }

engine::AnyList QMCollectionsUtility::CreateListOfType(const engine::TypeDesc& type) { return makeList(type, 0); }

engine::AnyList QMCollectionsUtility::CreateArrayOfType(const engine::TypeDesc& type, int32_t length) {
    // Checked before the cast, since a negative length would turn into a huge size_t.
    if (length < 0) {
        engine::Log::error("An array cannot have " + std::to_string(length) + " elements");
        return {};
    }
    return makeList(type, static_cast<size_t>(length));
}

int32_t QMCollectionsUtility::GetCollectionSize(const Value& collection) {
    if (isList(collection)) return static_cast<int32_t>(collection.type->listSize(collection.value));
    if (!collection.walk) return -1;
    int32_t count = 0;
    collection.walk([&](const Value&) {
        ++count;
        return true;
    });
    return count;
}

QMCollectionsUtility::Value QMCollectionsUtility::GetCollectionItemAtIndex(const Value& collection, int32_t index) {
    if (index < 0) return {};
    if (isList(collection)) {
        if (static_cast<size_t>(index) >= collection.type->listSize(collection.value)) return {};
        return {&collection.type->element(), collection.type->listAt(collection.value, static_cast<size_t>(index)), {}};
    }
    if (!collection.walk) return {};
    Value found;
    int32_t position = 0;
    collection.walk([&](const Value& element) {
        // For index 2, positions 0 and 1 continue the walk; the third element is kept and false
        // stops it. If the range ends sooner, found stays empty.
        if (position++ < index) return true;
        found = element;
        return false;
    });
    return found;
}

}  // namespace Quillmarsh::Shared::Utility
