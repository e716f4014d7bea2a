#pragma once
// Untyped access to collections: lists seen through their reflection descriptors (a reflected list
// field, a list made here for an element type named at run time) and ranges that can only be walked
// front to back.

#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/reflection.h"

namespace Quillmarsh::Shared::Utility {

class QMCollectionsUtility {
public:
    QMCollectionsUtility() = delete;

    // An untyped value: a reflected value seen through its descriptor (a field of a reflected object,
    // an AnyList, an element read from a list), or a range that can only be walked. Empty reads as
    // none.
    struct Value {
        const engine::TypeDesc* type = nullptr;
        void* value = nullptr;
        // A walk-only range: calls `visit` on each element in order until it returns false.
        std::function<void(const std::function<bool(const Value&)>& visit)> walk;

        explicit operator bool() const { return (type && value) || walk; }

        static Value of(const engine::FieldRef& field) { return {field.type, field.value, {}}; }
        static Value of(const engine::AnyList& list) { return {list.type(), list.value(), {}}; }
        template <class T>
        requires(!std::is_same_v<std::remove_cv_t<T>, engine::FieldRef> &&
                 !std::is_same_v<std::remove_cv_t<T>, engine::AnyList>) static Value of(T& value) {
            return {&engine::typeOf<T>(), &value, {}};
        }
        // Walks `range` (which must outlive the value), each element as a reflected value.
        template <class Range>
        static Value walking(Range& range) {
            return {nullptr, nullptr, [&range](const std::function<bool(const Value&)>& visit) {
                        for (auto& element : range)
                            if (!visit(of(element))) return;
                    }};
        }
    };

    // True for a list and for a walk-only range.
    static bool IsCollection(const Value& obj);
    // A new, empty list of elements of `type`; not valid, with an error, when that type cannot be
    // listed.
    static engine::AnyList CreateListOfType(const engine::TypeDesc& type);
    // A new list of `length` value-initialised elements of `type`; not valid, with an error, for a
    // negative length or a type that cannot be listed.
    static engine::AnyList CreateArrayOfType(const engine::TypeDesc& type, int32_t length);
    // A list's element count; a range's, counted by walking it once; -1 for anything else.
    static int32_t GetCollectionSize(const Value& collection);
    // The element at `index` of a list or a range (walked up to it); none for a negative index, one
    // beyond the end, or something that is not a collection.
    static Value GetCollectionItemAtIndex(const Value& collection, int32_t index);

    // Takes the element at oldIndex out and inserts it at newIndex of the shortened list. Nothing when
    // either index lies outside the list.
    template <class T>
    static void MoveItem(std::vector<T>& collection, int32_t oldIndex, int32_t newIndex) {
        const auto count = static_cast<int32_t>(collection.size());
        if (oldIndex < 0 || newIndex < 0 || oldIndex >= count || newIndex >= count) return;
        T item = std::move(collection[static_cast<size_t>(oldIndex)]);
        collection.erase(collection.begin() + oldIndex);
        collection.insert(collection.begin() + newIndex, std::move(item));
    }
};

}  // namespace Quillmarsh::Shared::Utility
