/*
 * Checks passive values, texts, lookups and badge costs, and the way a reward finds its row. Tests
 * that need master data place a small table set in a scoped context, and some then remove it with
 * SetMaster(nullptr) to tell a fresh search from a kept result. The cost test needs no context
 * because its rows are held by the PassiveRanks object itself.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "data/data_context.h"
#include "data/master/master_test_fixture.h"
#include "data/master/reward.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {
namespace {

namespace master = ::kavro::api::types::master;
using namespace testing;

// Only levels 1, 3 and 10 hold values. Level 4 covers a gap inside the valid range, 11 and 0 the
// two sides outside it, and all three must fall back to 100.
TEST(PassiveTest, ValueAtABadgeLevel) {
  auto passive = MakePassive(1);
  passive->SetName("鉄壁");
  passive->SetParams1Value(100);
  passive->SetParamsValueLevel3(0);  // a present 0 counts
  passive->SetParamsValueLevel10(5);
  base::LogCapture log;
  struct Case {
    int32_t level, value;
    bool warns;
  } cases[] = {{1, 100, false}, {3, 0, false}, {10, 5, false}, {4, 100, true}, {11, 100, true}, {0, 100, true}};
  for (const auto& c : cases) {
    // Emptied for each case, so the count below covers one call only.
    log.Clear();
    EXPECT_EQ(passive->GetParam1Value(c.level), c.value) << c.level;
    EXPECT_EQ(log.Count(base::Level::kWarning), c.warns ? 1u : 0u) << c.level;
    if (c.warns) {
      EXPECT_TRUE(log.Contains(base::Level::kWarning, "Level" + std::to_string(c.level) + "は鉄壁に存在しないパッシブレベルです。"));
    }
  }
}

TEST(PassiveTest, BuffTextsAndLookups) {
  Passive passive;
  struct Case {
    int32_t buff;
    // The numbers 0, 3 and 5 stand for neither a buff nor a debuff and must leave both texts
    // empty.
    const char *display, *tag;
  } cases[] = {{0, "", ""}, {1, "+", "Plus"}, {2, "-", "Minus"}, {3, "", ""}, {5, "", ""}};
  for (const auto& c : cases) {
    passive.SetBuffType(static_cast<PassiveBuff>(c.buff));
    EXPECT_EQ(passive.BuffTypeDisplay(), c.display);
    EXPECT_EQ(passive.BuffTypeTag(), c.tag);
  }

  auto all = std::make_shared<All>();
  auto icon = std::make_shared<IconType>();
  // The icon's id is the number of the skill type, which is how SkillPassiveType finds it.
  icon->SetId(static_cast<int32_t>(SkillType::DefUp));
  icon->SetAddress("Icon/Badge/def_up");
  all->MutableIconTypes().Items() = {icon};
  auto effect = std::make_shared<Effect>();
  effect->SetId(static_cast<EffectId>(106));
  all->MutableEffects().Items() = {effect};
  data::ScopedDataContext context(all);
  passive.SetType(SkillType::DefUp);
  passive.SetEffectId(static_cast<EffectId>(106));
  EXPECT_EQ(passive.SkillPassiveType(), icon);
  EXPECT_EQ(passive.Effect(), effect);
  // The same passive must now find nothing, which shows that it did not keep the rows returned
  // above.
  context.SetMaster(nullptr);
  EXPECT_EQ(passive.Effect(), nullptr);
  EXPECT_EQ(passive.SkillPassiveType(), nullptr);
}

// The level 4 rows are stored with rank 9 before rank 1, so charging 999 and 99 would mean that
// the rank or the last match had decided.
TEST(PassiveTest, BadgePowerUpCost) {
  PassiveRanks ranks;
  auto rank = [](int32_t rankNo, int32_t level, int32_t point, int32_t crest) {
    auto row = std::make_shared<PassiveRank>();
    row->SetRank(rankNo), row->SetLevel(level), row->SetAdmiralPoint(point), row->SetCrest(crest);
    return row;
  };
  ranks.Items() = {rank(9, 4, 100, 10), rank(1, 4, 999, 99), rank(1, 2, 20, 2)};
  auto badge = [](int32_t id, int32_t level) {
    auto b = std::make_shared<NormalBadge>();
    b->SetId(id), b->SetLevel(level);
    return b;
  };
  // Badge 5 at level 3 is shared: the first level-4 row, whatever its rank. Badge 6 is the base's
  // alone, badge 7 at level 1 is shared, and badge 8's next level has no row.
  auto cost = ranks.GetBadgePowerUpCost({badge(5, 3), badge(6, 1), badge(7, 1), badge(8, 9), nullptr},
                                        {badge(7, 5), badge(5, 1), badge(8, 1), nullptr});
  // Badge 5 goes from level 3 to 4 for 100 and 10, and badge 7 from 1 to 2 for 20 and 2, which
  // makes 120 and 12. The material's levels for these ids differ, so using them would change the
  // sum. The null entries must be skipped on both sides.
  EXPECT_EQ(cost, (PassiveRanks::BadgePowerUpCost{120, 12}));
  // Without material no badge is shared, so the cost stays at its default.
  EXPECT_EQ(ranks.GetBadgePowerUpCost({badge(5, 3)}, {}), (PassiveRanks::BadgePowerUpCost{}));
}

// The ids 3, 4 and 8 each exist in one table only, so a search in the wrong table would find
// nothing, or find a row where none is expected.
TEST(RewardTest, NoneWhenTheNamedRowIsMissing) {
  auto all = std::make_shared<All>();
  all->MutableAdmirals().Items() = {MakeAdmiral(3)};
  all->MutableBattlearks().Items() = {MakeBattleark(4, {TagType::ShiptypeS})};
  auto item = std::make_shared<master::Item>();
  item->SetId(8);
  all->MutableItems().Items_() = {item};
  data::ScopedDataContext context(all);
  auto reward = [](RewardType type, int32_t id) {
    Reward r;
    r.SetType(type);
    r.SetId(id);
    return r;
  };
  struct Case {
    RewardType type;
    int32_t id;
    bool none;
  } cases[] = {{RewardType::Admiral, 3, false},  {RewardType::Admiral, 4, true}, {RewardType::Admiral, 8, true},
               {RewardType::Battleark, 4, false}, {RewardType::Battleark, 3, true}, {RewardType::Item, 8, false},
               {RewardType::Item, 3, true},       {RewardType::None, 8, true},     {static_cast<RewardType>(5), 3, true}};
  // An admiral reward with id 8 is none although an item 8 exists: the type picks the table before
  // the id is used.
  for (const auto& c : cases) EXPECT_EQ(reward(c.type, c.id).IsNone(), c.none) << static_cast<int>(c.type) << " " << c.id;

  // The item is kept once found; a copy searches again; not found is not kept.
  Reward found = reward(RewardType::Item, 8), missing = reward(RewardType::Item, 9);
  EXPECT_EQ(RewardItem(found), item);
  EXPECT_EQ(RewardItem(missing), nullptr);
  // With the master data gone a new search cannot succeed, so an item returned from here on can
  // only be the kept one.
  context.SetMaster(nullptr);
  EXPECT_EQ(RewardItem(found), item);
  EXPECT_FALSE(found.IsNone());
  // The copy has the same type and id but not the kept item, so it searches and finds nothing.
  EXPECT_EQ(RewardItem(Reward(found)), nullptr);
  EXPECT_TRUE(missing.IsNone());
  EXPECT_EQ(found, reward(RewardType::Item, 8));  // the kept row takes no part in equality
}

}  // namespace
}  // namespace kavro::api::types::master
