// Wire forms and lookups of the player's record classes that carry no rules of their own.
#include <gtest/gtest.h>

#include "base/date_time.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {
namespace {

TEST(RecordsTest, WireFormsFollowTheFieldNumbers) {
  Tarot tarot;
  EXPECT_EQ(tarot.ToBytes(), "");
  tarot.SetDraw(TarotDraw::Draw);
  EXPECT_EQ(tarot.ToBytes(), std::string("\x10\x01", 2));

  StageCount count;
  count.SetStageCountId(3);
  EXPECT_EQ(count.ToBytes(), std::string("\x18\x03", 2));

  UserApiResponse response;
  response.SetFriendApiStatus(FriendApiStatus::Error2);
  EXPECT_EQ(response.ToBytes(), std::string("\x40\x03", 2));

  // An unknown UnlockType number survives a parse and a write.
  const std::string unknown("\x08\x07\x10\x09", 4);
  EXPECT_EQ(UnlockAdmiral::Parse(unknown)->ToBytes(), unknown);
}

TEST(RecordsTest, CodeNamesWithoutPrefix) {
  EXPECT_EQ(EnumName(TarotPosition::UpRight), "UpRight");
  EXPECT_EQ(EnumName(TarotPosition::Reverse), "Reverse");
  EXPECT_EQ(EnumName(FirstRewardStatus::Already), "Already");
  EXPECT_EQ(EnumName(LoginBonusReceiveStatus::Received), "Received");
  EXPECT_EQ(EnumName(ShopStatus::Timeover), "Timeover");
  EXPECT_EQ(EnumName(FriendApiStatus::Error3), "Error3");
  EXPECT_EQ(EnumName(Sex::Both), "Both");
  EXPECT_EQ(EnumName(UserDebugStatus::SuspendDebug), "SuspendDebug");
  EXPECT_EQ(EnumName(ShipbuildingRequestType::Rarity4), "Rarity4");
  EXPECT_EQ(EnumName(UnlockType::NotAnalyzed), "NotAnalyzed");
  EXPECT_EQ(EnumName(PresentDetailType::Debug), "Debug");
}

TEST(RecordsTest, StagesAreKeyedByTheMasterStage) {
  Stages stages;
  for (auto [id, stageId] : {std::pair{10, 5}, {11, 6}, {12, 5}}) {
    auto s = std::make_shared<Stage>();
    s->SetId(id);
    s->SetStageId(stageId);
    stages.Items().push_back(s);
  }
  EXPECT_EQ(stages[5]->Id(), 10);  // the first of two records
  EXPECT_EQ(stages[6]->GetKey(), 6);
  EXPECT_EQ(stages[7], nullptr);
}

TEST(RecordsTest, SortieCountsBelongToTheGameDayOfTheirUpdate) {
  // The game day of updated_at is the date of updated_at plus 5 hours.
  const base::DateTime lateEvening(2025, 3, 4, 18, 59, 59, 0, base::DateTimeKind::kUtc);
  EXPECT_EQ(base::GameDay(lateEvening), base::DateTime(2025, 3, 4, 0, 0, 0));
  EXPECT_EQ(base::GameDay(lateEvening.AddSeconds(1)), base::DateTime(2025, 3, 5, 0, 0, 0));
  EXPECT_EQ(base::GameDay(lateEvening).Ticks(), (lateEvening + base::TimeSpan(5, 0, 0)).Date().Ticks());
}

}  // namespace
}  // namespace kavro::api::types::user
