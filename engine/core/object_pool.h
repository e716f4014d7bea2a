#pragma once
// Object pools: reuse short-lived things instead of making and destroying them.
//
// ObjectPool<T> hands out items of a handle-like type T (for scene objects, Ref<GameObject>) made by
// a create callback, and takes them back. It knows which items it has handed out, so a release of
// something it never gave out, or a second release of the same item, is refused with an error in the
// log instead of corrupting the pool. RecordPool<T> keeps plain records for reuse.
//
//   ObjectPool<Ref<GameObject>> pool({
//       .create = [&] { return Ref<GameObject>(instantiate(*prefab)); },
//       .onGet = [](Ref<GameObject>& o) { o->setActive(true); },
//       .onRelease = [](Ref<GameObject>& o) { o->setActive(false); },
//       .onDestroy = [](Ref<GameObject>& o) { destroy(o); },
//   });
//
// Pools are not thread-safe; they are used on the main thread.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

namespace detail {
void logPoolRefusal(const std::string& itemName, bool alreadyInPool);
void logRecordPoolNull();

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};

// An item that can no longer be used (a destroyed object behind a Ref) is dropped, not handed out.
template <class T>
bool poolItemAlive(const T& item) {
    if constexpr (IsRef<T>::value) return static_cast<bool>(item);
    else if constexpr (std::is_pointer_v<T>) return item != nullptr;
    else return true;
}
// What identifies an item: a Ref by its slot and generation (which outlive the target), anything
// else by its value.
template <class T>
auto poolKey(const T& item) {
    if constexpr (IsRef<T>::value) return item.key();
    else return item;
}
template <class T>
std::string poolItemName(const T& item) {
    if constexpr (IsRef<T>::value) {
        if (auto* p = item.get()) return "'" + asObject(p)->name() + "'";
        return "a destroyed object";
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_pointer_t<T>>) {
        return item ? "'" + item->name() + "'" : "null";
    } else {
        return "an item";
    }
}
}  // namespace detail

template <class T>
class ObjectPool {
public:
    struct Settings {
        std::function<T()> create = {};             // required: makes a new item when the pool is empty
        std::function<void(T&)> onGet = {};         // after an item is taken (new or reused)
        std::function<void(T&)> onRelease = {};     // when an item comes back, before it is kept or destroyed
        std::function<void(T&)> onDestroy = {};     // when an item is discarded (past maxSize, or clear())
        bool collectionCheck = true;             // log an error for a second release of the same item
        int defaultCapacity = 10;                // room reserved for waiting items; below 0 counts as 0
        int maxSize = 10000;                     // [Limit: >= 1] waiting items kept; a release past it destroys
    };

    explicit ObjectPool(Settings settings) : s_(std::move(settings)) {
        assert(s_.create && "an object pool needs a create callback");
        assert(s_.maxSize >= 1 && "an object pool keeps at least one item");
        inactive_.reserve(static_cast<size_t>(std::max(0, s_.defaultCapacity)));
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    // Does not run onDestroy: whatever the items refer to may be gone by then. Call clear() first.
    ~ObjectPool() = default;

    // The most recently released item that is still usable, or a new one; onGet runs on it.
    T get() {
        T item{};
        bool found = false;
        while (!inactive_.empty()) {
            item = std::move(inactive_.back());
            inactive_.pop_back();
            if (detail::poolItemAlive(item)) {
                found = true;
                break;
            }
            --countAll_;  // destroyed while it waited
        }
        if (!found) {
            item = s_.create();
            ++countAll_;
        }
        active_.insert(detail::poolKey(item));
        if (s_.onGet) s_.onGet(item);
        return item;
    }

    // Takes an item back: onRelease runs, then it waits for reuse, or is destroyed when maxSize items
    // already wait. An item this pool did not hand out (never, or not since its last release) is
    // refused: the pool stays as it was, and an error is logged (for a repeated release only with the
    // collection check on). Returns whether the item was taken back.
    bool release(T item) {
        auto it = active_.find(detail::poolKey(item));
        if (it == active_.end()) {
            const bool inPool = contains(item);
            if (!inPool || s_.collectionCheck) detail::logPoolRefusal(detail::poolItemName(item), inPool);
            return false;
        }
        active_.erase(it);
        if (s_.onRelease) s_.onRelease(item);
        if (static_cast<int>(inactive_.size()) < s_.maxSize) {
            inactive_.push_back(std::move(item));
        } else {
            --countAll_;
            if (s_.onDestroy) s_.onDestroy(item);
        }
        return true;
    }

    // Forgets an item handed out that will not come back (destroyed while it was out): it no longer
    // counts, and no callback runs. False, and nothing changes, for an item the pool did not hand out.
    bool drop(const T& item) {
        auto it = active_.find(detail::poolKey(item));
        if (it == active_.end()) return false;
        active_.erase(it);
        --countAll_;
        return true;
    }

    // Destroys every waiting item; items handed out stay counted as active.
    void clear() {
        std::vector<T> items;
        items.swap(inactive_);
        countAll_ -= static_cast<int>(items.size());
        for (T& item : items)
            if (s_.onDestroy) s_.onDestroy(item);
    }

    int countActive() const { return static_cast<int>(active_.size()); }
    int countInactive() const { return static_cast<int>(inactive_.size()); }
    // Active plus inactive.
    int countAll() const { return countAll_; }
    int maxSize() const { return s_.maxSize; }
    bool isHandedOut(const T& item) const { return active_.count(detail::poolKey(item)) != 0; }

private:
    bool contains(const T& item) const {
        const auto key = detail::poolKey(item);
        for (const T& w : inactive_)
            if (detail::poolKey(w) == key) return true;
        return false;
    }

    Settings s_;
    std::vector<T> inactive_;
    std::unordered_set<decltype(detail::poolKey(std::declval<const T&>()))> active_;
    int countAll_ = 0;
};

// Plain records kept for reuse: get() hands out a waiting record, or a default-constructed one when
// none waits. The pool does not reset records; the caller clears what it used before release().
template <class T>
class RecordPool {
public:
    std::unique_ptr<T> get() {
        if (inactive_.empty()) return std::make_unique<T>();
        std::unique_ptr<T> r = std::move(inactive_.back());
        inactive_.pop_back();
        return r;
    }
    // A null record is refused with an error in the log.
    void release(std::unique_ptr<T> record) {
        if (!record) {
            detail::logRecordPoolNull();
            return;
        }
        inactive_.push_back(std::move(record));
    }
    int countInactive() const { return static_cast<int>(inactive_.size()); }
    void clear() { inactive_.clear(); }

private:
    std::vector<std::unique_ptr<T>> inactive_;
};

}  // namespace engine
