/*
 * Checks that master data is read live from its source and that a unit's voice list is cached on
 * first success. The first two tests build small in-memory tables and hand them over through a
 * lambda; the last uses a counting stub to see how often the master is asked. Expected numbers
 * such as 1200 and 900 are the defaults of the base interface.
 */
#include "battle/engine/master_battle_data.h"

#include <gtest/gtest.h>

#include "battle/engine/battle_test_util.h"

namespace kavro::battle_system {
namespace {

namespace master = api::types::master;

TEST(MasterBattleDataTest, ReadsTheCurrentTablesAtEachCall) {
  auto all = std::make_shared<master::All>();
  // The lambda captures all by reference, so assigning a new set to it below changes what the
  // source returns.
  MasterBattleData data([&] { return std::shared_ptr<const master::All>(all); });
  // No Setting table: every tunable reads its default.
  EXPECT_EQ(data.BattleWeakRate(), 1200);
  EXPECT_EQ(data.BattleMinimumDamage(), 1);
  // The Setting table now exists with this single key; the resist rate still reads 900 because a
  // missing key falls back too.
  all->MutableSetting().Items().insert_or_assign("battle_weak_rate", "1300");
  EXPECT_EQ(data.BattleWeakRate(), 1300);
  EXPECT_EQ(data.BattleResistRate(), 900);
  // A sync replaces the tables; the next read sees the new ones.
  all = std::make_shared<master::All>();
  all->MutableSetting().Items().insert_or_assign("battle_weak_rate", "1100");
  EXPECT_EQ(data.BattleWeakRate(), 1100);
  // The bulk read must agree with the single getters: 1100 from the table, defaults for the rest.
  const BattleRates rates = data.ReadRates();
  EXPECT_EQ(rates.WeakRate, 1100);
  EXPECT_EQ(rates.MinimumDamage, 1);
  EXPECT_EQ(rates.CriticalDamageRate, 1500);

  auto row = std::make_shared<master::Weather>();
  row->SetId(master::WeatherId::Rain);
  row->SetName("雨");
  // Only the Rain row, id 3, is added. Id 1 then tests a missing row, and the landform query a
  // missing table.
  all->MutableWeathers().Items().push_back(row);
  EXPECT_EQ(data.WeatherName(3), "雨");
  EXPECT_EQ(data.WeatherName(1), "");
  EXPECT_EQ(data.LandformName(1), "");
  EXPECT_EQ(data.FindSkillRelation(5), nullptr);
  EXPECT_FALSE(data.SkillGrowthCharge(5, 1).has_value());

  // A null source must behave like missing tables and not be called.
  MasterBattleData none(nullptr);
  EXPECT_EQ(none.BattleCriticalRate(), 50);
}

TEST(MasterBattleDataTest, BattleStartVoicesComeFromTheMasterAdmiral) {
  auto all = std::make_shared<master::All>();
  auto admiral = std::make_shared<master::Admiral>();
  admiral->SetId(7);
  admiral->SetVoiceAddress("Voice/007/");
  // Two battle lines are added, but only the BattleStart one may come back, which shows that the
  // file name decides.
  for (auto [file, text] : {std::pair{"Win01", "won"}, {"BattleStart01", "go"}}) {
    auto line = std::make_shared<master::AdmiralVoice>();
    line->SetType(api::types::AdmiralVoiceType::Battle);
    line->SetFileName(file);
    line->SetText(text);
    admiral->VoiceNormal().push_back(line);
  }
  all->MutableAdmirals().Items().push_back(admiral);
  MasterBattleData data([&] { return std::shared_ptr<const master::All>(all); });
  BattleUnitStatus unit;
  unit.AdmiralId = 7;
  const auto* voices = unit.BattleStartAdmiralVoices(data);
  ASSERT_NE(voices, nullptr);
  ASSERT_EQ(voices->size(), 1u);
  // The path is put together from the voice address, the Battle folder, the file name and the .wav
  // ending.
  EXPECT_EQ(voices->at(0).FileName, "Voice/007/Battle/BattleStart01.wav");
  EXPECT_EQ(voices->at(0).Text, "go");
  EXPECT_FALSE(data.BattleStartVoices(8).has_value());
  EXPECT_FALSE(MasterBattleData(nullptr).BattleStartVoices(7).has_value());
}

TEST(BattleUnitStatusTest, CachesFillFromDataOnFirstRead) {
  struct Master : IBattleMaster {
    // Mutable because the overridden lookup is const yet has to count its calls.
    mutable int lookups = 0;
    std::optional<std::vector<BattleAdmiralVoice>> BattleStartVoices(int32_t admiralId) const override {
      ++lookups;
      if (admiralId != 7) return std::nullopt;
      return std::vector<BattleAdmiralVoice>{{"Voice/7/start.wav", "start"}};
    }
  } m;
  BattleUnitStatus known;
  known.AdmiralId = 7;
  ASSERT_NE(known.BattleStartAdmiralVoices(m), nullptr);
  EXPECT_EQ(known.BattleStartAdmiralVoices(m)->at(0).Text, "start");
  // Two reads cost one lookup, so the second came from the cache.
  EXPECT_EQ(m.lookups, 1);
  BattleUnitStatus unknown;
  EXPECT_EQ(unknown.BattleStartAdmiralVoices(m), nullptr);
  EXPECT_EQ(unknown.BattleStartAdmiralVoices(m), nullptr);
  EXPECT_EQ(m.lookups, 3);  // looked up again while missing
  BattleUnitStatus built;
  // An explicitly set empty list is a valid answer: the pointer is not null and the count stays at
  // 3.
  built.SetBattleStartAdmiralVoices({});
  EXPECT_NE(built.BattleStartAdmiralVoices(m), nullptr);
  EXPECT_EQ(m.lookups, 3);
}

}  // namespace
}  // namespace kavro::battle_system
