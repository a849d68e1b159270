#include "base/stable_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace base {
namespace {

using Row = std::pair<int, std::string>;

TEST(StableSortTest, EqualKeysKeepTheirOrder) {
  std::vector<Row> rows = {{2, "a"}, {1, "b"}, {2, "c"}, {1, "d"}, {3, "e"}, {2, "f"}};
  auto key = [](const Row& r) { return r.first; };
  auto asc = rows;
  StableSortBy(asc, key);
  EXPECT_EQ(asc, (std::vector<Row>{{1, "b"}, {1, "d"}, {2, "a"}, {2, "c"}, {2, "f"}, {3, "e"}}));
  auto desc = rows;
  StableSortByDescending(desc, key);
  EXPECT_EQ(desc, (std::vector<Row>{{3, "e"}, {2, "a"}, {2, "c"}, {2, "f"}, {1, "b"}, {1, "d"}}));
  // A ThenBy chain: sort by the minor key first, then stably by the major key.
  std::vector<Row> chain = {{2, "z"}, {1, "y"}, {2, "x"}, {1, "w"}};
  StableSortBy(chain, [](const Row& r) { return r.second; });
  StableSortBy(chain, key);
  EXPECT_EQ(chain, (std::vector<Row>{{1, "w"}, {1, "y"}, {2, "x"}, {2, "z"}}));
}

// Nearly in order (insertion) and far from it (past the insertion budget): the one stable order.
TEST(StableSortTest, NearlySortedGivesTheStableOrder) {
  std::vector<Row> nearly;
  for (int i = 0; i < 40; ++i) nearly.push_back({i / 3, std::to_string(i)});
  std::swap(nearly[5], nearly[6]);
  std::swap(nearly[20], nearly[30]);
  std::vector<Row> reversed(nearly.rbegin(), nearly.rend());
  auto less = [](const Row& a, const Row& b) { return a.first < b.first; };
  for (auto rows : {nearly, reversed}) {
    auto expected = rows;
    std::stable_sort(expected.begin(), expected.end(), less);
    StableSortNearlySorted(rows, less);
    EXPECT_EQ(rows, expected);
  }
}

}  // namespace
}  // namespace base
