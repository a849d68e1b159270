// The battle cheat panel of the debug overlay: frozen hit points, hit points and skill charges
// moved by hand, an instant win, the twelve units' stats in three aligned columns, and the
// battle log in a scrolling window. It installs itself behind the battle's debug hooks
// (scenes/battle/battle_debug.h) while it lives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/task/task.h"

namespace engine {
class Node;
class RectTransform;
}
namespace engine::ui {
class InputField;
class Text;
class Toggle;
}
namespace kavro::controls::dialogbox {
class DialogBox;
}
namespace kavro::controls::scrollview {
class ScrollRectEx;
}
namespace kavro::battle_system {
class BattleUnit;
class BattleUnitStatus;
}
namespace kavro::scenes::battle::unit {
class FleetController;
}
namespace kavro::controls::battleui {
class Strategy;
}
namespace kavro::scenes::battle::ui {
using ::kavro::controls::battleui::Strategy;
}

namespace kavro::scenes::kavro_debug {

class BattleDebug : public engine::CloneableComponent<BattleDebug> {
 public:
  enum class SkillIndex : int32_t { skillFirst = 0, skillSecond = 1 };
  // Characters of log lines (breaks not counted) the stored log keeps, counted from its end.
  static constexpr size_t kLogCharacters = 8000;
  static constexpr const char* kInvalidAmount =
      "テキストボックスに入力された値が無効な値です。整数値を入力してください。";

  controls::dialogbox::DialogBox* DebugDialog = nullptr;
  engine::ui::InputField* PlayerHpTextField = nullptr;
  engine::ui::InputField* EnemyHpTextField = nullptr;
  engine::ui::Text* StatusName = nullptr;
  engine::ui::Text* Status = nullptr;
  engine::ui::Text* BattleStatus = nullptr;
  engine::ui::Toggle* InvincibleToggle = nullptr;
  engine::ui::Toggle* BattleLogToggle = nullptr;
  engine::Node* BattleLogWindow = nullptr;
  engine::ui::Text* BattleLogText = nullptr;
  controls::scrollview::ScrollRectEx* BattleLogScrollRectEx = nullptr;

  // The live panel, or null.
  static BattleDebug* Instance();
  // The battle's hooks, answered through the live panel.
  static bool IsInvincible();
  static void AddBattleLog(std::string_view addText);
  static void CloseLog();
  static const std::string& BattleLog();
  // Keeps the last lines of `log` that hold at most kLogCharacters characters, the line that
  // passes the bound included; each kept line ends with a break.
  static std::string CutLog(std::string_view log);

  void Start() override;
  void OnDestroy() override;

  // Rebuilds the status text, then opens the dialog.
  void Open();
  void UpPlayerHp();
  void DownPlayerHp();
  void UpEnemyHp();
  void DownEnemyHp();
  void UpPlayerSkillFirst() { ChangePlayerSkill(SkillIndex::skillFirst, 100); }
  void DownPlayerSkillFirst() { ChangePlayerSkill(SkillIndex::skillFirst, -100); }
  void UpPlayerSkillSecond() { ChangePlayerSkill(SkillIndex::skillSecond, 100); }
  void DownPlayerSkillSecond() { ChangePlayerSkill(SkillIndex::skillSecond, -100); }
  // Ends the battle as won: the timeline goes on at the win's label.
  void BattleWin();

  // The battle screen's views, none without a battle screen.
  static battle::unit::FleetController* PlayerFleetController();
  static battle::unit::FleetController* EnemyFleetController();
  static battle::ui::Strategy* Strategy();

  // The three columns' texts.
  void SetStatusText();
  // One unit's fifteen lines in each column, the last without a break.
  void SetStatusText(const battle_system::BattleUnitStatus& unitStatus, battle_system::BattleUnit& unit,
                     int position);
  // Shows the whole log, scrolled to its end, and cuts the stored log a frame later.
  engine::Task<void> LogRebuild();
  // Starts one rebuild for the entries of this frame.
  void QueueLogRebuild();

 private:
  static int32_t ReadAmount(engine::ui::InputField* field);
  static void ChangeHp(battle::unit::FleetController* fleet, int32_t damage);
  void ChangePlayerSkill(SkillIndex index, int32_t sp);
  void CloseLogWindow();
  engine::RectTransform* BattleLogTextRectTransform();
  engine::RectTransform* BattleLogScrollRectExRectTransform();

  std::string _names;
  std::string _base;
  std::string _effective;
  engine::RectTransform* _textRect = nullptr;
  engine::RectTransform* _scrollRect = nullptr;
  bool _rebuildQueued = false;

 public:
  using RefFields = engine::RefFields<&BattleDebug::DebugDialog, &BattleDebug::PlayerHpTextField,
                                      &BattleDebug::EnemyHpTextField, &BattleDebug::StatusName, &BattleDebug::Status,
                                      &BattleDebug::BattleStatus, &BattleDebug::InvincibleToggle,
                                      &BattleDebug::BattleLogToggle, &BattleDebug::BattleLogWindow,
                                      &BattleDebug::BattleLogText, &BattleDebug::BattleLogScrollRectEx,
                                      &BattleDebug::_textRect, &BattleDebug::_scrollRect>;
};

// The panel's layout under `parent`: a hidden dialog with the two amount boxes, the cheat
// buttons, the three status columns, both toggles and the hidden log window.
BattleDebug* BuildBattleDebugPanel(engine::Node* parent);

}  // namespace kavro::scenes::kavro_debug
