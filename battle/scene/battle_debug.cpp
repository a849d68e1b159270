/*
 * Keeps the log text and the panel's callbacks in one state shared by the static operations, so
 * text logged before a panel is set is not lost.
 */
#include "battle/scene/battle_debug.h"

namespace kavro::scenes::battle {
namespace {

struct State {
  std::string log;
  BattleDebug::Panel panel;
};

// Created on first use, so it does not depend on static initialisation order.
State& S() {
  static State state;
  return state;
}

}  // namespace

void BattleDebug::AddBattleLog(std::string_view text) {
  S().log.append(text);
  S().log.push_back('\n');
  if (S().panel.refreshLog) S().panel.refreshLog(S().log);
}

bool BattleDebug::IsInvincible() { return S().panel.isInvincible && S().panel.isInvincible(); }

void BattleDebug::CloseLog() {
  if (S().panel.closeLog) S().panel.closeLog();
}

const std::string& BattleDebug::BattleLog() { return S().log; }

void BattleDebug::SetPanel(Panel panel) { S().panel = std::move(panel); }

void BattleDebug::Reset() { S() = State{}; }

}  // namespace kavro::scenes::battle
