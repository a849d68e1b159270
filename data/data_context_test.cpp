/*
 * Checks the facade with nothing installed, with one service overridden and with nested scopes.
 * The sources are one global pointer, so what each test sees depends on construction order and on
 * scopes ending in reverse.
 */
#include "data/data_context.h"

#include <gtest/gtest.h>

#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::data {
namespace {

TEST(DataContextTest, UnsetSourcesAnswerNullAndYearOne) {
  SetDataSources(nullptr);
  EXPECT_EQ(DataContext::Master(), nullptr);
  EXPECT_EQ(DataContext::User(), nullptr);
  EXPECT_EQ(DataContext::ServerTime().Ticks(), 0);
  EXPECT_EQ(DataContext::JapanServerTime().Hour(), 9);
  EXPECT_EQ(DataContext::Culture(), "ja-JP");
  EXPECT_FALSE(DataContext::AudioClipExists("Sound/a.wav"));
  EXPECT_EQ(DataContext::ActiveDeckTotalValue(), 0);
  // The default task is already complete, so Result() can be read without waiting. The default
  // ignores the voice function.
  engine::Task<bool> sent = Sources().UnlockVoices([] { return DataSources::VoiceList(); });
  ASSERT_TRUE(sent.IsCompleted());
  EXPECT_FALSE(sent.Result());
}

// A test's sources change one service and keep the others of what was installed before.
TEST(DataContextTest, ForwardingSourcesKeepWhatTheyDoNotOverride) {
  auto master = std::make_shared<api::types::master::All>();
  ScopedDataContext context(master);
  context.SetCulture("en-US");
  // `deck` captures `context` when it is constructed, before it is itself installed, so the master
  // and culture still come from there.
  struct Deck : ForwardingDataSources {
    int32_t ActiveDeckTotalValue() override { return 1234; }
  } deck;
  {
    ScopedDataSources scoped(&deck);
    EXPECT_EQ(DataContext::ActiveDeckTotalValue(), 1234);
    EXPECT_EQ(DataContext::Master(), master);
    EXPECT_EQ(DataContext::Culture(), "en-US");
  }
  // `context` has no override for this total, so it forwards to the defaults and gives 0.
  EXPECT_EQ(DataContext::ActiveDeckTotalValue(), 0);
  EXPECT_EQ(&Sources(), &context);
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
    // 14:00 plus 9 hours is 23:00, still the 31st, whereas 16:30 gave 01:30 the next day.
    b.SetNow(base::DateTime(2026, 3, 31, 14, 0, 0));
    EXPECT_EQ(DataContext::JapanServerTime().Day(), 31);
    auto replaced = std::make_shared<api::types::master::All>();
    b.SetMaster(replaced);
    EXPECT_EQ(DataContext::Master(), replaced);
  }
  EXPECT_EQ(DataContext::Master(), outer);
  EXPECT_EQ(DataContext::User(), nullptr);
  // This is the UTC day: 20:00 on the 1st is already the 2nd in Japan time.
  EXPECT_EQ(DataContext::ServerTime().Day(), 1);
}

}  // namespace
}  // namespace kavro::data
