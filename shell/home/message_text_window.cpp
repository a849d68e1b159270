/*
 * Shows one speech line per tap. Click closes a line that is still up, opens the window, lets
 * ShowLine choose and hold the next line, and closes again. ShowLine makes a new cancel source
 * each time, through which a later Click or CloseWindow ends the wait of a line without voice.
 * _prevIndex carries the order from tap to tap.
 */
#include "shell/home/message_text_window.h"

#include "api/data_manager.h"
#include "data/user/admiral_voice_unlock_manager.h"
#include "engine/platform/random.h"
#include "engine/task/awaiters.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/sound_controller.h"
#include "framework/sound_manager.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::home::home::messagetextwindow {

namespace {

bool FavouriteShown() {
  auto user = api::DataManager::User();
  auto profile = user ? user->Profile() : nullptr;
  return profile && profile->IsFavoriteAdmiralDisplay();
}

}  // namespace

engine::media::Animator* MessageTextWindow::Animator() {
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

void MessageTextWindow::CloseWindow() {
  core::SoundManager::StopVoices();
  if (_cancelToken) _cancelToken->Cancel();
  if (auto* animator = Animator()) animator->SetBool("Open", false);
}

engine::Task<void> MessageTextWindow::Click() {
  if (!FavouriteShown() || Messages.empty()) co_return;
  core::SoundController* voice = core::SoundManager::GetVoice(0);
  if ((voice && voice->isPlaying()) || _isShowing) {
    _isShowing = false;
    if (_cancelToken) _cancelToken->Cancel();
    engine::media::Animator* animator = Animator();
    if (animator) {
      animator->SetBool("Open", false);
      // The text must not change while the old line is still in sight, so ShowLine runs after this
      // wait.
      co_await core::MonoBehaviourExtensions::WaitAnimator(this, animator, "TextClose");
    }
  }
  if (auto* animator = Animator()) animator->SetBool("Open", true);
  co_await ShowLine();
  if (auto* animator = Animator()) animator->SetBool("Open", false);
}

engine::Task<void> MessageTextWindow::WaitShown(engine::CancellationToken token) {
  _isShowing = true;
  // A cancelled wait returns like one that ran out, so the Click behind it still goes on to clear
  // "Open".
  try {
    co_await engine::Delay(kShowMilliseconds, token);
  } catch (const engine::OperationCanceledException&) {
  }
}

engine::Task<void> MessageTextWindow::ShowLine() {
  _messageCount = static_cast<int>(Messages.size());
  // A cancelled source stays cancelled; using it again would end the next wait at once.
  _cancelToken = std::make_shared<engine::CancellationTokenSource>();
  const engine::CancellationToken token = _cancelToken->Token();
  if (_messageCount == 0) {
    co_await WaitShown(token);
    co_return;
  }
  int index = 0;
  if (IsRandom) {
    if (_messageCount > 1) {
      // Draws again until the line differs from the last one, which needs at least two lines to
      // end.
      do {
        index = engine::platform::Random::Range(0, _messageCount);
      } while (index == _prevIndex);
      _prevIndex = index;
    } else {
      index = _prevIndex;
    }
  } else {
    // In this mode _prevIndex holds the next index, not the last: three lines give 0, 1, 2, and
    // then 3 starts again at 0.
    index = _prevIndex >= _messageCount ? 0 : _prevIndex;
    _prevIndex = index + 1;
  }
  // Messages is public and may have shrunk since the last tap, which can leave a kept index past
  // its end.
  if (index < 0 || index >= _messageCount) index = 0;
  _windowMessage = Messages[index];
  _hasShown = true;
  if (Message) Message->SetText(::HyphenationJpnMW::GetHyphenationText(*Message, _windowMessage.Text));
  if (_windowMessage.VoiceClip) {
    api::types::user::AdmiralVoiceUnlockManager::ReserveVoiceUnlock(
        AdmiralId, api::types::user::VoiceRecord::CreateRecordFromVoiceText(AdmiralId, _windowMessage.Text));
    core::SoundManager::PlayVoice(_windowMessage.VoiceClip, 0);
    if (core::SoundController* voice = core::SoundManager::GetVoice(0)) co_await voice->WaitForComplete();
    co_return;
  }
  co_await WaitShown(token);
}

}  // namespace kavro::scenes::home::home::messagetextwindow
