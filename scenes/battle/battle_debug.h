// The battle's developer log and switches, called by every battle. A build without the debug
// tools keeps no log and is never invincible; with them the log grows for the whole run and a
// debug panel installs itself through SetPanel.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kavro::scenes::battle {

class BattleDebug {
 public:
  // What a debug panel offers the battle; empty members stand for no panel.
  struct Panel {
    std::function<bool()> isInvincible;
    std::function<void()> refreshLog;
    std::function<void()> closeLog;
  };

  // Whether the battle writes its log at all (the debug tools are built in).
  static bool LogEnabled();
  // Appends the text and a line break to the log and refreshes the panel's view; never fails.
  static void AddBattleLog(std::string_view text);
  // True when a panel exists and its invincibility switch is on.
  static bool IsInvincible();
  // Closes the panel's log window when the battle is left.
  static void CloseLog();
  static const std::string& BattleLog();
  static void SetBattleLog(std::string text);

  static void SetPanel(Panel panel);
  // Forgets the log and the panel (tests).
  static void Reset();
};

}  // namespace kavro::scenes::battle
