/*
 * Pins the fallback support unit field by field, so a changed constant in the stat block fails
 * here. It also covers what the block leaves at its defaults and that two calls don't share an
 * object.
 */
#include <gtest/gtest.h>

#include "data/battle_unit_status.h"
#include "kavro/types/user.msg.h"

namespace kavro::battle_system {
namespace {

TEST(DeckSupportStatusTest, FixedFallbackSupportUnit) {
  auto s = api::types::user::Deck::GetSupportStatus();
  // An assertion, not an expectation, because the lines below dereference the pointer.
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Name, "サポート (テスト艦)");
  EXPECT_EQ(s->AdmiralName, "サポート");
  EXPECT_EQ(s->AdmiralImageId, "Admiral/Dummy/");
  EXPECT_EQ(s->BattlearkImageId, "Battleark/Dummy/");
  // Exact float equality works because the expected channels come from the same divisions; 255 /
  // 255 is exactly 1.
  EXPECT_EQ(s->AdmiralColorValue(), (BattleColor{1 / 255.0f, 241 / 255.0f, 152 / 255.0f, 1.0f}));
  EXPECT_EQ(s->CircleColor(), (BattleColor{229 / 255.0f, 48 / 255.0f, 31 / 255.0f, 1.0f}));
  EXPECT_EQ(s->AdmiralImageColor, AdmiralColor::Green);
  EXPECT_EQ(s->Atk, (std::array<int32_t, 3>{390, 375, 250}));
  EXPECT_EQ(s->Acc, (std::array<int32_t, 3>{1000, 1000, 1000}));
  EXPECT_EQ(s->Count, (std::array<double, 3>{3.0, 3.0, 0.0}));
  // Grouping into tuples compares several fields at once, in the order written.
  EXPECT_EQ(std::make_tuple(s->Avd, s->Def, s->Rep, s->Hp, s->Luk), std::make_tuple(100, 535, 1980, 7350, 0));
  EXPECT_EQ(s->Tags, (std::vector<TagType>{TagType::SexFemale, TagType::Arcana09, TagType::FactionAll}));
  EXPECT_EQ(std::make_tuple(s->Skill1Id, s->Skill1Level, s->Skill1OverCharge, s->Skill1Charge), std::make_tuple(367, 1, 100, 1));
  EXPECT_EQ(std::make_tuple(s->Skill2Id, s->Skill2Level, s->Skill2OverCharge, s->Skill2Charge), std::make_tuple(414, 1, 100, 1));
  EXPECT_EQ(s->ShipType, (std::vector<TagType>{TagType::ShiptypeM}));
  EXPECT_EQ(std::make_tuple(s->AdmiralLevel, s->AdmiralRarity), std::make_tuple(70, 3));
  EXPECT_EQ(s->AdmiralId, 0);  // everything else at the default of a new status
  EXPECT_TRUE(s->BattleVoicePaths.empty());
  // Compares addresses while the first object is still alive, so its memory cannot have been
  // reused.
  EXPECT_NE(api::types::user::Deck::GetSupportStatus(), s);  // a new one each time
}

}  // namespace
}  // namespace kavro::battle_system
