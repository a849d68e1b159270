// What the battle's animators change on the screen when the code sets their parameters: the
// unit views' marks and wreck, the rows' order after a swap, the strategy panel's readouts,
// commands and status display, a condition row's expansion, the skill pop-up's side and the
// field's dip to black.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/battle_fleet.h"
#include "battle/battle_test_util.h"
#include "battle/battle_unit.h"
#include "engine/core/rect_transform.h"
#include "engine/media/animator.h"
#include "engine/timeline/director.h"
#include "engine/ui/content_dump.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/ui_system.h"
#include "framework/game_manager.h"
#include "scenes/battle/adv_cutin_window.h"
#include "scenes/battle/hud/hud_test_support.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/condition.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/hud/strategy_admirals.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "scenes/battle/unit/unit_controller.h"
#include "ui/effects/transitions.h"

namespace kavro::scenes::battle::testing {
namespace {

class AnimatorLooksTest : public HudTest {
 protected:
  static bool Shown(engine::Node* node) { return node && engine::ui::ShownToPlayer(*node); }
  // The lines of the screen's dump that start with `prefix`.
  static int DumpLines(BattleScene* scene, const std::string& prefix) {
    const auto lines = engine::ui::DumpContent(*scene->GetNode());
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
  }
};

// A unit view's layers: the lock-on mark and its flash at a fire, the buff sweep, the calm sea or
// the billow, the wreck's smoke and the retreat, after which the unit has left the screen.
TEST_F(AnimatorLooksTest, AUnitViewShowsWhatItsParametersSay) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  unit::UnitController* view = scene->EnemyFleetController->UnitControllers[0];
  engine::media::Animator* animator = view->Animator();
  engine::Node* node = view->GetNode();
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::pair<const char*, bool>> shown;  // node under the unit, shown
  };
  const Case cases[] = {
      {"lock on", [&] { engine::Forget(view->LockOn(true)); }, {{"Circle", true}}},
      {"lock off", [&] { engine::Forget(view->LockOn(false)); }, {{"Circle", false}}},
      {"the fire's flash", [&] { animator->SetTrigger("GatlingFireCircle"); }, {{"Circle", true}}},
      {"the flash over", [] { Frames(30); }, {{"Circle", false}}},
      {"a buff", [&] { engine::Forget(view->StartEffectAnimation(unit::UnitController::SkillRankType::Buff)); }, {{"Buff", true}, {"Debuff", false}}},
      {"the sweep over", [] { Frames(60); }, {{"Buff", false}}},
      {"a billow", [&] { animator->SetBool("Billow", true); }, {{"Wave/Billow", true}, {"Wave/Calm", false}}},
      {"the field's sea", [&] { view->SetField(battle_system::SeaLevelId::Normal); }, {{"Wave/Billow", false}, {"Wave/Calm", true}}},
      {"broken down", [&] { view->SetBreakdown(true); }, {{"BreakdownLeft", true}, {"BreakdownRight", true}, {"Ship", true}}},
      {"retreating", [&] { view->SetRetreat(true, 0); RunUntil([&] { return animator->GetBool("Retreat"); }); Frames(70); },
       {{"Ship", false}, {"Admiral", false}}},
      {"repaired", [&] { view->SetBreakdown(false); }, {{"BreakdownLeft", false}, {"Ship", true}, {"Admiral", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    Frames(2);
    for (auto [path, shown] : c.shown) EXPECT_EQ(Shown(node->Find(path)), shown) << path;
  }
  EXPECT_TRUE(animator->Lacks().empty());
}

// Each position's swell starts at its own point of the cycle.
TEST_F(AnimatorLooksTest, TheSixPositionsSwellOutOfStep) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  Frames(1);
  std::vector<float> heights;
  for (unit::UnitController* view : scene->PlayerFleetController->UnitControllers) {
    engine::Node* calm = view->GetNode()->Find("Wave/Calm");
    ASSERT_NE(calm, nullptr);
    heights.push_back(calm->LocalPosition().y);
  }
  std::sort(heights.begin(), heights.end());
  EXPECT_EQ(std::adjacent_find(heights.begin(), heights.end()), heights.end());
}

// The switch button by pointer exchanges the rows: the first unit, its admiral panel and its
// condition row move to the places of the rear row's first, and back on a second swap.
TEST_F(AnimatorLooksTest, ASwapMovesTheFirstUnitItsPanelAndItsRowToTheRearPlaces) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  engine::Node* unit0 = scene->PlayerFleetController->UnitControllers[0]->GetNode();
  engine::Node* admiral0 = scene->Strategy->StrategyAdmiralsController->Admiral[0]->GetNode();
  engine::Node* row0 = scene->Strategy->Items->Find("Units/PlayerFleet/Condition0");
  ASSERT_NE(row0, nullptr);
  struct Place {
    engine::Vector3 unit;
    engine::Vector2 admiral, row;
  };
  auto place = [&] {
    return Place{unit0->LocalPosition(), admiral0->GetRectTransform()->AnchoredPosition(),
                 row0->GetRectTransform()->AnchoredPosition()};
  };
  const Place front = place();
  const Place rear{scene->PlayerFleetController->UnitControllers[3]->GetNode()->LocalPosition(),
                   scene->Strategy->StrategyAdmiralsController->Admiral[3]->GetNode()->GetRectTransform()->AnchoredPosition(),
                   scene->Strategy->Items->Find("Units/PlayerFleet/Condition3")->GetRectTransform()->AnchoredPosition()};
  for (const Place& expected : {rear, front}) {
    Tap(scene->CommandButtons->SwitchButton->GetNode());
    RunUntil([] { return !core::GameManager::ActionLocked(); });
    Frames(2);
    const Place now = place();
    EXPECT_FLOAT_EQ(now.unit.x, expected.unit.x);
    EXPECT_FLOAT_EQ(now.unit.y, expected.unit.y);
    EXPECT_FLOAT_EQ(now.admiral.y, expected.admiral.y);
    EXPECT_FLOAT_EQ(now.row.x, expected.row.x);
    EXPECT_FLOAT_EQ(now.row.y, expected.row.y);
  }
}

// "State" shows the HP readouts from the turn on and the commands only at the strategy step;
// the status button's display dims the field and frames the admiral column.
TEST_F(AnimatorLooksTest, TheStrategyPanelShowsItsReadoutsCommandsAndStatusByItsParameters) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  struct Case {
    int state;
    bool readouts, commands;
  };
  for (const Case& c : {Case{1, true, false}, Case{0, false, false}, Case{2, true, true}}) {
    SCOPED_TRACE(c.state);
    scene->Strategy->ShowCommand(c.state);
    Frames(2);
    EXPECT_EQ(DumpLines(scene, "BattleScene/Ui/Strategy/PlayerFleetHp/") > 0, c.readouts);
    EXPECT_EQ(DumpLines(scene, "BattleScene/Ui/CommandButtons/") > 0, c.commands);
  }
  engine::Node* status = scene->CommandButtons->StatusButton->GetNode();
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    Tap(status);
    RunUntil([] { return !core::GameManager::ActionLocked(); });
    Frames(20);
    EXPECT_EQ(DumpLines(scene, "BattleScene/Ui/Strategy/StatusBackground:"), on ? 1 : 0);
    EXPECT_EQ(DumpLines(scene, "BattleScene/Ui/Strategy/Admirals/StatusFrame:"), on ? 1 : 0);
  }
}

// A row with six effects shows four icons; its expand button by pointer shows all six; hidden
// and shown again, the row is collapsed.
TEST_F(AnimatorLooksTest, AConditionRowShowsFourIconsUntilExpanded) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  auto& unit = *scene->BattleSystem->PlayerFleet->Units[0];
  for (int32_t id = 1; id <= 6; ++id) {
    battle_system::testing::TestAtkEffect effect(battle_system::ParamType::Fixed, 10 * id, battle_system::ParamType::None, 0);
    effect.EffectId = id;
    effect.HalfTurn = 8;
    effect.isShowIcon = true;
    effect.SetTriggerUnit(&unit);
    unit.ApplyEffect(effect);
  }
  scene->Strategy->ShowUpdate();
  Frames(2);
  engine::Node* row = scene->Strategy->Items->Find("Units/PlayerFleet/Condition0");
  const std::string icons = "BattleScene/Ui/Strategy/Items/Units/PlayerFleet/Condition0/Icons/Icon";
  auto shownIcons = [&] { return DumpLines(scene, icons + "[") + DumpLines(scene, icons + ":"); };
  EXPECT_EQ(shownIcons(), 4);
  ASSERT_NE(row->Find("Expand"), nullptr);
  Tap(row->Find("Expand"));
  Frames(2);
  EXPECT_EQ(shownIcons(), 6);
  row->SetActive(false);
  row->SetActive(true);
  Frames(2);
  EXPECT_EQ(shownIcons(), 4);
}

// The held skill's pop-up stands below the middle, or above it for a unit of the lowest column.
TEST_F(AnimatorLooksTest, TheSkillPopUpStandsOnTheSideItsTypeNames) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  engine::Node* popup = scene->Strategy->SkillDetail->GetNode();
  auto skill = scene->BattleSystem->PlayerFleet->Units[0]->Skills[0];
  using ShowType = controls::battleui::Strategy::ShowType;
  for (auto [type, y] : {std::pair{ShowType::Top, 200.0f}, std::pair{ShowType::Bottom, -200.0f}}) {
    scene->Strategy->ShowSkillDetail(skill, 0, type);
    Frames(2);
    EXPECT_FLOAT_EQ(popup->GetRectTransform()->AnchoredPosition().y, y);
  }
}

// The field's fade-in-out darkens the field and clears it again.
TEST_F(AnimatorLooksTest, TheFieldDipsToBlackAndClears) {
  BattleScene* scene = OpenAtStrategy();
  ASSERT_NE(scene, nullptr);
  const std::string cover = "BattleScene/Ui/FieldFadeEffect/Cover:";
  EXPECT_EQ(DumpLines(scene, cover), 0);
  engine::Forget(scene->FieldFadeEffect->FadeInOut());
  Frames(12);
  EXPECT_EQ(DumpLines(scene, cover), 1);
  Frames(30);
  EXPECT_EQ(DumpLines(scene, cover), 0);
}

}  // namespace
}  // namespace kavro::scenes::battle::testing
