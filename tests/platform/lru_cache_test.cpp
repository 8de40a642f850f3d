// The cache bounded by cost, least recently used first out.
#include "platform/lru_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace colvaro {
namespace {

TEST(LruCacheTest, LetsTheLeastRecentlyUsedGoFirst) {
  LruCache<int, std::string> cache(10);
  EXPECT_TRUE(cache.Put(1, "one", 3));
  EXPECT_TRUE(cache.Put(2, "two", 3));
  EXPECT_TRUE(cache.Put(3, "three", 3));
  EXPECT_EQ(cache.Keys(), (std::vector<int>{3, 2, 1}));
  // Finding 1 makes it the most recent: 2 is now the first to go.
  ASSERT_NE(cache.Find(1), nullptr);
  EXPECT_EQ(*cache.Find(1), "one");
  EXPECT_EQ(cache.Keys(), (std::vector<int>{1, 3, 2}));
  EXPECT_TRUE(cache.Put(4, "four", 3));  // 12 > 10: 2 goes
  EXPECT_EQ(cache.Keys(), (std::vector<int>{4, 1, 3}));
  EXPECT_EQ(cache.Find(2), nullptr);
  EXPECT_EQ(cache.Cost(), 9u);
  // A dear one takes several of the least recent with it.
  EXPECT_TRUE(cache.Put(5, "five", 7));
  EXPECT_EQ(cache.Keys(), (std::vector<int>{5, 4}));
  EXPECT_EQ(cache.Cost(), 10u);
  // Putting a key again replaces it, as the most recent, at its new cost.
  EXPECT_TRUE(cache.Put(4, "FOUR", 1));
  EXPECT_EQ(cache.Keys(), (std::vector<int>{4, 5}));
  EXPECT_EQ(*cache.Find(4), "FOUR");
  EXPECT_EQ(cache.Cost(), 8u);
  // Contains does not count as a use.
  EXPECT_TRUE(cache.Contains(5));
  EXPECT_EQ(cache.Keys(), (std::vector<int>{4, 5}));
}

TEST(LruCacheTest, TooDearErasedAndNewBudgets) {
  LruCache<int, int> cache(10);
  cache.Put(1, 10, 4);
  cache.Put(2, 20, 4);
  EXPECT_FALSE(cache.Put(3, 30, 11)) << "dearer than the whole budget";
  EXPECT_EQ(cache.Keys(), (std::vector<int>{2, 1}));
  EXPECT_FALSE(cache.Put(2, 21, 11)) << "the old value of the key goes all the same";
  EXPECT_EQ(cache.Keys(), (std::vector<int>{1}));
  cache.Put(2, 20, 4);
  cache.Put(3, 30, 2);
  cache.Erase(2);
  cache.Erase(9);
  EXPECT_EQ(cache.Keys(), (std::vector<int>{3, 1}));
  EXPECT_EQ(cache.Cost(), 6u);
  cache.SetBudget(3);  // the least recent go to meet it
  EXPECT_EQ(cache.Keys(), (std::vector<int>{3}));
  cache.Clear();
  EXPECT_TRUE(cache.Keys().empty());
  EXPECT_EQ(cache.Cost(), 0u);
}

}  // namespace
}  // namespace colvaro
