/*
 * Checks three independent helpers: a dictionary's text form, the serialisable colour and
 * predicate removal from a sorted set. The dictionary tests cover writing, tolerant reading, a
 * round trip and the inputs that make reading fail.
 */
#include <gtest/gtest.h>

#include "framework/dictionary_json.h"
#include "framework/serializable_color.h"
#include "framework/sorted_set_extensions.h"

namespace core {
namespace {

using Dict = DictionaryJson::Dictionary<std::string, int32_t>;

TEST(DictionaryJsonTest, WritesQuotedEntriesInOrder) {
  EXPECT_EQ(DictionaryJson::ToJson(Dict{}), "{}");
  EXPECT_EQ(DictionaryJson::ToJson(Dict{{"catalog_a.json", 3}}), "{\"catalog_a.json\": \"3\"}");
  // Insertion order is kept, with no sorting by key, and numbers are quoted like strings.
  EXPECT_EQ(DictionaryJson::ToJson(Dict{{"b", -1}, {"a", 20}}), "{\"b\": \"-1\",\"a\": \"20\"}");
}

TEST(DictionaryJsonTest, ReadsLeniently) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, int32_t>> entries;
  };
  // Doubled braces are tolerated. A piece without a colon and one with a colon inside its key are
  // skipped, and blanks around a number are ignored.
  const Case cases[] = {
      {"{}", {}},
      {"", {}},
      {"{{\"a\":\"1\", \"b\": \"2\"}}", {{"a", 1}, {"b", 2}}},
      {"{\"a\": \"1\",junk,\"k:x\": \"2\",\"c\": \" -3 \"}", {{"a", 1}, {"c", -3}}},
  };
  for (const auto& c : cases) {
    Dict read = DictionaryJson::FromJson<std::string, int32_t>(c.text);
    // Copied into a vector so that the comparison covers order as well as content.
    std::vector<std::pair<std::string, int32_t>> got(read.begin(), read.end());
    EXPECT_EQ(got, c.entries) << c.text;
  }
  Dict written{{"x.json", 7}, {"y.json", 0}};
  Dict back = DictionaryJson::FromJson<std::string, int32_t>(DictionaryJson::ToJson(written));
  EXPECT_EQ(std::vector(back.begin(), back.end()), std::vector(written.begin(), written.end()));
}

TEST(DictionaryJsonTest, BadValuesAndRepeatedKeysFail) {
  // Tolerance ends at a well-formed entry: a value that is no number, or a key seen twice, fails
  // the whole read.
  EXPECT_THROW((DictionaryJson::FromJson<std::string, int32_t>("{\"a\": \"x\"}")), std::invalid_argument);
  EXPECT_THROW((DictionaryJson::FromJson<std::string, int32_t>("{\"a\": \"1\",\"a\": \"2\"}")),
               std::invalid_argument);
}

TEST(SerializableColorTest, CachesAndConverts) {
  SerializableColor color(engine::Color{0.999f, 1.0f, -0.5f, 0.5f});
  engine::Color32 bytes = color;
  // 0.999 * 255 is 254.7 and truncates to 254; -0.5 is clamped to 0.
  EXPECT_EQ(bytes, (engine::Color32{254, 255, 0, 127}));
  EXPECT_EQ(color.ColorArray()->size(), 4u);

  SerializableColor read;
  read.SetColorArray(std::vector<float>{1, 1, 1});
  // Three floats are too few, so the array is replaced as a whole, not padded with an alpha.
  EXPECT_EQ(read.GetColor(), (engine::Color{0, 0, 0, 0}));
  EXPECT_EQ(*read.ColorArray(), std::vector<float>(4, 0.0f));

  SerializableColor fromBytes(engine::Color32{255, 0, 51, 255});
  EXPECT_EQ(fromBytes.GetColor(), (engine::Color{1, 0, 0.2f, 1}));
}

TEST(SortedSetExtensionsTest, RemovesAndRefills) {
  std::set<int> set{1, 2, 3, 4};
  SortedSetExtensions::RemoveWithClear(set, [](int v) { return v % 2 == 0; });
  EXPECT_EQ(set, (std::set<int>{1, 3}));
  // Nothing matches, yet the set is still emptied and refilled; its content must survive that.
  SortedSetExtensions::RemoveWithClear(set, [](int) { return false; });
  EXPECT_EQ(set, (std::set<int>{1, 3}));
}

}  // namespace
}  // namespace core
