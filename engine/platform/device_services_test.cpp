/*
 * Tests the application's focus and pause notifications, and the seeding and bounds of Random. The
 * first test shows that the two kinds of handler do not receive each other's events and that
 * removing one stops its calls but not the focus state. The second compares two runs from the same
 * seed, then tries empty, very wide and floating-point ranges.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/platform/device_services.h"
#include "engine/platform/random.h"

namespace engine::platform {
namespace {

TEST(ApplicationTest, FocusAndPauseHandlersAreSeparateAndRemovable) {
  std::vector<bool> focus, pause;
  uint64_t f = Application::AddFocusHandler([&](bool v) { focus.push_back(v); });
  uint64_t p = Application::AddPauseHandler([&](bool v) { pause.push_back(v); });
  EXPECT_NE(f, p);
  EXPECT_TRUE(Application::IsFocused());
  Application::NotifyFocus(false);
  Application::NotifyPause(true);
  EXPECT_FALSE(Application::IsFocused());
  Application::RemoveFocusHandler(f);
  Application::NotifyFocus(true);
  // Only the first focus change was recorded; the second came after the removal, yet IsFocused
  // below still follows it.
  EXPECT_EQ(focus, std::vector<bool>{false});
  EXPECT_EQ(pause, std::vector<bool>{true});
  EXPECT_TRUE(Application::IsFocused());
}

TEST(RandomTest, SeededRunsRepeatAndStayInRange) {
  auto draw = [] {
    std::vector<int> out;
    for (int i = 0; i < 50; ++i) out.push_back(Random::Range(0, 22));
    return out;
  };
  Random::InitState(7);
  auto first = draw();
  Random::InitState(7);
  EXPECT_EQ(draw(), first);
  std::set<int> seen(first.begin(), first.end());
  EXPECT_GE(*seen.begin(), 0);
  // The upper bound of an integer range is exclusive: Range(0, 22) may give at most 21.
  EXPECT_LE(*seen.rbegin(), 21);
  EXPECT_GT(seen.size(), 10u);
  // Empty and extreme ranges.
  EXPECT_EQ(Random::Range(5, 5), 5);
  // A range whose end is at or below its start gives the start.
  EXPECT_EQ(Random::Range(5, 2), 5);
  // This span is 4294967295 wide, more than an int can hold, so computing the width in int would
  // overflow.
  int wide = Random::Range(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
  float v = Random::Range(2.0f, 3.0f);
  EXPECT_GE(v, 2.0f);
  // Unlike the integer form, the float form is allowed to return its upper bound.
  EXPECT_LE(v, 3.0f);
}

}  // namespace
}  // namespace engine::platform
