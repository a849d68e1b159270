/*
 * Checks how a screen address splits into name segments and query parameters, and how the
 * parameter bag converts, compares, merges and copies its values. The address tests build a
 * SceneState and read its Names and Data; the bag tests drive SceneData directly, starting from a
 * query text or from an empty bag.
 */
#include "framework/scene_data.h"

#include <gtest/gtest.h>

#include "framework/scene_state.h"

namespace core {
namespace {

struct AddressCase {
  const char* address;
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::string>> bag;
};

TEST(SceneStateTest, ParsesAddresses) {
  // The first "=" ends the key, so "k=v=w" gives "v=w". A pair without "=" is dropped, while an
  // empty key or an empty value is kept. The last of two equal keys wins, and "+" and the
  // malformed "%zz" stay as written.
  const AddressCase cases[] = {
      {"scene://Formation", {"Formation"}, {}},
      {"scene://Shipyard/Dock?no=2&mode=a%20b", {"Shipyard", "Dock"}, {{"no", "2"}, {"mode", "a b"}}},
      {"scene://X?k=v=w", {"X"}, {{"k", "v=w"}}},
      {"scene://X?k", {"X"}, {}},
      {"scene://X?=v", {"X"}, {{"", "v"}}},
      {"scene://X?k=", {"X"}, {{"k", ""}}},
      {"scene://X?a=1&a=2", {"X"}, {{"a", "2"}}},
      {"scene://A?b=1?c", {"A"}, {{"b", "1?c"}}},
      {"scene://X?p=%E6%B5%B7+%zz", {"X"}, {{"p", "海+%zz"}}},
      {"Home?a=1", {"Home?a=1"}, {}},
      {"Home/", {"Home", ""}, {}},
  };
  for (const auto& c : cases) {
    SceneState state(c.address);
    EXPECT_EQ(state.Names, c.names) << c.address;
    // The count is checked first, so an extra entry cannot slip through. The "<absent>" default
    // tells a missing key from one with an empty value.
    ASSERT_EQ(state.Data->Count(), static_cast<int>(c.bag.size())) << c.address;
    for (const auto& [key, value] : c.bag) EXPECT_EQ(state.Data->GetString(key, "<absent>"), value) << c.address;
  }
  SceneState sub("scene://Shipyard/Dock/x");
  EXPECT_EQ(sub.Name(), "Shipyard");
  EXPECT_EQ(sub.SubName(), "Dock");
  EXPECT_EQ(SceneState("scene://Formation").SubName(), "");
}

TEST(SceneStateTest, QueryWritesIntoTheCallersBag) {
  auto bag = std::make_shared<SceneData>();
  bag->Set("k", std::string("mine"));
  bag->Set("other", 7);
  SceneState state("scene://A?k=query", bag);
  EXPECT_EQ(state.Data, bag);
  EXPECT_EQ(bag->GetString("k"), "query");
  EXPECT_EQ(bag->GetInt("other"), 7);
}

TEST(SceneStateTest, EqualityLooksAtSegmentsAndValueIdentity) {
  SceneState deeper("scene://A/B");
  EXPECT_FALSE(SceneState("scene://A").Equals(&deeper));
  SceneState empty("scene://A");
  SceneState full("scene://A?x=1");
  EXPECT_TRUE(empty.Equals(&full));   // an empty bag equals every bag
  // Not symmetric: x is in full but missing from empty.
  EXPECT_FALSE(full.Equals(&empty));
  SceneState same("scene://A?x=1");
  EXPECT_FALSE(full.Equals(&same));  // equal text, distinct value objects
  // The clone keeps the same value objects, which is what makes the identity comparison succeed.
  SceneState shared("scene://A", std::make_shared<SceneData>(full.Data->Clone()));
  EXPECT_TRUE(full.Equals(&shared));
}

TEST(SceneDataTest, TypedGettersParseTheTextForm) {
  // "12.5" and "1,000.5" do not parse as integers, so GetInt falls back to the given default.
  // Blanks around the 3 are accepted.
  SceneData bag("i=12&f=12.5&b=true&l=-9000000000&t= 3 &g=1,000.5");
  bag.Set("n", 5);
  bag.Set("flag", false);
  EXPECT_EQ(bag.GetInt("i"), 12);
  EXPECT_EQ(bag.GetInt("f", -1), -1);
  EXPECT_FLOAT_EQ(bag.GetFloat("f"), 12.5f);
  EXPECT_TRUE(bag.GetBool("b"));
  EXPECT_EQ(bag.GetLong("l"), -9000000000LL);
  EXPECT_EQ(bag.GetInt("t"), 3);
  EXPECT_DOUBLE_EQ(bag.GetDouble("g"), 1000.5);
  EXPECT_EQ(bag.GetInt("g", -1), -1);
  EXPECT_EQ(bag.GetString("n"), "5");
  EXPECT_EQ(bag.GetString("flag"), "False");
  EXPECT_EQ(bag.GetString("absent", "def"), "def");
  EXPECT_EQ(bag.Get<int>("n"), 5);
  EXPECT_EQ(bag.Get<int>("absent", 9), 9);
  // Get wants the stored type itself: the entry holds a bool and is not converted.
  EXPECT_THROW(bag.Get<int>("flag"), std::bad_any_cast);
}

TEST(SceneDataTest, AddMergeRemoveAndClone) {
  SceneData bag;
  bag.Add("a", 1);
  EXPECT_THROW(bag.Add("a", 2), std::invalid_argument);
  SceneData other("a=9&b=2");
  bag.Merge(&other);
  bag.Merge(nullptr);
  EXPECT_EQ(bag.GetInt("a"), 9);
  // Merging overwrote "a" in place, so "b" comes second.
  EXPECT_EQ(bag.Entries()[1].first, "b");
  SceneData copy = bag.Clone();
  EXPECT_TRUE(copy.Equals(&bag));
  bag.Remove("a");
  EXPECT_FALSE(bag.Exist("a"));
  EXPECT_TRUE(copy.Exist("a"));
  bag.Clear();
  EXPECT_EQ(bag.Count(), 0);
}

}  // namespace
}  // namespace core
