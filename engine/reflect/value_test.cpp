/*
 * Checks Value's copy and move handling, its conversions with their error types, its text and
 * truth forms, and equality. The copy test drives one variable through changing payload kinds and
 * uses a shared_ptr's use count to show that old payloads are released. The other tests are small
 * tables or single expectations, with inputs chosen at the edges of rounding, range and parsing.
 */
#include "engine/reflect/value.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace engine::reflect {
namespace {

// Copies and moves carry only the payload of the kind; assigning another kind lets the old
// payload go.
TEST(ValueCopy, AssignmentsAcrossKindsKeepValuesAndReleaseOldPayloads) {
  auto owner = std::make_shared<int>(7);
  const Value text("a long text that does not fit a small buffer");
  const Value number(int64_t{42});
  const Value object = Value::Object(owner, nullptr);
  const Value list = Value::List({Value(1), Value("x")});
  Value v;
  for (int round = 0; round < 2; ++round) {
    // The order makes `v` leave each of these kinds for a different one: text to number, number to
    // object, object to list, list to text, text to object, object to number. The second round
    // adds number to text.
    for (const Value* next : {&text, &number, &object, &list, &text, &object, &number}) {
      v = *next;
      EXPECT_EQ(v, *next);
      EXPECT_EQ(v.ToText(), next->ToText());
      Value moved = Value(*next);
      // Starts as a double, so the move assignment has to switch kinds for all of these payloads.
      Value target(3.5);
      target = std::move(moved);
      EXPECT_EQ(target, *next);
      Value constructed(std::move(target));
      EXPECT_EQ(constructed, *next);
    }
  }
  v = number;
  // The two owners are `owner` itself and the pointer inside `object`; a higher count would mean a
  // payload that was never destroyed.
  EXPECT_EQ(owner.use_count(), 2);  // `object` only: copies assigned over are gone
  const Value& same = v;
  // Self-assignment must return early; for a string, object or list, destroying first would leave
  // nothing to copy from.
  v = same;
  EXPECT_EQ(v, number);
}

TEST(ValueConvert, ToInt32) {
  struct Case {
    Value in;
    int32_t want;
  };
  // 2.5 and 3.5 show that ties go to the even neighbour, 2 and 4, rather than always up.
  const Case cases[] = {
      {Value(2.5), 2},       {Value(3.5), 4},   {Value(-2.5f), -2}, {Value(true), 1},
      {Value(" -42 "), -42}, {Value("+7"), 7},  {Value(int64_t{5}), 5},
  };
  for (const auto& c : cases) EXPECT_EQ(ConvertToInt32(c.in), c.want) << c.in.ToText();
}

TEST(ValueConvert, Failures) {
  EXPECT_THROW(ConvertToInt32(Value("abc")), FormatError);
  EXPECT_THROW(ConvertToInt32(Value("1.5")), FormatError);
  EXPECT_THROW(ConvertToInt32(Value()), InvalidCastError);
  // 3000000000 is valid as int64, so this reaches the int32 range check and not a parse or cast
  // failure.
  EXPECT_THROW(ConvertToInt32(Value(int64_t{3000000000})), OverflowError);
  EXPECT_THROW(ConvertToInt32(Value("3000000000")), OverflowError);
  EXPECT_THROW(ConvertToInt64(Value("99999999999999999999")), OverflowError);
  // 1e19 lies above 2^63, about 9.22e18.
  EXPECT_THROW(ConvertToInt64(Value(1e19)), OverflowError);
  EXPECT_THROW(ConvertToInt32(Value(std::numeric_limits<double>::quiet_NaN())), OverflowError);
  EXPECT_THROW(ConvertToBool(Value("yes")), FormatError);
  EXPECT_THROW(ConvertToFloat(Value("1.2.3")), FormatError);
  EXPECT_THROW(ConvertToText(Value::List({})), InvalidCastError);
}

TEST(ValueConvert, BoolFloatText) {
  EXPECT_TRUE(ConvertToBool(Value("True ")));
  EXPECT_FALSE(ConvertToBool(Value("false")));
  EXPECT_TRUE(ConvertToBool(Value(-1)));
  EXPECT_FALSE(ConvertToBool(Value(0.0)));
  EXPECT_EQ(ConvertToFloat(Value("0.5")), 0.5f);
  EXPECT_EQ(ConvertToDouble(Value(false)), 0.0);
  EXPECT_EQ(ConvertToText(Value(true)), "True");
  EXPECT_EQ(ConvertToText(Value(0.1f)), "0.1");  // float keeps its own shortest text
  EXPECT_EQ(ConvertToText(Value(0.1)), "0.1");
  EXPECT_EQ(ConvertToText(Value(int64_t{-3})), "-3");
}

TEST(ValueText, FormsAndTruth) {
  EXPECT_EQ(Value().ToText(), "");
  EXPECT_EQ(Value(1e20).ToText(), "1E+20");
  EXPECT_EQ(Value(2.0).ToText(), "2");
  EXPECT_FALSE(Truthy(Value()));
  EXPECT_FALSE(Truthy(Value("")));
  // Truth of text depends on its length, not on the number it spells.
  EXPECT_TRUE(Truthy(Value("0")));
  EXPECT_FALSE(Truthy(Value(0)));
  EXPECT_TRUE(Truthy(Value::List({})));
}

TEST(ValueEquality, NumbersByValueReferencesByIdentity) {
  EXPECT_EQ(Value(3), Value(3.0));
  EXPECT_NE(Value(3), Value("3"));
  EXPECT_EQ(Value(), Value(nullptr));
  EXPECT_NE(Value(true), Value(1));
  auto items = std::make_shared<Value::ListType>();
  EXPECT_EQ(Value::SharedList(items), Value::SharedList(items));
  // List puts its items into a new vector on each call, so two empty lists are still different
  // lists.
  EXPECT_NE(Value::List({}), Value::List({}));
  EXPECT_THROW(Value(1).AsString(), std::logic_error);
}

}  // namespace
}  // namespace engine::reflect
