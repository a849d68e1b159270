// The battle cheat panel against a devserver battle: its cheats, its status text and the battle
// log with and without the panel.
#include "debug/battle/battle_debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_fleet.h"
#include "battle/battle_unit.h"
#include "battle/skill/battle_skill.h"
#include "engine/core/rect_transform.h"
#include "engine/timeline/director.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "framework/debug.h"
#include "scenes/battle/adv_cutin_window.h"
#include "scenes/battle/battle_scene_test_support.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "scenes/battle/unit/unit_controller.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::kavro_debug {
namespace {

using Hooks = battle::BattleDebug;

class BattleDebugPanelTest : public battle::testing::BattleSceneTest {
 protected:
  void SetUp() override {
    BattleSceneTest::SetUp();
    engine::ui::UISystem::AttachToMainLoop();
    api::DataManager::User()->Config()->Items().insert_or_assign("System_Tutorial_Main", "210");
  }

  static void TapNode(engine::Node* node) {
    auto corners = node->GetRectTransform()->GetWorldCorners();
    engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    engine::ui::EventSystem::Press(at);
    engine::ui::EventSystem::Release(at);
  }
  static bool AtStrategy(battle::BattleScene* scene) {
    return scene->Strategy->CommandState() == 2 && !scene->PlayableDirector()->IsPlaying() &&
           !scene->Busy() && !scene->Attack;
  }
  static bool CutinShown(battle::BattleScene* scene) {
    return scene->AdvCutinWindow->TapButton->GetNode()->ActiveInHierarchy();
  }
  void UntilStrategy(battle::BattleScene* scene) {
    RunUntil([&] {
      if (CutinShown(scene)) TapNode(scene->AdvCutinWindow->TapButton->GetNode());
      return AtStrategy(scene) && !CutinShown(scene);
    });
    ASSERT_TRUE(AtStrategy(scene));
  }
  // A battle at its first strategy step and the panel beside it.
  battle::BattleScene* Battle() {
    battle::BattleScene* scene = Open(NewBattle(101));
    if (!scene) return nullptr;
    UntilStrategy(scene);
    panel = BuildBattleDebugPanel(engine::Node::Create("KavroDebug"));
    engine::MainLoop::Tick(0.016);
    return scene;
  }
  static void Press(const std::string& button) {
    auto* node = BattleDebug::Instance()->DebugDialog->WindowRect->GetNode()->Find(button);
    ASSERT_NE(node, nullptr) << button;
    node->GetComponent<core::ui::button::BaseButton>()->Event.Invoke();
  }
  // Plays one turn from a strategy step to the next.
  void PlayTurn(battle::BattleScene* scene) {
    TapNode(scene->CommandButtons->BattleStartButton->GetNode());
    RunUntil([&] { return scene->Busy(); });
    RunUntil([&] { return !scene->Busy(); });
    UntilStrategy(scene);
  }

  // Warnings sent through the logging shim.
  static int Warnings() { return Count(Events(), "log_warning"); }

  BattleDebug* panel = nullptr;
};

TEST_F(BattleDebugPanelTest, HitPointButtonsReadTheirBoxAndInvincibilityFreezesEveryChange) {
  battle::BattleScene* scene = Battle();
  ASSERT_NE(scene, nullptr);
  ASSERT_EQ(BattleDebug::Instance(), panel);
  auto& player = *scene->BattleSystem->PlayerFleet;
  auto& enemy = *scene->BattleSystem->EnemyFleet;
  struct Case {
    const char* button;
    const char* amount;
    battle_system::BattleFleet* fleet;
    int change;
    bool warned;
  };
  const Case cases[] = {
      {"DownPlayerHp", "300", &player, -300, false}, {"UpPlayerHp", "-300", &player, -300, false},
      {"DownPlayerHp", "-300", &player, 300, false}, {"UpPlayerHp", " +12 ", &player, 12, false},
      {"DownEnemyHp", "80", &enemy, -80, false},     {"UpEnemyHp", "50", &enemy, 50, false},
      {"DownEnemyHp", "", &enemy, 0, true},
      {"DownEnemyHp", "1.5", &enemy, 0, true},       {"DownEnemyHp", "99999999999", &enemy, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " \"" + c.amount + "\"");
    (c.fleet == &player ? panel->PlayerHpTextField : panel->EnemyHpTextField)->SetText(c.amount);
    const int before = c.fleet->Hp;
    const int warnings = Warnings();
    Press(c.button);
    EXPECT_EQ(c.fleet->Hp, before + c.change);
    EXPECT_EQ(Warnings() - warnings, c.warned ? 1 : 0);
  }
  // The engine's damage step keeps a raise within the pool and a fall at 0 at the lowest.
  panel->EnemyHpTextField->SetText("500");
  Press("UpEnemyHp");
  EXPECT_EQ(enemy.Hp, enemy.MaxHp);
  panel->EnemyHpTextField->SetText(std::to_string(enemy.MaxHp * 3));
  Press("DownEnemyHp");
  EXPECT_EQ(enemy.Hp, 0);
  enemy.Hp = enemy.MaxHp;

  // Invincible: neither the buttons nor a played turn's shots change any hit points.
  const int playerHp = player.Hp;
  panel->InvincibleToggle->SetIsOn(true);
  EXPECT_TRUE(scene->IsInvincible());
  Press("DownPlayerHp");
  for (int i = 0; i < 3; ++i) PlayTurn(scene);
  EXPECT_EQ(enemy.Hp, enemy.MaxHp);
  EXPECT_EQ(player.Hp, playerHp);
  // Off again: the next turns' shots land.
  panel->InvincibleToggle->SetIsOn(false);
  EXPECT_FALSE(scene->IsInvincible());
  for (int i = 0; i < 3 && enemy.Hp == enemy.MaxHp; ++i) PlayTurn(scene);
  EXPECT_LT(enemy.Hp, enemy.MaxHp);
  // Without a panel nobody is invincible.
  panel->InvincibleToggle->SetIsOn(true);
  engine::Node::Destroy(panel->GetNode());
  engine::MainLoop::Tick(0.016);
  EXPECT_EQ(BattleDebug::Instance(), nullptr);
  EXPECT_FALSE(scene->IsInvincible());
}

// A copy of the panel (its template instantiated) acts through its own buttons on its own boxes.
TEST_F(BattleDebugPanelTest, ACopiedPanelsButtonsReadTheCopysBoxes) {
  battle::BattleScene* scene = Battle();
  ASSERT_NE(scene, nullptr);
  engine::Node* copied = engine::Node::Instantiate(*panel->GetNode(), panel->GetNode()->Parent());
  auto* copy = copied->GetComponent<BattleDebug>();
  ASSERT_NE(copy, nullptr);
  engine::MainLoop::Tick(0.016);
  auto& player = *scene->BattleSystem->PlayerFleet;
  panel->PlayerHpTextField->SetText("7");
  copy->PlayerHpTextField->SetText("300");
  const int before = player.Hp;
  engine::Node* button = copy->DebugDialog->WindowRect->GetNode()->Find("DownPlayerHp");
  ASSERT_NE(button, nullptr);
  button->GetComponent<core::ui::button::BaseButton>()->Event.Invoke();
  EXPECT_EQ(player.Hp, before - 300);
}

TEST_F(BattleDebugPanelTest, SkillButtonsMoveEveryPlayerGaugeByATenthWithoutALowerBound) {
  battle::BattleScene* scene = Battle();
  ASSERT_NE(scene, nullptr);
  const auto& units = scene->BattleSystem->PlayerFleet->Units;
  for (const auto& unit : units) {
    unit->Skills[0]->Sp = 50;
    unit->Skills[1]->Sp = unit->Skills[1]->MaxSp;
  }
  Press("DownPlayerSkillFirst");
  Press("UpPlayerSkillSecond");
  for (const auto& unit : units) {
    EXPECT_EQ(unit->Skills[0]->Sp, -50);
    EXPECT_EQ(unit->Skills[1]->Sp, unit->Skills[1]->MaxSp);
  }
  Press("UpPlayerSkillFirst");
  Press("DownPlayerSkillSecond");
  for (const auto& unit : units) {
    EXPECT_EQ(unit->Skills[0]->Sp, 50);
    EXPECT_EQ(unit->Skills[1]->Sp, unit->Skills[1]->MaxSp - 100);
  }
  // A unit view without a unit is passed over with a warning.
  auto* view = scene->PlayerFleetController->UnitControllers[2];
  auto* unit = view->BattleUnit;
  view->BattleUnit = nullptr;
  const int warnings = Warnings();
  Press("UpPlayerSkillFirst");
  view->BattleUnit = unit;
  EXPECT_EQ(Warnings() - warnings, 1);
  EXPECT_EQ(units[5]->Skills[0]->Sp, 150);
}

TEST_F(BattleDebugPanelTest, TheWinButtonEndsTheBattleAtItsStrategyStepThroughTheWinSequence) {
  battle::BattleScene* scene = Battle();
  ASSERT_NE(scene, nullptr);
  Press("BattleWin");
  EXPECT_EQ(scene->Strategy->CommandState(), 0);
  EXPECT_TRUE(scene->PlayableDirector()->IsPlaying());
  RunUntil([&] { return Current() != "Battle" || scene->BattleResultController->Shown(); });
  EXPECT_EQ(Sent("ActionBattleEnd").size(), 1u);
}

TEST_F(BattleDebugPanelTest, TheStatusTextLinesUpThreeColumnsOfBothFleets) {
  battle::BattleScene* scene = Battle();
  ASSERT_NE(scene, nullptr);
  auto& first = *scene->BattleSystem->PlayerFleet->Units[0];
  first.Status->Name = "Golden";
  first.Status->Hp = 1234;
  first.Status->Atk = {10, 20, 30};
  first.Status->Acc = {955, 1000, 50};
  first.Status->Count = {2.5, 3, 1};
  first.Status->Avd = 125;
  first.Status->Def = 40;
  first.Status->Rep = 5;
  first.Status->Luk = 7;
  panel->Open();
  // The first block of the label and base columns, as a whole.
  const std::string dashes11 = "———————————";
  const std::string dashes34 = dashes11 + dashes11 + dashes11 + "—";
  EXPECT_EQ(panel->StatusName->text.substr(0, 400).rfind(
                "<size=42>自軍\n</size>\n\n" + dashes11 +
                    "\nUnit1\nHp:\n短距離火力:\n中距離火力:\n長距離距離火力:\n短距離命中率:\n中距離命中率:\n"
                    "長距離命中率:\n短距離射撃回数:\n中距離射撃回数:\n長距離射撃回数:\n回避率:\n防御力:\n修復力:\n幸運度:\n" +
                    dashes11 + "\nUnit2\n",
                0),
            0u)
      << panel->StatusName->text;
  EXPECT_EQ(panel->Status->text.rfind("<size=42>\n</size>\n\n" + dashes34 +
                                          "\nGolden\n1234\n10\n20\n30\n95.5%\n100%\n5%\n2.5\n3\n1\n12.5%\n40\n5\n7\n" +
                                          dashes34 + "\n",
                                      0),
            0u)
      << panel->Status->text;
  EXPECT_TRUE(panel->DebugDialog->GetNode()->ActiveInHierarchy());
  const std::string names = panel->StatusName->text;
  const std::string base = panel->Status->text;
  const std::string effective = panel->BattleStatus->text;
  auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
  EXPECT_EQ(lines(names), lines(base));
  EXPECT_EQ(lines(names), lines(effective));
  // Headers, first separator and twelve blocks of fifteen lines, separators between them.
  EXPECT_EQ(names.rfind("<size=42>自軍\n</size>\n\n———————————\nUnit1\nHp:\n短距離火力:\n", 0), 0u) << names;
  EXPECT_EQ(effective.rfind("<size=42>\n</size>\n<color=#FFFF00>\n\n\n", 0), 0u) << effective;
  auto endsWith = [](const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  };
  EXPECT_TRUE(endsWith(effective, "</color>"));
  EXPECT_TRUE(endsWith(names, "修復力:\n幸運度:"));  // no separator after the last block
  const auto& last = *scene->BattleSystem->EnemyFleet->Units[5];
  EXPECT_EQ(base.substr(base.size() - std::to_string(last.Status->Luk).size() - 1), "\n" + std::to_string(last.Status->Luk));
  // The first unit's base column: accuracies and evasion in tenths, counts in their shortest form.
  EXPECT_NE(base.find(first.Status->Name + "\n" + std::to_string(first.Status->Hp) + "\n"), std::string::npos);
  EXPECT_NE(base.find("\n95.5%\n100%\n5%\n2.5\n3\n1\n12.5%\n"), std::string::npos) << base;
  // The effective column: percentages with one decimal, counts with one decimal.
  const auto near = first.GetStatus(nullptr, 0);
  char acc[16];
  std::snprintf(acc, sizeof acc, "%.1f%%", near.Acc / 10.0);
  EXPECT_NE(effective.find(std::string("\n") + acc + "\n"), std::string::npos) << effective;
  // Without a fleet view the columns keep their text and the dialog still opens.
  scene->EnemyFleetController = nullptr;
  panel->StatusName->text = "kept";
  panel->Open();
  EXPECT_EQ(panel->StatusName->text, "kept");
}

TEST(BattleLogCutTest, KeepsTheNewestLinesUpToTheBoundAndIsIdempotent) {
  const std::string line(100, 'x');
  std::string log;
  for (int i = 0; i < 80; ++i) log += line + "\n";  // 8000 characters: kept whole
  EXPECT_EQ(BattleDebug::CutLog(log), log);
  const std::string longer = "oldest\n" + log + "newest\n";
  const std::string cut = BattleDebug::CutLog(longer);
  // From the end: "newest" and 80 lines make 8006 > 8000, so the oldest line is dropped, the
  // line that passed the bound kept.
  EXPECT_EQ(cut, log + "newest\n");
  EXPECT_EQ(BattleDebug::CutLog(cut), cut);
  EXPECT_EQ(BattleDebug::CutLog("\n\na\n"), "\n\na\n");  // empty entries are lines
  EXPECT_EQ(BattleDebug::CutLog(""), "");
  // The bound counts characters, not bytes: 80 lines of 100 kanji (300 bytes each) are kept whole.
  std::string kanji;
  for (int i = 0; i < 100; ++i) kanji += "開";
  std::string wide;
  for (int i = 0; i < 80; ++i) wide += kanji + "\n";
  EXPECT_EQ(BattleDebug::CutLog(wide), wide);
  EXPECT_EQ(BattleDebug::CutLog("開\n" + wide + "終\n"), wide + "終\n");
}

TEST_F(BattleDebugPanelTest, TheLogGrowsWithoutAPanelAndWithOneIsShownThenCut) {
  battle::BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  // The engine wrote the first wave's and turn's headers with no panel.
  EXPECT_NE(Hooks::BattleLog().find("======Wave1開始"), std::string::npos);
  EXPECT_NE(Hooks::BattleLog().find("======Turn1開始"), std::string::npos);
  Hooks::CloseLog();  // no panel: nothing
  UntilStrategy(scene);
  panel = BuildBattleDebugPanel(engine::Node::Create("KavroDebug"));
  engine::MainLoop::Tick(0.016);
  panel->BattleLogToggle->SetIsOn(true);
  EXPECT_TRUE(panel->BattleLogWindow->ActiveInHierarchy());
  // A long log: the view shows it whole at the frame's end, the stored log is cut a frame later.
  const std::string line(100, 'y');
  for (int i = 0; i < 100; ++i) BattleDebug::AddBattleLog(line);
  BattleDebug::AddBattleLog("last");
  EXPECT_GT(Hooks::BattleLog().size(), 10000u);
  engine::MainLoop::Tick(0.016);
  EXPECT_EQ(panel->BattleLogText->text.substr(panel->BattleLogText->text.size() - 5), "last\n");
  EXPECT_GT(panel->BattleLogText->text.size(), 10000u);
  engine::MainLoop::Tick(0.016);
  EXPECT_EQ(Hooks::BattleLog(), BattleDebug::CutLog(Hooks::BattleLog()));
  EXPECT_LE(Hooks::BattleLog().size(), 8200u);
  EXPECT_EQ(Hooks::BattleLog().substr(Hooks::BattleLog().size() - 5), "last\n");  // the newest stay
  // A played turn logs every shot.
  const size_t before = Hooks::BattleLog().size();
  PlayTurn(scene);
  EXPECT_NE(Hooks::BattleLog().find("======Turn2開始"), std::string::npos);
  EXPECT_GT(Hooks::BattleLog().size() + 8200, before);
  // Leaving the battle closes the open log.
  Hooks::CloseLog();
  EXPECT_FALSE(panel->BattleLogToggle->IsOn());
  EXPECT_FALSE(panel->BattleLogWindow->ActiveInHierarchy());
}

}  // namespace
}  // namespace kavro::scenes::kavro_debug
