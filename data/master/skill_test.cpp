/*
 * Checks skill rows: parameter values per level, type codes, lookups of effects and icons, target
 * texts, charges and the material for the next skill step. Lookups run against a master installed
 * by ScopedDataContext, and target texts against a data source installed by ScopedDataSources.
 * Both are scoped to one test, so nothing carries over. Several checks depend on the order of
 * calls, because a relation keeps its skill list from the first use.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "data/data_context.h"
#include "data/master/master_test_fixture.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {
namespace {

using namespace testing;

// The second pair defaults to 0 for tests that do not look at parameters.
std::shared_ptr<Skill> MakeSkill(int32_t id, int32_t min1, int32_t max1, int32_t min2 = 0, int32_t max2 = 0) {
  auto s = std::make_shared<Skill>();
  s->SetId(id);
  s->SetParams1MinValue(min1), s->SetParams1MaxValue(max1);
  s->SetParams2MinValue(min2), s->SetParams2MaxValue(max2);
  return s;
}

TEST(SkillTest, ParameterValueAtALevel) {
  struct Case {
    // A range may also fall: 200 to 100 at level 4 is 200 - 100 * 3/9 = 166.7, cut to 166.
    int32_t min, max, level, index, value;
  } cases[] = {
      {100, 200, 1, 0, 100},  {100, 200, 5, 0, 144}, {100, 200, 5, 1, 180},  {100, 200, 10, 0, 200},
      {100, 200, 8, 1, 200},  {100, 200, 0, 0, 100}, {100, 200, 99, 0, 200}, {200, 100, 4, 0, 166},
      {-50, 0, 2, 0, -44},  // truncated toward zero
      {100, 200, 6, 7, 200},  // any index other than 0 reaches the top at level 6
      {100, 200, INT32_MIN, 0, 200},  // level - 1 wraps in int32
  };
  for (const auto& c : cases) {
    // Each value reads only its own pair.
    EXPECT_EQ(MakeSkill(1, c.min, c.max, 7, 9)->GetParam1Value(c.level, c.index), c.value) << c.level;
    EXPECT_EQ(MakeSkill(1, 7, 9, c.min, c.max)->GetParam2Value(c.level, c.index), c.value) << c.level;
  }
}

TEST(SkillTest, TypeCodesLookupsAndTargetTextHook) {
  auto all = std::make_shared<All>();
  auto icon = [](int32_t id, std::string address) {
    auto row = std::make_shared<IconType>();
    row->SetId(id);
    row->SetAddress(std::move(address));
    return row;
  };
  // Two rows share id 18 to show which one a lookup returns. Row 4 is reached only through the
  // effect's icon type id.
  all->MutableIconTypes().Items() = {icon(18, "Icon/first"), icon(18, "Icon/second"), icon(4, "Icon/effect")};
  auto effect = std::make_shared<Effect>();
  effect->SetId(static_cast<EffectId>(71));  // beyond the named kinds
  effect->SetName("swap");
  effect->SetIconTypeId(4);
  all->MutableEffects().Items() = {effect};
  data::ScopedDataContext context(all);

  auto skill = MakeSkill(5, 0, 0);
  // Attack has the number 18, which makes it both the last type code and the id of the doubled
  // icon row.
  skill->SetType(SkillType::Attack);
  skill->SetEffectId(static_cast<EffectId>(71));
  EXPECT_EQ(skill->SkillType(), "ATTACK");
  EXPECT_EQ(skill->SkillPassiveType()->Address(), "Icon/first");  // the first row with the id
  EXPECT_EQ(skill->Effect(), effect);
  EXPECT_EQ(skill->Effect()->IconType()->Address(), "Icon/effect");
  // 19 is the first number past the last code, and -1 guards the lower end.
  for (int32_t type : {19, 23, 24, -1}) {
    skill->SetType(static_cast<SkillType>(type));
    EXPECT_EQ(skill->SkillType(), "") << type;
  }
  // The loop left the type at -1, and no icon row has that id.
  EXPECT_EQ(skill->SkillPassiveType(), nullptr);
  skill->SetEffectId(EffectId::AtkUp);
  EXPECT_EQ(skill->Effect(), nullptr);

  // Absent until the battle engine installs its texts; then forwarded unchanged.
  EXPECT_EQ(skill->TargetNameDisplay(), std::nullopt);
  // Gives skill 6 no text, so the test can tell an absent text from one that is passed on.
  struct Texts : data::ForwardingDataSources {
    std::optional<std::string> SkillTargetText(const Skill& s) override {
      if (s.Id() == 6) return std::nullopt;
      return "targets of " + std::to_string(s.Id());
    }
  } sources;
  // Declared after sources, so it is destroyed first and the installed pointer never outlives its
  // object.
  data::ScopedDataSources scoped(&sources);
  EXPECT_EQ(skill->TargetNameDisplay(), "targets of 5");
  EXPECT_EQ(MakeSkill(6, 0, 0)->TargetNameDisplay(), std::nullopt);
}

TEST(SkillTest, RelationKeepsItsSkillsAndTakesTheFirstTargetText) {
  auto all = std::make_shared<All>();
  auto five = MakeSkill(5, 0, 0), six = MakeSkill(6, 0, 0);
  all->MutableSkills().Items() = {five, six};
  data::ScopedDataContext context(all);
  struct Texts : data::ForwardingDataSources {
    std::optional<std::string> SkillTargetText(const Skill& s) override {
      if (s.Id() == 6) return std::nullopt;
      return "text " + std::to_string(s.Id());
    }
  } sources;
  data::ScopedDataSources scoped(&sources);

  SkillRelation relation;
  relation.SkillId() = {5, 999};
  // Held as a reference, because the check after the sync compares its address with that of a
  // later call.
  const auto& skills = relation.Skills();
  ASSERT_EQ(skills.size(), 2u);
  EXPECT_EQ(skills[0], five);
  EXPECT_EQ(skills[1], nullptr);
  EXPECT_EQ(relation.TargetNameDisplay(), "text 5");
  // Kept for the life of the row, also across a sync of the skills table and a change of ids.
  relation.SkillId() = {6};
  // An empty master: a fresh lookup would find nothing, so skill 5 can now come only from the kept
  // list.
  context.SetMaster(std::make_shared<All>());
  EXPECT_EQ(&relation.Skills(), &skills);
  EXPECT_EQ(relation.Skills()[0]->Id(), 5);  // the row survives its table
  // Puts the filled master back, since the relations below have yet to resolve their ids.
  context.SetMaster(all);

  SkillRelation missingFirst, noText, empty;
  // Skill 5 has a text but stands second, so neither relation may fall back to it.
  missingFirst.SkillId() = {999, 5};
  noText.SkillId() = {6, 5};
  EXPECT_EQ(missingFirst.TargetNameDisplay(), "");
  EXPECT_EQ(noText.TargetNameDisplay(), "");
  EXPECT_TRUE(empty.Skills().empty());
  // An empty list is kept like any other: both calls return the same object.
  EXPECT_EQ(&empty.Skills(), &empty.Skills());
  EXPECT_EQ(empty.TargetNameDisplay(), "");
  // A copy starts without the list.
  SkillRelation copy(noText);
  (void)noText.Skills();
  // noText had already resolved skill 6 when it was copied. Had the list come along, the copy
  // would return that skill instead of looking up 5.
  copy.SkillId() = {5};
  EXPECT_EQ(copy.Skills()[0], five);
}

TEST(SkillTest, ChargeAtALevelWarnsOutsideTheScale) {
  SkillGrowth growth;
  growth.SetLevel1(50), growth.SetLevel5(55), growth.SetLevel10(100);
  base::LogCapture log;
  EXPECT_EQ(growth.GetCharge(5), 55);
  EXPECT_EQ(growth.GetCharge(10), 100);
  // Checked before the bad levels are asked for, so the two lines compared at the end belong to
  // those alone.
  EXPECT_EQ(log.Count(base::Level::kWarning), 0u);
  // 50 is the level 1 charge, which stands in for levels off the scale.
  EXPECT_EQ(growth.GetCharge(0), 50);
  EXPECT_EQ(growth.GetCharge(11), 50);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Level0は存在しないスキルレベルです。", "Level11は存在しないスキルレベルです。"}));
}

TEST(SkillTest, NameListsKeepTheFirstOfEachText) {
  SkillEffect effect;
  effect.Targets() = {TagType::TargetPlayer, TagType::TargetFlagship, TagType::TargetPlayer, static_cast<TagType>(808)};
  EXPECT_EQ(effect.TargetNameDisplay(), "自軍 / 旗艦");
  EXPECT_EQ(SkillEffect::TargetNameTable().size(), 49u);
  // The last arcana has no text, so a skill effect aimed at it shows nothing for that tag.
  EXPECT_EQ(SkillEffect::TargetNameTable().count(TagType::Arcana22), 0u);
  effect.Targets() = {};
  EXPECT_EQ(effect.TargetNameDisplay(), "");

  Passive passive;
  // ShiptypeS has a name as a target but not as an environment, so it is dropped here just like
  // the unknown 902.
  passive.Targets2() = {TagType::TargetRain, static_cast<TagType>(902), TagType::TargetRain, TagType::TargetStorm,
                        TagType::ShiptypeS};
  EXPECT_EQ(passive.BattleEnvironmentNameDisplay(), "雨 / 嵐");
  EXPECT_EQ(Passive::EnvironmentNameTable().size(), 15u);
  passive.Targets2() = {static_cast<TagType>(902)};
  EXPECT_EQ(passive.BattleEnvironmentNameDisplay(), "");
}

TEST(SkillTest, NextFirstSkillStep) {
  SkillRanks ranks;
  auto rank = [](int32_t admiral, int32_t number, int32_t level, std::vector<int32_t> ids, std::vector<int32_t> counts) {
    auto row = std::make_shared<SkillRank>();
    row->SetAdmiralId(admiral), row->SetNumber(number), row->SetLevel(level);
    row->ItemId() = std::move(ids);
    row->ItemCount() = std::move(counts);
    return row;
  };
  // Each row breaks one rule of the search or of the material list, and the duplicates follow the
  // row that should win.
  ranks.Items() = {rank(7, 2, 4, {1}, {99}),                          // second skill: not asked for
                   rank(7, 1, 4, {1, 0, 77, 78}, {30, 5, 2, 0}),      // the step to level 4
                   rank(7, 1, 4, {1}, {1}),                            // a later duplicate
                   rank(7, 1, 5, {1, 80, 81}, {12, 3}),                // item_count shorter than item_id
                   rank(7, 1, 10, {1, 90}, {40, 1}), rank(7, 1, 6, {}, {})};
  // From level 3 the row for level 4 is used. Item 0 is no item and 78 has count 0, which leaves
  // 77 as the only material.
  auto step = ranks.GetSkillMaterial(7, 3);
  EXPECT_EQ(step.Crest, 30);
  ASSERT_EQ(step.Material.size(), 1u);
  EXPECT_EQ(step.Material[0]->ItemId(), 77);
  EXPECT_EQ(step.Material[0]->Count(), 2);
  step = ranks.GetSkillMaterial(7, 4);
  EXPECT_EQ(step.Crest, 12);
  ASSERT_EQ(step.Material.size(), 1u);  // the id without a count counts 0
  EXPECT_EQ(step.Material[0]->ItemId(), 80);
  // Without the cap the row for level 10 would give 40.
  EXPECT_EQ(ranks.GetSkillMaterial(7, 9).Crest, 0);  // the cap, though a row exists
  EXPECT_EQ(ranks.GetSkillMaterial(7, 5).Crest, 0);  // empty lists
  // Admiral 8 has no rows, which gives an empty cost rather than an error.
  EXPECT_EQ(ranks.GetSkillMaterial(8, 3).Crest, 0);
  EXPECT_TRUE(ranks.GetSkillMaterial(8, 3).Material.empty());

  // Crest is the count of the first entry, whatever its item id, and 0 when there are no counts.
  EXPECT_EQ(rank(1, 1, 1, {5, 6}, {30, 5})->Crest(), 30);
  EXPECT_EQ(rank(1, 1, 1, {5}, {})->Crest(), 0);
}

}  // namespace
}  // namespace kavro::api::types::master
