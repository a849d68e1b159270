/*
 * Keeps the log and the panel's callbacks in one static state behind S(). AddBattleLog appends
 * before it refreshes the panel, so the view can read the new line. Each callback is tested before
 * its call, because calling an empty std::function throws.
 */
#include "scenes/battle/battle_debug.h"

namespace kavro::scenes::battle {
namespace {

struct State {
  std::string log;
  BattleDebug::Panel panel;
};

// Built on first use, so it is ready whatever the order of static initialisation.
State& S() {
  static State state;
  return state;
}

}  // namespace

bool BattleDebug::LogEnabled() {
#if KAVRO_DEBUG_TOOLS
  return true;
#else
  return false;
#endif
}

void BattleDebug::AddBattleLog(std::string_view text) {
  if (!LogEnabled()) return;
  S().log.append(text);
  S().log.push_back('\n');
  if (S().panel.refreshLog) S().panel.refreshLog();
}

bool BattleDebug::IsInvincible() { return S().panel.isInvincible && S().panel.isInvincible(); }

void BattleDebug::CloseLog() {
  if (S().panel.closeLog) S().panel.closeLog();
}

const std::string& BattleDebug::BattleLog() { return S().log; }

void BattleDebug::SetBattleLog(std::string text) { S().log = std::move(text); }

void BattleDebug::SetPanel(Panel panel) { S().panel = std::move(panel); }

void BattleDebug::Reset() { S() = State{}; }

}  // namespace kavro::scenes::battle
