/*
 * Checks both listed dates in different years, and that 24 December gives None, so a match needs
 * the exact day.
 */
#include "data/date_utility.h"

#include <gtest/gtest.h>

namespace kavro::utilities {
namespace {

TEST(DateUtilityTest, SeasonalDates) {
  DateUtility util;
  EXPECT_EQ(util.GetDateEvent(base::DateTime(2031, 2, 14)), DateUtility::DateEvent::Valentine);
  EXPECT_EQ(util.GetDateEvent(base::DateTime(2024, 12, 25)), DateUtility::DateEvent::Christmas);
  EXPECT_EQ(util.GetDateEvent(base::DateTime(2024, 12, 24)), DateUtility::DateEvent::None);
}

}  // namespace
}  // namespace kavro::utilities
