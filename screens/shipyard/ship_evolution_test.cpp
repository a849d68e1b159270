/*
 * Drives the evolution screen by taps and by answers to its battleark box, with held battlearks
 * and item stock as text records. The first test walks a table of battlearks through the button
 * choice and then reads what the box is told to disable. The second sends an evolution that fails,
 * sends it again so that it succeeds, and follows the player through the effect screen and back
 * into power-up.
 */
#include <gtest/gtest.h>

#include "screens/shipyard/build_up_effect_scene.h"
#include "screens/shipyard/ship_evolution_scene.h"
#include "screens/shipyard/shipyard_test_support.h"

namespace kavro::scenes::shipyard {
namespace {

using ::kavro::scenes::shipbuilding::shipevolution::ShipEvolutionScene;
using testing::Ark;
using testing::Battlearks;
using testing::ShipyardScreenTest;
using scenes::testing::Item;
using scenes::testing::Shown;
using scenes::testing::Stock;

// The arguments are held id, master, level and stage. Master 501 caps the level at 2 on stage 0
// and at 3 on stage 1, so 61 and 63 stand at their caps while 62 and 64 are one level below
// theirs; 65 is of the experience-only master 502.
const std::string kEvolutionArks = Battlearks(Ark(61, 501, 2) + Ark(62, 501, 1) + Ark(63, 501, 3, 1) + Ark(64, 501, 2, 1) +
                                     Ark(65, 502, 1));

ShipEvolutionScene* Evolution() { return ShipyardScreenTest::Screen<ShipEvolutionScene>("ShipEvolution"); }

TEST_F(ShipyardScreenTest, BattlearkEvolutionShowsWhatTheNextStageNeedsAndWhichButtonApplies) {
  struct Case {
    int64_t id;
    std::string stock;
    bool start, dark, buildUp;
    size_t items;
  };
  const Case cases[] = {
      {61, Item(1, 72, 3), true, false, false, 1},
      {61, Item(1, 72, 2), false, true, false, 1},   // one item short
      {62, Item(1, 72, 3), false, false, true, 1},   // below its cap
      {63, Item(1, 72, 3), false, true, false, 0},   // its last stage at its cap
      {64, Item(1, 73, 1), false, false, true, 0},   // its last stage below its cap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Each case arrives afresh, because the stock is part of the player records loaded on arrival
    // and the select button shows only while no base is chosen.
    Arrive("ShipEvolution", kEvolutionArks + Stock(c.stock), Seen());
    Tap("ShipEvolution", "ShipEvolution/BaseSelectButton");
    Answer(With("BattlearkId", c.id));
    auto* s = Evolution();
    ASSERT_EQ(s->Base()->Id(), c.id);
    EXPECT_EQ(Shown(s->EvolutionStartButton), c.start);
    EXPECT_EQ(Shown(s->EvolutionStartDarkButton), c.dark);
    EXPECT_EQ(Shown(s->BattlearkBuildUpButton), c.buildUp);
    // A null item list counts as 0, so battlearks on their last stage pass whether the screen
    // holds no list or an empty one.
    EXPECT_EQ(s->EvolutionItems() ? s->EvolutionItems()->size() : 0, c.items);  // the entry of item 0 dropped
    EXPECT_TRUE(Shown(s->BaseChangeButton) && !Shown(s->BaseSelectButton));
  }
  // The box lists: below the cap at any stage only as not selectable, at the last stage's cap
  // only as last; experience-only battlearks in neither.
  Tap("ShipEvolution", "ShipEvolution/BaseChangeButton");
  auto box = Opened();
  EXPECT_EQ(box->Get<std::vector<int64_t>>("DisableBattlearkIds"), (std::vector<int64_t>{62, 64}));
  EXPECT_EQ(box->Get<std::vector<int64_t>>("DisableLastEvolutionIds"), (std::vector<int64_t>{63}));
  EXPECT_EQ(box->GetString("NonMaterial", ""), "NonMaterial");
  // 64 is the base the loop's last case left behind, so reordering the cases changes this value.
  EXPECT_EQ(box->Get<int64_t>("BaseId"), 64);
  // A battleark no longer held is the state without a base.
  Answer(With("BattlearkId", int64_t{999}));
  EXPECT_FALSE(Evolution()->Base());
  EXPECT_TRUE(Shown(Evolution()->BaseSelectButton));
}

TEST_F(ShipyardScreenTest, ABattlearkEvolutionPlaysAsExcelentWithTheOldRecordAndAFailureChangesNothing) {
  Arrive("ShipEvolution", kEvolutionArks + Stock(Item(1, 72, 3)), Seen());
  Tap("ShipEvolution", "ShipEvolution/BaseSelectButton");
  Answer(With("BattlearkId", int64_t{61}));
  // Both faults are queued ahead of a single tap. The next tap has to succeed, so the first must
  // have used up both.
  server->Fault({{"kind", "item_error"}, {"code", 31}});
  server->Fault({{"kind", "item_error"}, {"code", 31}});
  Tap("ShipEvolution", "ShipEvolution/EvolutionStartButton");
  EXPECT_EQ(Current(), "ShipEvolution");
  EXPECT_TRUE(HeaderShown());

  Tap("ShipEvolution", "ShipEvolution/EvolutionStartButton");
  Until([] { return Current() == "BuildUpEffect"; });
  EXPECT_EQ(Sent("ActionBattlearkEvolution").back(), "battleark_id: 61");
  auto* effect = Screen<buildupeffect::BuildUpEffectScene>("BuildUpEffect");
  EXPECT_EQ(effect->Mode(), "Evolution");
  EXPECT_EQ(effect->Result(), buildupeffect::BuildUpEffectScene::Grade::Excelent);
  // The old record must still read stage 0 after the answer has brought in stage 1; the effect
  // needs the two side by side.
  EXPECT_EQ(effect->PrevBattleark->EvolveStage(), 0);
  EXPECT_EQ(effect->NewBattleark->EvolveStage(), 1);
  const auto events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "evolution_battleark"), events.end());
  // Nothing is tapped here: the effect screen has to lead back by itself.
  Until([] { return Current() == "ShipEvolution"; });
  EXPECT_TRUE(Shown(Evolution()->BattlearkBuildUpButton));  // level 2 of a cap now 3
  Tap("ShipEvolution", "ShipEvolution/BattlearkBuildUpButton");
  ASSERT_EQ(Current(), "BuildUp");
  EXPECT_EQ(CurrentData()->Get<int64_t>("BattlearkId"), 61);
}

}  // namespace
}  // namespace kavro::scenes::shipyard
