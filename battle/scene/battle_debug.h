// The battle's developer log and switches. A build without the debug panel keeps the log text
// and answers false for the invincibility switch; a panel installs itself through Panel.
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
    std::function<void(const std::string& log)> refreshLog;
    std::function<void()> closeLog;
  };

  // Appends the text and a line break to the log and refreshes the panel's view; never fails.
  static void AddBattleLog(std::string_view text);
  // True when a panel exists and its invincibility switch is on.
  static bool IsInvincible();
  // Closes the panel's log window when the battle is left.
  static void CloseLog();
  static const std::string& BattleLog();

  static void SetPanel(Panel panel);
  // Forgets the log and the panel (tests).
  static void Reset();
};

}  // namespace kavro::scenes::battle
