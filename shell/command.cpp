/*
 * Slides the side panel in and out through two animator bools and lets its buttons jump to another
 * screen. Opening has to get a pass from the action gate, while closing needs none and clears both
 * sides. A button closes the panel first, then empties the back stack and changes the screen.
 */
#include "shell/command.h"

#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"

namespace kavro::scenes::game {

engine::media::Animator* Command::Animator() {
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

// Reads the bools, not the animation's progress, so the panel counts as open from the moment the
// slide is asked for.
bool Command::IsOpen() {
  engine::media::Animator* a = Animator();
  return a && (a->GetBool("RightOpen") || a->GetBool("LeftOpen"));
}

void Command::Open(bool right) { engine::Forget(OpenAsync(right)); }

engine::Task<void> Command::OpenAsync(bool right) {
  {
    // Refused while the game is busy; the open itself does not wait, so the pass goes back
    // before the sound.
    auto pass = _gate.Take();
    // Without a pass the panel does nothing at all: no slide, no sound, no moved buttons.
    if (!pass) co_return;
    if (engine::media::Animator* a = Animator()) a->SetBool(right ? "RightOpen" : "LeftOpen", true);
  }
  co_await core::SoundManager::PlaySystemSE("SE/main_SE005.wav");
  // The two buttons trade places: opening from the right puts home at x 22 and close at 261,
  // opening from the left the reverse.
  if (auto* home = HomeButton.Get()) home->SetAnchoredPosition(right ? engine::Vector2{22, -12} : engine::Vector2{261, -12});
  if (auto* close = CloseButton.Get()) close->SetAnchoredPosition(right ? engine::Vector2{261, -12} : engine::Vector2{22, -12});
}

void Command::Close() {
  if (engine::media::Animator* a = Animator()) {
    a->SetBool("RightOpen", false);
    a->SetBool("LeftOpen", false);
  }
  engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE006.wav"));
}

void CommandButton::OnClick() { engine::Forget(Run()); }

engine::Task<void> CommandButton::Run() {
  // A button without a panel still changes the screen.
  if (auto* panel = Command.Get()) panel->Close();
  core::GameManager::ClearSavedState();
  co_await Exec(true);
}

CommandButton::CommandButton() = default;
CommandButton::CommandButton(const CommandButton&) = default;
CommandButton::~CommandButton() = default;

}  // namespace kavro::scenes::game
