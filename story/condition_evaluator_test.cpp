/*
 * Runs condition texts through the whole path of compiler and evaluator, with flag references read
 * from banks that the tests fill. Each table row gives either an expected boolean with no error,
 * or no value and the start of the error text. The second test calls the bank lookup directly,
 * without a condition.
 */
#include "story/condition_evaluator.h"

#include <gtest/gtest.h>

namespace adv {
namespace {

TEST(ConditionEvaluatorTest, Values) {
  SparseArray<int32_t> lflg, lwrk, gflg, gwrk;
  lflg.Set(1, 1);
  lflg.Set(3, 1);
  lwrk.Set(0, 2);
  gflg.Set(10, 1);
  gwrk.Set(1, 4);
  // The banks are passed in member order: lflg, lwrk, gflg, gwrk.
  FlagBanks banks{&lflg, &lwrk, &gflg, &gwrk};

  struct Case {
    const char* condition;
    std::optional<bool> value;
    const char* errorPrefix;
  } cases[] = {
      {"lflg[3] == 1", true, ""},
      {"lflg[99] == 0", true, ""},
      {"lwrk[0] >= 2 && lflg[1] == 1", true, ""},
      {"lwrk[0] >= 3 && lflg[1] == 1", false, ""},
      {"gflg[10] == 1 && gwrk[1] >= 4", true, ""},
      {"lwrk[0] == 1.0", false, ""},
      {"lwrk[0] == 2 == true", true, ""},
      {"a == a", true, ""},
      {"true", true, ""},
      {"FALSE", false, ""},
      {"lflg[1] != 1", std::nullopt, "Implement Needed: <<< Symbol: lflg > IndexerNode: [ < Long: 1 >>"},
      {"lflg[1] || true", std::nullopt, "Implement Needed: "},
      {"lwrk[0] >= -1", std::nullopt, "If evaluator not supported Arithmetic Operators."},
      {"lwrk[0] + 1 >= 1", std::nullopt, "If evaluator not supported Arithmetic Operators."},
      {"{1} == 1", std::nullopt, "Not supported: "},
      {"", std::nullopt, "Not supported: "},
      {"foo[1] == 1", std::nullopt, "Unknown flag bank: foo"},
      {"1[2] == 1", std::nullopt, "Indexer needs"},
      {"== 1", false, ""},
      {"null == 1", std::nullopt, "Equality needs a left value"},
      {"lflg[1] >= true", std::nullopt, "Cannot compare as integers"},
      {"1 && true", std::nullopt, "Cannot combine as booleans"},
      {"lflg[1]", std::nullopt, "Condition is not a boolean"},
      {"99999999999999999999999 == 1", std::nullopt, "Bad number"},
      {"lflg[1 + 2] == 1", std::nullopt, "Condition does not compile"},
  };
  // In "== 1" the builder puts the lone 1 on the left with nothing on the right, so the result is
  // false, while "null == 1" has no left value and fails.
  for (const Case& k : cases) {
    ConditionResult r = ConditionEvaluator::Evaluate(k.condition, banks.Lookup());
    EXPECT_EQ(r.value, k.value) << k.condition << " -> " << r.error;
    // An empty prefix matches any error text, so rows with a value need the extra check below.
    EXPECT_EQ(r.error.rfind(k.errorPrefix, 0), 0u) << k.condition << " -> " << r.error;
    if (k.value) {
      EXPECT_TRUE(r.error.empty()) << k.condition;
    }
  }
}

TEST(ConditionEvaluatorTest, GetValueFromName) {
  SparseArray<int32_t> lwrk;
  // Negative indexes are legal keys.
  lwrk.Set(-3, 7);
  FlagBanks banks{nullptr, &lwrk, nullptr, nullptr};
  EXPECT_EQ(banks.GetValueFromName("lwrk", -3), 7);
  EXPECT_EQ(banks.GetValueFromName("", 42), 42);
  // The lflg pointer is null here, which reads as no value, not as 0.
  EXPECT_EQ(banks.GetValueFromName("lflg", 1), std::nullopt);
  // Bank names are case-sensitive.
  EXPECT_EQ(banks.GetValueFromName("LWRK", 1), std::nullopt);
}

}  // namespace
}  // namespace adv
