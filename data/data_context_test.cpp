#include "data/data_context.h"

#include <gtest/gtest.h>

#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::data {
namespace {

TEST(DataContextTest, UnsetSourcesAnswerNullAndYearOne) {
  DataContext::Reset();
  EXPECT_EQ(DataContext::Master(), nullptr);
  EXPECT_EQ(DataContext::User(), nullptr);
  EXPECT_EQ(DataContext::ServerTime().Ticks(), 0);
  EXPECT_EQ(DataContext::JapanServerTime().Hour(), 9);
}

TEST(DataContextTest, ScopedContextInstallsAndRestores) {
  auto outer = std::make_shared<api::types::master::All>();
  ScopedDataContext a(outer, nullptr, base::DateTime(2026, 3, 1, 20, 0, 0));
  {
    auto master = std::make_shared<api::types::master::All>();
    auto user = std::make_shared<api::types::user::All>();
    ScopedDataContext b(master, user, base::DateTime(2026, 3, 31, 16, 30, 0));
    EXPECT_EQ(DataContext::Master(), master);
    EXPECT_EQ(DataContext::User(), user);
    // Japan time crosses midnight into April.
    EXPECT_EQ(DataContext::JapanServerTime().Month(), 4);
    EXPECT_EQ(DataContext::JapanServerTime().Hour(), 1);
    b.SetNow(base::DateTime(2026, 3, 31, 14, 0, 0));
    EXPECT_EQ(DataContext::JapanServerTime().Day(), 31);
    auto replaced = std::make_shared<api::types::master::All>();
    b.SetMaster(replaced);
    EXPECT_EQ(DataContext::Master(), replaced);
  }
  EXPECT_EQ(DataContext::Master(), outer);
  EXPECT_EQ(DataContext::User(), nullptr);
  EXPECT_EQ(DataContext::ServerTime().Day(), 1);
}

}  // namespace
}  // namespace kavro::data
