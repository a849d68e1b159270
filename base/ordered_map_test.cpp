/*
 * Checks OrderedMap through its public interface with string keys and int values. The first test
 * follows one map through assignment, erasure and re-insertion, so each step relies on the state
 * left by the one before. The second covers copying, the two kinds of equality, and moving.
 */
#include "base/ordered_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

using Map = OrderedMap<std::string, int>;

std::vector<std::string> Keys(const Map& m) {
  std::vector<std::string> out;
  for (const auto& [k, v] : m) out.push_back(k);
  return out;
}

TEST(OrderedMapTest, KeepsInsertionOrderThroughAssignAndErase) {
  Map m;
  EXPECT_TRUE(m.insert_or_assign("b", 1).second);
  EXPECT_TRUE(m.insert_or_assign("a", 2).second);
  EXPECT_TRUE(m.insert_or_assign("c", 3).second);
  EXPECT_FALSE(m.insert_or_assign("b", 10).second);  // assigned in place
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(m.at("b"), 10);

  EXPECT_FALSE(m.try_emplace("a", 99).second);  // existing value kept
  EXPECT_EQ(m.at("a"), 2);
  EXPECT_FALSE(m.insert({"c", 42}).second);
  EXPECT_EQ(m.at("c"), 3);

  EXPECT_TRUE(m.erase("a"));
  EXPECT_FALSE(m.erase("a"));
  m["a"] = 5;  // re-added at the end
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(m.size(), 3u);

  // The iterator form of erase returns the entry after the removed one, here "c".
  auto it = m.erase(m.find("b"));
  EXPECT_EQ(it->first, "c");
  EXPECT_EQ(m.get("b"), nullptr);
  EXPECT_FALSE(m.contains("b"));
  EXPECT_THROW(m.at("b"), std::out_of_range);
  EXPECT_EQ(m.find("zz"), m.end());
}

TEST(OrderedMapTest, CopiesAreIndependentAndEqualityIgnoresOrder) {
  Map a{{"x", 1}, {"y", 2}};
  Map b = a;
  // Changing and extending b must leave a untouched, which fails if the copied index still refers
  // to a's entries.
  b.at("x") = 7;
  b["z"] = 3;
  EXPECT_EQ(a.at("x"), 1);  // the copy's index points into its own entries
  EXPECT_EQ(b.at("x"), 7);
  EXPECT_EQ(Keys(b), (std::vector<std::string>{"x", "y", "z"}));

  Map c{{"y", 2}, {"x", 1}};
  EXPECT_TRUE(a == c);
  EXPECT_FALSE(a.EqualsInOrder(c));
  EXPECT_TRUE(a.EqualsInOrder(Map{{"x", 1}, {"y", 2}}));
  EXPECT_FALSE(a == Map({{"x", 1}, {"y", 3}}));
  EXPECT_FALSE(a == Map({{"x", 1}}));

  // Lookup after the move shows that the index iterators still match the moved list.
  Map moved = std::move(b);
  EXPECT_EQ(moved.at("z"), 3);
  moved.clear();
  EXPECT_TRUE(moved.empty());
  EXPECT_FALSE(moved.contains("z"));
}

}  // namespace
}  // namespace base
