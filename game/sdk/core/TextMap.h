#pragma once
// A map from text keys that keeps insertion order, as the native side enumerates its maps
// (written bytes depend on it). Setting a key again replaces its value in place.
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Fernvale {

template <class V>
class TextMap {
public:
    using Entry = std::pair<std::string, V>;

    TextMap() = default;
    TextMap(std::initializer_list<Entry> entries) {
        for (const Entry& entry : entries) Set(entry.first, entry.second);
    }

    void Set(std::string key, V value) {
        if (auto found = index_.find(key); found != index_.end()) {
            entries_[found->second].second = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
    }
    const V* Find(const std::string& key) const {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }
    void Reserve(std::size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const TextMap& other) const requires std::equality_comparable<V> {
        return entries_ == other.entries_;
    }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace Fernvale
