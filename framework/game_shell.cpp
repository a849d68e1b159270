/*
 * Keeps one process-wide, non-owning shell pointer; clearing works only for the shell registered
 * now, so an older one cannot unregister its successor.
 */
#include "framework/game_shell.h"

namespace core {
namespace {

GameShell*& Current() {
  static GameShell* shell = nullptr;
  return shell;
}

}  // namespace

GameShell* GameShell::Instance() { return Current(); }
void GameShell::SetInstance(GameShell* shell) { Current() = shell; }
void GameShell::ClearInstance(GameShell* shell) {
  if (Current() == shell) Current() = nullptr;
}

}  // namespace core
