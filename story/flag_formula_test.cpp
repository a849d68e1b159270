#include "story/flag_formula.h"

#include <gtest/gtest.h>

#include <limits>

namespace adv {
namespace {

class FlagFormulaTest : public ::testing::Test {
 protected:
  SparseArray<int32_t> lflg, lwrk, gflg, gwrk;
  FlagBanks banks{&lflg, &lwrk, &gflg, &gwrk};
  FlagLookup lookup = banks.Lookup();
};

TEST_F(FlagFormulaTest, FormulasFollowPrecedenceAndIntegerSteps) {
  lwrk.Set(1, 5);
  gwrk.Set(2, 7);
  struct Case {
    const char* text;
    std::optional<float> value;
  } cases[] = {
      {" 2 + 3 * 4", 14},
      {"7 / 2", 3},
      {"-7 / 2", std::nullopt},  // the sign is an operator without a left operand
      {"5 / 0", 0},
      {"10 - 2 - 3", 5},
      {"2 * 3 + 4 * 5", 26},
      {"lwrk[1] + 1", 6},
      {"lwrk[9] + 1", 1},
      {"gwrk[2] * lwrk[1]", 35},
      {"lwrk[1]", std::nullopt},  // a lone reference is parsed as a number
      {"42", 42},
      {"", std::nullopt},
      {"abc + 1", std::nullopt},
      {"2 + ", std::nullopt},
      {"3 $ + 4", 7},  // characters that fit neither are dropped
      // Intermediate results pass as seven-digit text: eight digits cannot be read again.
      {"4000 * 4000 + 1", std::nullopt},
      {"4000 * 4000", 16000000},
      // The sum wraps; the last step is read from its seven-digit text.
      {"2147483647 + 1", -2147484000.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FlagFormula::CalcFromString(c.text, lookup), c.value);
  }
}

TEST_F(FlagFormulaTest, CalcWithUnknownOperatorGivesLowestFloat) {
  EXPECT_EQ(FlagFormula::Calc("1", "%", "2", lookup), std::numeric_limits<float>::lowest());
  EXPECT_EQ(FlagFormula::Calc("-2147483648", "/", "-1", lookup), -2147483648.0f);
}

TEST_F(FlagFormulaTest, FlagValuesAndFormulaText) {
  EXPECT_EQ(FlagFormula::ParseFlagValue("TRUE"), 1);
  EXPECT_EQ(FlagFormula::ParseFlagValue("False"), 0);
  EXPECT_EQ(FlagFormula::ParseFlagValue(" 7 "), 7);
  EXPECT_EQ(FlagFormula::ParseFlagValue("yes"), std::nullopt);
  EXPECT_EQ(FlagFormula::ParseFlagValue(std::nullopt), std::nullopt);
  EXPECT_EQ(FlagFormula::FormulaText("lwrk[0] = 2 + 3"), " 2 + 3");
  EXPECT_EQ(FlagFormula::FormulaText("lwrk[0] = 2 = 3"), " 2 ");
  EXPECT_EQ(FlagFormula::FormulaText("lwrk[0] 2"), std::nullopt);
}

}  // namespace
}  // namespace adv
