/*
 * Drives the battleark power-up screen through its layout: a tap opens the box, a prepared answer
 * stands in for the player's choice, and the results are read from the screen's fields or the
 * dumped text of its nodes. Arrive sets up the held battlearks and the stock and has to come
 * before Choose, which works on the screen Arrive opened. The earlier tests cover flags, buttons,
 * preview and the request to the box; the last one runs a power-up to the effect screen and back.
 * The expected numbers rest on the battlearks in kBuildUpArks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/content_dump.h"
#include "screens/shipyard/build_up_effect_scene.h"
#include "screens/shipyard/build_up_scene.h"
#include "screens/shipyard/shipyard_test_support.h"

namespace kavro::scenes::shipyard {
namespace {

using ::kavro::scenes::shipbuilding::buildup::BuildUpScene;
using testing::Ark;
using testing::Battlearks;
using testing::ShipyardScreenTest;
using scenes::testing::Item;
using scenes::testing::Stock;

// 71 and 72 of 501 at stage 0 (cap 2): at its cap and at level 1; 73 at the last stage's cap;
// 74 and 75 materials of 501 (50 experience) and 502 (80); each costs 40 rud points.
const std::string kBuildUpArks = Battlearks(Ark(71, 501, 2) + Ark(72, 501, 1) + Ark(73, 501, 3, 1) + Ark(74, 501, 1) +
                                     Ark(75, 502, 1));

BuildUpScene* BuildUp() { return ShipyardScreenTest::Screen<BuildUpScene>("BuildUp"); }

// The screen after the box answered a base and then, when given, materials.
BuildUpScene* Choose(ShipyardScreenTest& t, std::optional<int64_t> base, std::vector<int64_t> materials = {}) {
  // The base goes first because the material button is disabled until there is one. Without a base
  // argument this step is skipped and the base of an earlier call stays, so a test can add
  // materials in a second call.
  if (base) {
    t.Tap("BuildUp", "BuildUp/Buttons/BaseSelectButton");
    t.Answer(ShipyardScreenTest::With("BattlearkId", *base));
  }
  if (!materials.empty()) {
    t.Tap("BuildUp", "BuildUp/Buttons/MaterialSelectButton");
    t.Answer(ShipyardScreenTest::With("BattlearkIds", materials));
  }
  return BuildUp();
}

TEST_F(ShipyardScreenTest, BuildUpFlagsFollowTheBaseState) {
  struct Case {
    std::optional<int64_t> base;
    std::vector<int64_t> materials;
    bool shown, material, dark, calculate, evolution, statusOnly;
    std::optional<std::string> nextExp;
  };
  // Materials stay empty here, so the flags come from the base alone. 72 is below its cap of 2 and
  // may take materials; 71 is at the cap and may evolve; 73 is at a cap as well but has no further
  // stage, so its evolution flag stays off.
  const Case cases[] = {
      {std::nullopt, {}, false, false, false, false, false, false, std::nullopt},
      {int64_t{999}, {}, true, true, false, false, false, true, std::nullopt},  // not held
      {int64_t{72}, {}, true, true, false, false, false, true, "0"},
      {int64_t{71}, {}, true, false, true, true, true, true, "------"},
      {int64_t{73}, {}, true, false, true, true, false, true, "------"},  // no higher cap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base ? *c.base : 0);
    Arrive("BuildUp", kBuildUpArks, Seen());
    auto* s = Choose(*this, c.base, c.materials);
    EXPECT_EQ(s->IsBattlearkDisplay, c.shown);
    EXPECT_EQ(s->IsMaterialDisplay, c.material);
    EXPECT_EQ(s->IsMaterialDarkFrame, c.dark);
    EXPECT_EQ(s->IsCalculateDisplay, c.calculate);
    EXPECT_EQ(s->IsEvolutionStart, c.evolution);
    EXPECT_EQ(s->IsStatusOnlyDisplay, c.statusOnly);
    EXPECT_EQ(s->NextExp, c.nextExp);
    EXPECT_FALSE(s->IsAkpDisplay || s->IsBuildUpStart);
  }
}

// The line of the node at `path` in what the screen shows, or "(not shown)".
std::string Shown(const std::string& path) {
  // The dump gives a node as path, colon, blank, content. The colon is part of the prefix, so
  // BuildUp/Base/Next would not match BuildUp/Base/NextLevel, and the cut of path length plus 2
  // drops the colon and the blank.
  const std::vector<std::string> lines = engine::ui::DumpContent(*ShipyardScreenTest::NodeAt("BuildUp", "BuildUp"));
  auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(path + ": "); });
  return it == lines.end() ? "(not shown)" : it->substr(path.size() + 2);
}

TEST_F(ShipyardScreenTest, BuildUpButtonsThatCannotActShowTheirDisabledLook) {
  struct Case {
    std::optional<int64_t> base;
    std::vector<int64_t> materials;
    int32_t rudPoints;
    bool material, evolution, start;
  };
  const Case cases[] = {
      {std::nullopt, {}, 3000, false, false, false},
      {int64_t{72}, {}, 3000, true, false, false},   // below the cap, nothing chosen to feed it
      {int64_t{71}, {}, 3000, false, true, false},   // at the cap with a higher one
      {int64_t{72}, {74}, 3000, true, false, true},  // a material it can pay for
      {int64_t{72}, {74}, 39, true, false, false},   // one it cannot
  };
  auto look = [](bool enabled) { return std::string(enabled ? "picture (none), button" : "picture (none), button (disabled)"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base ? *c.base : 0);
    Arrive("BuildUp", kBuildUpArks + Stock(Item(1, 4, c.rudPoints)), Seen());
    Choose(*this, c.base, c.materials);
    EXPECT_EQ(Shown("BuildUp/Buttons/MaterialSelectButton"), look(c.material));
    EXPECT_EQ(Shown("BuildUp/Buttons/EvolutionButton"), look(c.evolution));
    EXPECT_EQ(Shown("BuildUp/Buttons/BuildUpStartButton"), look(c.start));
    // A tap on the disabled button must send nothing. The case that could start is not tapped, so
    // the record of requests stays empty through the whole loop.
    if (!c.start) {
      Tap("BuildUp", "BuildUp/Buttons/BuildUpStartButton");
      EXPECT_TRUE(Sent("ActionBattlearkPowerUp").empty());
    }
  }
  // Without a base neither the material choice nor evolution opens anything.
  Arrive("BuildUp", kBuildUpArks, Seen());
  Tap("BuildUp", "BuildUp/Buttons/MaterialSelectButton");
  Tap("BuildUp", "BuildUp/Buttons/EvolutionButton");
  EXPECT_EQ(Current(), "BuildUp");
}

TEST_F(ShipyardScreenTest, BuildUpShowsTheBaseItsGaugeThePreviewAndTheCost) {
  Arrive("BuildUp", kBuildUpArks + Stock(Item(1, 4, 3000)), Seen());
  Choose(*this, int64_t{72});
  EXPECT_EQ(Shown("BuildUp/Base/Level"), "text \"LV.1\"");
  EXPECT_EQ(Shown("BuildUp/Base/NextExp"), "text \"NEXT 0\"");
  EXPECT_EQ(Shown("BuildUp/Base/NextLevel"), "(not shown)");
  EXPECT_EQ(Shown("BuildUp/Calculate/UseCost"), "(not shown)");
  // No base is given, so 72 from the call above stays. 74 brings 50 experience and level 2 is
  // another 50 away, so the preview still shows level 1 with NEXT 50.
  Choose(*this, std::nullopt, {74});
  EXPECT_EQ(Shown("BuildUp/Base/NextLevel"), "text \"→ LV.1\"");
  EXPECT_EQ(Shown("BuildUp/Base/NextExp"), "text \"NEXT 50\"");
  EXPECT_EQ(Shown("BuildUp/Calculate/GetExperiment"), "text \"EXP +50\"");
  EXPECT_EQ(Shown("BuildUp/Calculate/UseCost"), "text \"40 AKP\"");
  auto frame = [](int i) { return NodeAt("BuildUp", "BuildUp/Materials/Frame" + std::to_string(i))->ActiveInHierarchy(); };
  EXPECT_TRUE(frame(0));
  EXPECT_FALSE(frame(1));
  // At the cap: the dark frames and six dashes still to go.
  Arrive("BuildUp", kBuildUpArks, Seen());
  Choose(*this, int64_t{71});
  EXPECT_EQ(Shown("BuildUp/Base/NextExp"), "text \"NEXT ------\"");
  EXPECT_EQ(Shown("BuildUp/DarkFrames/Caption"), "text \"これ以上強化できません\"");
  EXPECT_FALSE(frame(0));
}

TEST_F(ShipyardScreenTest, BuildUpPreviewsThePlainExperienceSumAndTheRudPointCost) {
  struct Case {
    std::vector<int64_t> materials;
    std::string stock;
    int32_t experience, cost, level;
    std::string nextExp;
    bool start;
  };
  // 72 needs 100 experience for level 2: 50 leaves 50 to go, and 50 + 80 = 130 passes it. A cap
  // reached only in the preview shows 0, not the dashes of a base already at its cap. Each
  // material costs 40, so two need 80, and a stock of 79 switches off the start while the preview
  // stays the same.
  const Case cases[] = {
      {{74}, Item(1, 4, 3000), 50, 40, 1, "50", true},
      {{74, 75}, Item(1, 4, 3000), 130, 80, 2, "0", true},  // the cap reached
      {{74, 75}, Item(1, 4, 79), 130, 80, 2, "0", false},   // rud points short
      {{74, 999}, Item(1, 4, 40), 50, 40, 1, "50", true},   // an id no longer held is skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.experience);
    Arrive("BuildUp", kBuildUpArks + Stock(c.stock), Seen());
    auto* s = Choose(*this, int64_t{72}, c.materials);
    EXPECT_EQ(s->GetExperiment, c.experience);
    EXPECT_EQ(s->UseCost, c.cost);
    EXPECT_EQ(s->NextLevel, c.level);
    EXPECT_EQ(s->NextExp, c.nextExp);
    EXPECT_EQ(s->IsBuildUpStart, c.start);
    EXPECT_EQ(s->IsPower(), c.start);
    EXPECT_TRUE(s->IsAkpDisplay && s->IsCalculateDisplay && !s->IsStatusOnlyDisplay);
    EXPECT_TRUE(s->IsExistMaterials[0]);
    EXPECT_FALSE(s->IsExistMaterials[2]);
  }
  // A base at its cap takes no materials.
  Arrive("BuildUp", kBuildUpArks, Seen());
  // One answer carries base and material together, which Choose cannot do since it visits the box
  // once for each. 74 is dropped because 71 is at its cap.
  Tap("BuildUp", "BuildUp/Buttons/BaseSelectButton");
  auto answer = With("BattlearkId", int64_t{71});
  answer->Set("BattlearkIds", std::vector<int64_t>{74});
  Answer(answer);
  auto* capped = BuildUp();
  ASSERT_TRUE(capped);
  EXPECT_TRUE(capped->Materials().empty());
  EXPECT_EQ(capped->GetExperiment, 0);
}

TEST_F(ShipyardScreenTest, TheMaterialBoxIsOpenedWithTheBuildUpRules) {
  Arrive("BuildUp", kBuildUpArks + " decks { items { id: 1 deck_no: 1 battleark_1: 74 battleark_2: 74 battleark_3: -1 } }",
         Seen());
  Choose(*this, int64_t{72}, {75});
  Tap("BuildUp", "BuildUp/Buttons/MaterialSelectButton");
  auto box = Opened();
  EXPECT_EQ(box->Get<int>("Count"), 15);
  EXPECT_EQ(box->Get<std::vector<int64_t>>("BattlearkIds"), (std::vector<int64_t>{75}));
  // 74 sits in two deck slots but is listed once, and the -1 of a slot is passed on as it stands,
  // so a reader of this list must not take each entry for a held battleark.
  EXPECT_EQ(box->Get<std::vector<int64_t>>("DisableFormationIds"), (std::vector<int64_t>{74, -1, 0}));
  EXPECT_EQ(box->Get<int64_t>("DisableSupportId"), 21);
  EXPECT_TRUE(box->Get<bool>("DisableBattlearkLocked") && box->Get<bool>("ExpFirst") && box->Get<bool>("IsBuildUp"));
  EXPECT_EQ(box->Get<int64_t>("BaseId"), 72);
  EXPECT_FALSE(box->Exist("AheadIds"));
}

TEST_F(ShipyardScreenTest, ABuildUpEndsOnItsEffectWithTheOldRecordAndAFailureGivesTheHeaderBack) {
  Arrive("BuildUp", kBuildUpArks, Seen());
  Choose(*this, int64_t{72}, {74, 75});
  // Two faults are queued so that a second send of the same request fails too; with a single one
  // the power-up could still succeed.
  server->Fault({{"kind", "item_error"}, {"code", 31}});
  server->Fault({{"kind", "item_error"}, {"code", 31}});
  Tap("BuildUp", "BuildUp/Buttons/BuildUpStartButton");
  // The header's return is the sign that the failure has been handled. The animator must be back
  // in Idle as well, since the next tap starts the animation and the request over again.
  Until([] { return HeaderShown(); });
  EXPECT_EQ(Current(), "BuildUp");
  EXPECT_EQ(BuildUp()->Animator()->GetCurrentAnimatorStateInfo(0).name, "Idle");

  Tap("BuildUp", "BuildUp/Buttons/BuildUpStartButton");
  Until([] { return Current() == "BuildUpEffect"; });
  // The failed sends are in the record too, so only the last one is compared.
  EXPECT_EQ(Sent("ActionBattlearkPowerUp").back(), "battleark_id: 72 material_id: 74 material_id: 75");
  auto* effect = Screen<buildupeffect::BuildUpEffectScene>("BuildUpEffect");
  EXPECT_EQ(effect->Mode(), "BuildUp");
  EXPECT_EQ(effect->Result(), buildupeffect::BuildUpEffectScene::Grade::Normal);
  // The old record has to be kept from before the answer updates the player's data, or both levels
  // would read 2. The gain of 130 lifts 72 from level 1 to 2.
  EXPECT_EQ(effect->PrevBattleark->Level(), 1);
  EXPECT_EQ(effect->NewBattleark->Level(), 2);
  const auto events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "level_up_battleark"), events.end());
  Until([] { return Current() == "BuildUp"; });
  EXPECT_EQ(BuildUp()->Base()->Id(), 72);
  EXPECT_TRUE(BuildUp()->Materials().empty());  // the used materials' ids were removed
  EXPECT_FALSE(CurrentData()->Exist("BattlearkIds"));
}

}  // namespace
}  // namespace kavro::scenes::shipyard
