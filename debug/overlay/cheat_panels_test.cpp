// The common developer dialog's cheat panels against the devserver: the grant rows and what is
// sent of them, the level panel's fields, the stage rows, and the refusals.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "debug/overlay/overlay_test_support.h"
#include "debug/overlay/debug_present_addition.h"
#include "debug/overlay/debug_user_level.h"
#include "debug/overlay/kavro_debug_scene.h"
#include "debug/overlay/satge_columm_item.h"
#include "debug/overlay/title_debug_option.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout_audit.h"
#include "engine/ui/ui_system.h"
#include "framework/game_manager.h"
#include "kavro/types/user.msg.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::kavro_debug {
namespace {

class CheatPanelsTest : public testing::OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    server->User({{"debug_status", 1}});
  }
  template <class T>
  T* Panel() const {
    return overlay->GetNode()->GetComponent<T>();
  }
  // Opens a panel and lets its list build its rows (the shell's frame runs the rebuilds).
  void Open(controls::dialogbox::DialogBox* dialog) {
    dialog->Open();
    Frames(40);  // past the opening animation
  }
  // The rows the repeater made (the template stays the first, inactive child).
  template <class Row>
  static std::vector<Row*> Rows(engine::Node* list) {
    std::vector<Row*> out;
    for (engine::Node* child : list->Children()) {
      if (auto* row = child->GetComponent<Row>(); row && child->ActiveSelf()) out.push_back(row);
    }
    return out;
  }
  // Answers the API layer's error dialogs until the task ends.
  void Finish(engine::Task<void>& task) {
    RunUntil([&] {
      if (task.IsCompleted()) return true;
      for (const auto& d : shell->dialogs) {
        if (d->opened && !d->answered && !d->spec.buttons.empty()) d->Press(d->spec.buttons.front()->Name);
      }
      return false;
    });
  }
};

TEST_F(CheatPanelsTest, AGrantSendsTheActiveRowsWithACountAndEmptiesTheirInputs) {
  auto* panel = Panel<DebugAdmiralAddition>();
  ASSERT_NE(panel, nullptr);
  Open(panel->AdmiralAdditionDialog);
  auto rows = Rows<AdmiralColummItem>(panel->AdmiralList);
  ASSERT_EQ(rows.size(), 3u);  // the master's admirals
  // Each row names the admiral it grants.
  for (int i = 0; i < 40; ++i) engine::MainLoop::Tick(0.016);
  EXPECT_EQ(rows[0]->GetNode()->Find("Name")->GetComponent<engine::ui::Text>()->text, "1: アリア");
  // Nothing valid: nothing is sent.
  rows[0]->Input->SetText("0");
  rows[1]->Input->SetText("-1");
  Run(panel->AdmiralAddition());
  EXPECT_EQ(LastMessage(), common::kNothingEntered);
  EXPECT_TRUE(Sent("ActionRequirePresent").empty());

  // 3, a letter, and a hidden row: one reward, the active inputs emptied, the hidden one kept.
  rows[0]->Input->SetText("3");
  rows[1]->Input->SetText("x");
  rows[2]->Input->SetText("5");
  rows[2]->GetNode()->SetActive(false);
  Run(panel->AdmiralAddition());
  auto sent = Sent("ActionRequirePresent");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "items { type: REWARD_TYPE_ADMIRAL id: 1 count: 3 }") << sent[0];
  EXPECT_EQ(rows[0]->Input->Text(), "");
  EXPECT_EQ(rows[1]->Input->Text(), "");
  EXPECT_EQ(rows[2]->Input->Text(), "5");
  // The present waits in the box; the answer's "閉じる" closes the panel.
  EXPECT_EQ(LastMessage(), DebugAdmiralAddition::kGranted);
  bool found = false;
  for (const auto& entry : api::DataManager::User()->Inventory()->Items()) {
    if (entry->Present() && !entry->Present()->Reward().empty() && entry->Present()->Reward()[0]->Count() == 3) found = true;
  }
  EXPECT_TRUE(found);
  shell->dialogs.back()->Press("閉じる");
  for (int i = 0; i < 40; ++i) engine::MainLoop::Tick(0.016);
  EXPECT_FALSE(panel->AdmiralAdditionDialog->IsOpen());
}

TEST_F(CheatPanelsTest, TheOtherGrantPanelsSendTheirKindAndTheRefusalsSendNothing) {
  auto* battlearks = Panel<DebugBattlearkAddition>();
  auto* items = Panel<DebugItemAddition>();
  Open(battlearks->BattlearkAdditionDialog);
  Open(items->ItemAdditionDialog);
  Rows<BattlearkColummItem>(battlearks->BattlearkList).at(1)->Input->SetText(" 2 ");
  Run(battlearks->BattlearkAddition());
  EXPECT_EQ(LastMessage(), DebugBattlearkAddition::kGranted);
  auto itemRows = Rows<ItemColummItem>(items->ItemList);
  ASSERT_FALSE(itemRows.empty());
  itemRows[0]->Input->SetText("7");
  Run(items->ItemAddition());
  EXPECT_EQ(LastMessage(), DebugItemAddition::kGranted);
  auto sent = Sent("ActionRequirePresent");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], "items { type: REWARD_TYPE_BATTLEARK id: 2 count: 2 }");
  EXPECT_NE(sent[1].find("type: REWARD_TYPE_ITEM"), std::string::npos) << sent[1];
  EXPECT_NE(sent[1].find("count: 7"), std::string::npos) << sent[1];

  // Production: refused before anything is read or sent.
  server->ClearRecords();
  api::DataManager::SetAPI_ENV("PROD");
  itemRows[0]->Input->SetText("7");
  Run(items->ItemAddition());
  EXPECT_EQ(LastMessage(), common::kProductionRefusal);
  EXPECT_EQ(itemRows[0]->Input->Text(), "7");
  api::DataManager::SetAPI_ENV("DEV");
  // Not a debug user: the server refuses; the inputs stay empty after the panel's own box.
  server->User({{"debug_status", 0}});
  auto refused = items->ItemAddition();
  Finish(refused);
  EXPECT_EQ(LastMessage(), common::kFailedRetry);
  EXPECT_EQ(itemRows[0]->Input->Text(), "");
  EXPECT_FALSE(Sent("ActionRequirePresent").empty());
}

TEST_F(CheatPanelsTest, TheLevelPanelSetsTheLevelAndAddsToTheExperience) {
  auto* panel = Panel<DebugUserLevel>();
  ASSERT_NE(panel, nullptr);
  const int32_t current = api::DataManager::User()->Profile()->ExperimentPoint();
  struct Case {
    const char* level;
    const char* experience;
    std::string sent;  // "" when refused
  };
  const Case cases[] = {
      {"-5", "100", "experiment_point: " + std::to_string(current + 100)},
      {"12", "", "level: 12"},
      {"0", "abc", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.level) + "/" + c.experience);
    server->ClearRecords();
    panel->UserLevel->SetText(c.level);
    panel->UserExperiment->SetText(c.experience);
    Run(panel->UserLevelAndExpChange());
    auto sent = Sent("ActionSetProfile");
    if (c.sent.empty()) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(LastMessage(), DebugUserLevel::kInvalid);
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], c.sent);
    EXPECT_EQ(LastMessage(), DebugUserLevel::kChanged);
    EXPECT_EQ(panel->UserLevel->Text(), "");
    EXPECT_EQ(panel->UserExperiment->Text(), "");
  }
  EXPECT_EQ(api::DataManager::User()->Profile()->Level(), 12);
  EXPECT_EQ(api::DataManager::User()->Profile()->ExperimentPoint(), current + 100);
  // A failed call keeps the inputs.
  for (int i = 0; i < 2; ++i) server->Fault({{"kind", "item_error"}, {"name", "ActionSetProfile"}, {"code", 31}});
  panel->UserLevel->SetText("3");
  auto failed = panel->UserLevelAndExpChange();
  Finish(failed);
  EXPECT_EQ(LastMessage(), DebugUserLevel::kFailed);
  EXPECT_EQ(panel->UserLevel->Text(), "3");
}

TEST_F(CheatPanelsTest, AStageRowSendsItsOwnStageCleared) {
  engine::ui::UISystem::AttachToMainLoop();  // the taps go through the event system
  auto* stages = overlay->GetNode()->Find("StageProgress");
  ASSERT_NE(stages, nullptr);
  Open(stages->GetComponent<controls::dialogbox::DialogBox>());
  std::vector<SatgeColummItem*> rows;
  std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
    if (auto* r = n->GetComponent<SatgeColummItem>(); r && n->ActiveSelf()) rows.push_back(r);
    for (auto* c : n->Children()) walk(c);
  };
  walk(stages);
  ASSERT_GE(rows.size(), 2u);
  size_t expectedSends = 0;
  // Each row shows its stage's clear state and reads it again after its own change.
  auto shown = [](SatgeColummItem* row) { return row->GetNode()->Find("Stage")->GetComponent<engine::ui::Text>()->text; };
  EXPECT_EQ(shown(rows[1]), "101: True");
  // Each row's buttons, tapped where they stand, act on that row.
  auto until = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) Frames(1);
  };
  // A player taps once the last answer has been taken and nothing holds the input.
  auto tap = [&](SatgeColummItem* row, const char* button) {
    engine::Node* target = row->GetNode()->Find(button);
    until([&] { return !core::GameManager::ActionLocked() && engine::ui::WhyUnreachable(target).empty(); });
    Tap(target);
    ++expectedSends;
    until([&] { return Sent("actionDebugChangeStage").size() >= expectedSends; });
  };
  tap(rows[1], "StageNonClear");
  until([&] { return shown(rows[1]) == "101: False"; });
  EXPECT_EQ(shown(rows[1]), "101: False");
  // The chapter (the first row) has child stages: its own record is sent.
  tap(rows[0], "StageNonClear");
  tap(rows[1], "StageClear");
  auto sent = Sent("actionDebugChangeStage");
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], "items { stage_id: 101 }");
  EXPECT_EQ(sent[1], "items { stage_id: 100 }");
  EXPECT_EQ(sent[2], "items { stage_id: 101 is_clear: true }");
  until([&] { return (*api::DataManager::Master()->Stages())[101]->IsCleared() && shown(rows[1]) == "101: True"; });
  EXPECT_TRUE((*api::DataManager::Master()->Stages())[101]->IsCleared());
  EXPECT_EQ(shown(rows[1]), "101: True");
}

TEST_F(CheatPanelsTest, InProductionTheLevelPanelTheStageRowsAndTheSequencesSendNothing) {
  auto* level = Panel<DebugUserLevel>();
  auto* stages = overlay->GetNode()->Find("StageProgress");
  Open(stages->GetComponent<controls::dialogbox::DialogBox>());
  SatgeColummItem* row = nullptr;
  for (auto* r : stages->GetComponentsInChildren<SatgeColummItem>(false)) {
    if (r->GetNode()->ActiveSelf()) row = r;
  }
  ASSERT_NE(row, nullptr);
  level->UserLevel->SetText("12");
  api::DataManager::SetAPI_ENV("PROD");
  const std::function<engine::Task<void>()> actions[] = {
      [&] { return level->UserLevelAndExpChange(); },       [&] { return row->StageClear(); },
      [&] { return overlay->TitleDebug->TutorialSkip(); }, [&] { return overlay->TitleDebug->TutorialBattleStart(); },
  };
  for (const auto& action : actions) {
    const size_t boxes = shell->dialogs.size();
    Run(action());
    EXPECT_EQ(shell->dialogs.size(), boxes + 1);
    EXPECT_EQ(LastMessage(), common::kProductionRefusal);
  }
  api::DataManager::SetAPI_ENV("DEV");
  EXPECT_TRUE(Batches().empty());
  EXPECT_EQ(level->UserLevel->Text(), "12");
}

}  // namespace
}  // namespace kavro::scenes::kavro_debug
