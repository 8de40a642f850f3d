// A cache bounded by the cost of what it holds (bytes, say): when a new value
// takes it over its budget, the values used least recently go first. Not
// thread-safe by itself: its owner guards it.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <map>
#include <utility>
#include <vector>

namespace colvaro {

template <typename Key, typename Value>
class LruCache {
 public:
  explicit LruCache(std::size_t budget) : budget_(budget) {}

  // The value kept under `key`, now the most recently used; nullptr when
  // there is none. The pointer holds until the cache is next changed.
  Value* Find(const Key& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return &found->second->value;
  }
  bool Contains(const Key& key) const { return index_.count(key) != 0; }

  // Keeps `value` under `key` (replacing what was there) as the most recently
  // used, then lets the least recently used others go until the total cost is
  // within the budget. A value that alone costs more than the budget is not
  // kept (false).
  bool Put(const Key& key, Value value, std::size_t cost) {
    Erase(key);
    if (cost > budget_) return false;
    order_.push_front({key, std::move(value), cost});
    index_.emplace(key, order_.begin());
    cost_ += cost;
    Trim();
    return true;
  }

  void Erase(const Key& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return;
    cost_ -= found->second->cost;
    order_.erase(found->second);
    index_.erase(found);
  }

  void Clear() {
    order_.clear();
    index_.clear();
    cost_ = 0;
  }

  // A new budget, the least recently used let go to meet it.
  void SetBudget(std::size_t budget) {
    budget_ = budget;
    Trim();
  }

  std::size_t Cost() const { return cost_; }
  std::size_t Budget() const { return budget_; }
  // The keys from the most recently used to the least.
  std::vector<Key> Keys() const {
    std::vector<Key> keys;
    keys.reserve(order_.size());
    for (const Entry& e : order_) keys.push_back(e.key);
    return keys;
  }

 private:
  void Trim() {
    while (cost_ > budget_) {
      const auto& last = order_.back();
      cost_ -= last.cost;
      index_.erase(last.key);
      order_.pop_back();
    }
  }

  struct Entry {
    Key key;
    Value value;
    std::size_t cost;
  };
  std::size_t budget_;
  std::size_t cost_ = 0;
  std::list<Entry> order_;  // the most recently used first
  std::map<Key, typename std::list<Entry>::iterator> index_;
};

}  // namespace colvaro
