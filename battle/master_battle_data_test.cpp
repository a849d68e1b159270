/*
 * Exercises MasterBattleData over tables built in memory, and the BattleUnitStatus lookups that
 * read through it. Several tests give the reader a lambda that captures the local `all` by
 * reference, so assigning a new table set to `all` stands for a sync. The first two tests query
 * one reader before and after such changes, which makes a stale cache show up as a wrong answer.
 * Null sources and unknown ids are checked for their fallbacks: default rates, empty names, null
 * rows or empty optionals.
 */
#include "battle/master_battle_data.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "battle/battle_test_util.h"
#include "battle/battle_unit_status_lookups.h"
#include "kavro/types/user.msg.h"

namespace kavro::battle_system {
namespace {

namespace master = api::types::master;

TEST(MasterBattleDataTest, ReadsTheCurrentTablesAtEachCall) {
  auto all = std::make_shared<master::All>();
  MasterBattleData data([&] { return std::shared_ptr<const master::All>(all); });
  // No Setting table: every tunable reads its default.
  EXPECT_EQ(data.BattleWeakRate(), 1200);
  EXPECT_EQ(data.BattleMinimumDamage(), 1);
  // Settings are held as text, so the read also covers turning "1300" into the number 1300.
  all->MutableSetting().Items().insert_or_assign("battle_weak_rate", "1300");
  EXPECT_EQ(data.BattleWeakRate(), 1300);
  // Defaults apply key by key: the table has an entry now, but none for this rate.
  EXPECT_EQ(data.BattleResistRate(), 900);
  // A sync replaces the tables; the next read sees the new ones.
  all = std::make_shared<master::All>();
  all->MutableSetting().Items().insert_or_assign("battle_weak_rate", "1100");
  EXPECT_EQ(data.BattleWeakRate(), 1100);
  // ReadRates gathers the tunables into one struct by the same rule: the stored 1100 for the set
  // key, defaults for the others.
  const BattleRates rates = data.ReadRates();
  EXPECT_EQ(rates.WeakRate, 1100);
  EXPECT_EQ(rates.MinimumDamage, 1);
  EXPECT_EQ(rates.CriticalDamageRate, 1500);

  auto row = std::make_shared<master::Weather>();
  row->SetId(master::WeatherId::Rain);
  row->SetName("雨");
  all->MutableWeathers().Items().push_back(row);
  // Ids are matched by the enum's number: the row stored as Rain answers to 3. A missing row gives
  // an empty name, not a failure.
  EXPECT_EQ(data.WeatherName(3), "雨");
  EXPECT_EQ(data.WeatherName(1), "");
  EXPECT_EQ(data.LandformName(1), "");
  EXPECT_EQ(data.FindSkillRelation(5), nullptr);
  EXPECT_FALSE(data.SkillGrowthCharge(5, 1).has_value());

  // A null source is allowed: All() tests the function before calling it and yields null tables,
  // so the default is read.
  MasterBattleData none(nullptr);
  EXPECT_EQ(none.BattleCriticalRate(), 50);
}

// Effect rows are found as a walk from the front finds them, while rows are added, changed in
// place or replaced by a sync.
TEST(MasterBattleDataTest, EffectRowsAreTheFirstWithTheIdAfterEveryChange) {
  auto all = std::make_shared<master::All>();
  MasterBattleData data([&] { return std::shared_ptr<const master::All>(all); });
  // Adds to whichever table set `all` points to at the call, so after the replacement below rows
  // go into the new one.
  auto add = [&](int32_t id, std::string name) {
    auto row = std::make_shared<master::Effect>();
    row->SetId(static_cast<master::EffectId>(id));
    row->SetName(std::move(name));
    all->MutableEffects().Items().push_back(row);
    return row;
  };
  auto name = [&](int32_t id) {
    auto row = data.FindEffect(id);
    return row ? row->Name() : std::string("none");
  };
  for (int32_t id = 1; id <= 20; ++id) add(id, "e" + std::to_string(id));
  // A duplicate id at place 20, behind the first row with id 5 at place 4; the lookup must keep
  // answering with the earlier one.
  add(5, "second 5");
  EXPECT_EQ(name(5), "e5");
  EXPECT_EQ(name(20), "e20");
  EXPECT_EQ(name(21), "none");
  // A negative id and one far above the highest must miss, which matters if ids are ever used as
  // positions.
  EXPECT_EQ(name(-1), "none");
  EXPECT_EQ(name(100000), "none");
  // Id 21 was looked up and missed just above, so an index that remembered the miss would fail
  // here.
  add(21, "e21");
  EXPECT_EQ(name(21), "e21");
  // The found row's id changed in place: the next row with the id is the first now.
  all->MutableEffects().Items()[4]->SetId(static_cast<master::EffectId>(50));
  EXPECT_EQ(name(5), "second 5");
  EXPECT_EQ(name(50), "e5");
  all = std::make_shared<master::All>();
  EXPECT_EQ(name(5), "none");
  // Filled in reverse, id 5 now sits at place 15, while place 4 holds id 16. A place remembered
  // from the old tables would give the wrong row.
  for (int32_t id = 20; id >= 1; --id) add(id, "f" + std::to_string(id));
  EXPECT_EQ(name(5), "f5");
}

TEST(MasterBattleDataTest, SkillChargeIsTheGrowthRowsChargeWithItsWarning) {
  auto all = std::make_shared<master::All>();
  auto growth = std::make_shared<master::SkillGrowth>();
  growth->SetId(3);
  growth->SetLevel1(40), growth->SetLevel7(70), growth->SetLevel10(100);
  all->MutableSkillGrowth().Items().push_back(growth);
  MasterBattleData data([&] { return std::shared_ptr<const master::All>(all); });
  base::LogCapture log;
  EXPECT_EQ(data.SkillGrowthCharge(3, 7), 70);
  EXPECT_EQ(data.SkillGrowthCharge(3, 10), 100);
  // Counted before the bad level is asked for, so it proves that valid levels log nothing.
  EXPECT_EQ(log.Count(base::Level::kWarning), 0u);
  // A level outside the row's range falls back to the level 1 charge, 40, and warns. A missing
  // growth row differs: it gives no value at all.
  EXPECT_EQ(data.SkillGrowthCharge(3, 11), 40);
  EXPECT_TRUE(log.Contains(base::Level::kWarning, "Level11は存在しないスキルレベルです。"));
  EXPECT_FALSE(data.SkillGrowthCharge(4, 1).has_value());
}

TEST(MasterBattleDataTest, BattleStartVoicesComeFromTheMasterAdmiral) {
  auto all = std::make_shared<master::All>();
  auto admiral = std::make_shared<master::Admiral>();
  admiral->SetId(7);
  admiral->SetVoiceAddress("Voice/007/");
  // Both lines have the type Battle and the winning line comes first, so only the file name can
  // pick out the start line.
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
  const auto* voices = BattleStartAdmiralVoices(unit, data);
  ASSERT_NE(voices, nullptr);
  ASSERT_EQ(voices->size(), 1u);
  // The address is joined from the admiral's "Voice/007/", the folder "Battle/", the file name and
  // ".wav".
  EXPECT_EQ(voices->at(0).FileName, "Voice/007/Battle/BattleStart01.wav");
  EXPECT_EQ(voices->at(0).Text, "go");
  EXPECT_FALSE(data.BattleStartVoices(8).has_value());
  EXPECT_FALSE(MasterBattleData(nullptr).BattleStartVoices(7).has_value());
}

TEST(BattleUnitStatusTest, CachesFillFromDataOnFirstRead) {
  // Overrides a single lookup; the interface has bodies for the others, or `m` could not be
  // created.
  struct Master : IBattleMaster {
    mutable int lookups = 0;
    std::optional<std::vector<BattleAdmiralVoice>> BattleStartVoices(int32_t admiralId) const override {
      ++lookups;
      if (admiralId != 7) return std::nullopt;
      return std::vector<BattleAdmiralVoice>{{"Voice/7/start.wav", "start"}};
    }
  } m;
  BattleUnitStatus known;
  known.AdmiralId = 7;
  ASSERT_NE(BattleStartAdmiralVoices(known, m), nullptr);
  EXPECT_EQ(BattleStartAdmiralVoices(known, m)->at(0).Text, "start");
  // Two reads cost one lookup, because the first result is kept in the status.
  EXPECT_EQ(m.lookups, 1);
  BattleUnitStatus unknown;
  EXPECT_EQ(BattleStartAdmiralVoices(unknown, m), nullptr);
  EXPECT_EQ(BattleStartAdmiralVoices(unknown, m), nullptr);
  EXPECT_EQ(m.lookups, 3);  // looked up again while missing
  BattleUnitStatus built;
  // A list that was set counts as filled even when empty, so the pointer is not null and the count
  // stays at 3.
  built.SetBattleStartAdmiralVoices({});
  EXPECT_NE(BattleStartAdmiralVoices(built, m), nullptr);
  EXPECT_EQ(m.lookups, 3);
}


TEST(MasterBattleDataTest, NormalBadgesComeFromTheHeldAdmiralRecord) {
  namespace user = api::types::user;
  auto player = std::make_shared<user::All>();
  // Two held records share id 4 and differ only in badge level, 3 against 9, so the level tells
  // which record was read.
  for (auto [id, level] : {std::pair{4, 3}, {4, 9}}) {
    auto admiral = std::make_shared<user::Admiral>();
    admiral->SetId(id);
    auto badge = std::make_shared<api::types::NormalBadge>();
    badge->SetId(70);
    badge->SetLevel(level);
    admiral->NormalBadge().push_back(badge);
    player->MutableAdmirals().Items().push_back(admiral);
  }
  // Badges need only the player's store, so the master source can be null here.
  MasterBattleData data(nullptr, [&] { return std::shared_ptr<const user::All>(player); });
  auto badges = data.NormalBadges(4);
  ASSERT_TRUE(badges.has_value());
  ASSERT_EQ(badges->size(), 1u);
  EXPECT_EQ((*badges)[0].Id, 70);
  EXPECT_EQ((*badges)[0].Level, 3);  // the first record with the id
  EXPECT_FALSE(data.NormalBadges(5).has_value());
  EXPECT_FALSE(MasterBattleData(nullptr).NormalBadges(4).has_value());

  // A status built for the record reads them from the store on first use.
  BattleUnitStatus status;
  status.UserAdmiralId = 4;
  ASSERT_NE(NormalBadges(status, data), nullptr);
  EXPECT_EQ(NormalBadges(status, data)->front().Level, 3);
}

}  // namespace
}  // namespace kavro::battle_system
