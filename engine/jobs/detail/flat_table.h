#pragma once
// Engine-internal: the open-addressing table behind NativeHashMap and NativeHashSet. Linear probing
// over a power-of-two array kept at most half full; removal shifts the following entries back, so no
// tombstones are needed. Lookups do not change the table, so several jobs may read one at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::detail {

template <class K>
uint64_t nativeHash(const K& key) {
    uint64_t h;
    if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) h = static_cast<uint64_t>(key);
    else h = static_cast<uint64_t>(std::hash<K>{}(key));
    // Fibonacci mixing spreads consecutive integers over the table.
    return h * 0x9E3779B97F4A7C15ull;
}

template <class K, class V>
class FlatTable {
public:
    explicit FlatTable(int capacity) { rehash(slotsFor(capacity)); }

    int count() const { return count_; }
    int capacity() const { return static_cast<int>(used_.size() / 2); }

    // The value slot of `key`, or null.
    const V* find(const K& key) const {
        if (count_ == 0) return nullptr;
        for (size_t i = home(key);; i = (i + 1) & mask_) {
            if (!used_[i]) return nullptr;
            if (keys_[i] == key) return &values_[i];
        }
    }
    V* find(const K& key) { return const_cast<V*>(std::as_const(*this).find(key)); }

    // Inserts or, with overwrite, replaces. Returns true when the key was new.
    bool insert(const K& key, const V& value, bool overwrite) {
        if (V* v = find(key)) {
            if (overwrite) *v = value;
            return false;
        }
        if (static_cast<size_t>(count_ + 1) * 2 > used_.size()) rehash(used_.size() * 2);
        size_t i = home(key);
        while (used_[i]) i = (i + 1) & mask_;
        used_[i] = 1;
        keys_[i] = key;
        values_[i] = value;
        ++count_;
        return true;
    }

    bool erase(const K& key) {
        if (count_ == 0) return false;
        size_t i = home(key);
        while (true) {
            if (!used_[i]) return false;
            if (keys_[i] == key) break;
            i = (i + 1) & mask_;
        }
        // Backward-shift: move later entries of the probe run into the gap when their home allows.
        size_t gap = i;
        for (size_t j = (gap + 1) & mask_; used_[j]; j = (j + 1) & mask_) {
            const size_t h = home(keys_[j]);
            const bool movable = gap <= j ? (h <= gap || h > j) : (h <= gap && h > j);
            if (movable) {
                keys_[gap] = keys_[j];
                values_[gap] = values_[j];
                gap = j;
            }
        }
        used_[gap] = 0;
        keys_[gap] = K{};
        values_[gap] = V{};
        --count_;
        return true;
    }

    void clear() {
        std::fill(used_.begin(), used_.end(), uint8_t{0});
        count_ = 0;
    }

    template <class F>
    void forEach(F&& f) const {
        for (size_t i = 0; i < used_.size(); ++i)
            if (used_[i]) f(keys_[i], values_[i]);
    }

private:
    static size_t slotsFor(int capacity) {
        size_t n = 16;
        while (n < static_cast<size_t>(capacity > 0 ? capacity : 0) * 2) n *= 2;
        return n;
    }
    size_t home(const K& key) const { return static_cast<size_t>(nativeHash(key) >> shift_) & mask_; }
    void rehash(size_t slots) {
        std::vector<K> keys = std::move(keys_);
        std::vector<V> values = std::move(values_);
        std::vector<uint8_t> used = std::move(used_);
        keys_.assign(slots, K{});
        values_.assign(slots, V{});
        used_.assign(slots, 0);
        mask_ = slots - 1;
        shift_ = 64;
        for (size_t s = slots; s > 1; s >>= 1) --shift_;
        count_ = 0;
        for (size_t i = 0; i < used.size(); ++i)
            if (used[i]) insert(keys[i], values[i], false);
    }

    std::vector<K> keys_;
    std::vector<V> values_;
    std::vector<uint8_t> used_;
    size_t mask_ = 0;
    int shift_ = 60;
    int count_ = 0;
};

}  // namespace engine::detail
