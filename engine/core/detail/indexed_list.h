#pragma once
// Engine-internal: a list of non-owning pointers in the order they were added, with removal in
// constant time. Each item carries a ListHook that remembers its place; removal leaves a hole that
// passes skip, and the holes are squeezed out (keeping the order) once they make up half the list and
// no pass is running. An item must leave the list before it is destroyed.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

namespace engine::detail {

class ListHook {
public:
    ListHook() = default;
    // A copy of an item is not listed where the item is.
    ListHook(const ListHook&) {}
    ListHook& operator=(const ListHook&) { return *this; }
    ~ListHook() { assert(!linked() && "an item was destroyed while still listed"); }
    bool linked() const { return index_ != kUnlinked; }

private:
    template <class T>
    friend class IndexedList;
    static constexpr uint32_t kUnlinked = UINT32_MAX;
    uint32_t index_ = kUnlinked;
};

template <class T>
class IndexedList {
public:
    IndexedList() = default;
    IndexedList(const IndexedList&) = delete;
    IndexedList& operator=(const IndexedList&) = delete;
    ~IndexedList() { clear(); }

    // Adds at the end; false (and no change) when the hook is listed already.
    bool add(T& item, ListHook& hook) {
        if (hook.linked()) return false;
        hook.index_ = static_cast<uint32_t>(entries_.size());
        entries_.push_back({&item, &hook});
        return true;
    }
    // Removes the item; nothing when it is not listed.
    void remove(ListHook& hook) {
        if (!hook.linked()) return;
        assert(hook.index_ < entries_.size() && entries_[hook.index_].hook == &hook && "listed in another list");
        entries_[hook.index_] = {};
        hook.index_ = ListHook::kUnlinked;
        ++holes_;
        if (passes_ > 0) return;
        while (!entries_.empty() && !entries_.back().item) {
            entries_.pop_back();
            --holes_;
        }
        if (holes_ * 2 > entries_.size()) compact();
    }
    void clear() {
        for (Entry& e : entries_)
            if (e.hook) e.hook->index_ = ListHook::kUnlinked;
        entries_.clear();
        holes_ = 0;
    }

    size_t size() const { return entries_.size() - holes_; }
    bool empty() const { return size() == 0; }

    // Calls fn(T&) for the items listed when the pass began, in order; items removed meanwhile are
    // skipped, items added meanwhile wait for the next pass. fn may add and remove items.
    template <class Fn>
    void forEach(Fn&& fn) {
        ++passes_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i)
            if (T* item = entries_[i].item) fn(*item);
        if (--passes_ == 0 && holes_ * 2 > entries_.size()) compact();
    }
    // Calls fn(T&) for every listed item until it returns false; fn must not add or remove items.
    template <class Fn>
    bool visit(Fn&& fn) const {
        for (const Entry& e : entries_)
            if (e.item && !fn(*e.item)) return false;
        return true;
    }

    // Sorts the items (a strict weak order on T&); outside passes only.
    template <class Less>
    void sort(Less&& less) {
        assert(passes_ == 0);
        compact();
        std::stable_sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) { return less(*a.item, *b.item); });
        renumber();
    }
    // The last item, or null.
    T* back() const { return entries_.empty() ? nullptr : entries_.back().item; }

private:
    struct Entry {
        T* item = nullptr;
        ListHook* hook = nullptr;
    };
    void compact() {
        if (holes_ == 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.item; });
        holes_ = 0;
        renumber();
    }
    void renumber() {
        for (size_t i = 0; i < entries_.size(); ++i) entries_[i].hook->index_ = static_cast<uint32_t>(i);
    }

    std::vector<Entry> entries_;
    size_t holes_ = 0;
    int passes_ = 0;
};

}  // namespace engine::detail
