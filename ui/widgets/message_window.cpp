/*
 * Runs the speech window as a coroutine started by Start or a tap: it closes a line that is still
 * up, opens the balloon, shows the next message and waits until its voice or delay ends. The
 * animator's "Open" flag drives the balloon, and the cancellation source lets a later tap,
 * CloseWindow or destruction end a silent line early.
 */
#include "ui/widgets/message_window.h"

#include "data/data_context.h"
#include "engine/core/node.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/sound_manager.h"

namespace kavro::controls::messagewindow {

namespace {

int32_t ConfigGetInt(const std::string& key, int32_t defaultValue) {
  return core::Services().ConfigGetInt(key, defaultValue);
}

bool UserExists() { return kavro::data::DataContext::User() != nullptr; }

int32_t StartIndex(int32_t count) { return core::Services().MessageWindowStartIndex(count); }

std::string CurrentSceneName() {
  auto state = core::GameManager::CurrentState();
  return state ? state->Name() : std::string();
}

}  // namespace

// Only the configured fields are copied. Counters, cached animator and cancellation source start
// fresh, so a copy cannot cancel the wait of its source.
MessageWindow::MessageWindow(const MessageWindow& other)
    : CloneableComponent(other),
      HyphenationText(other.HyphenationText),
      Messages(other.Messages),
      AdmiralIdsOfSceneVoice(other.AdmiralIdsOfSceneVoice),
      AdmiralJapanName(other.AdmiralJapanName),
      Message(other.Message),
      Admiral(other.Admiral) {}

engine::media::Animator* MessageWindow::Animator() {
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

void MessageWindow::Start() {
  _isFirst = true;
  _messageCount = static_cast<int>(Messages.size());
  if (_messageCount > 1) {
    _randomIndex = StartIndex(_messageCount);
    // An index outside the list falls back to the first line; with one line or none the index
    // simply stays 0.
    if (_randomIndex < 0 || _randomIndex >= _messageCount) _randomIndex = 0;
  }
  // Remembered before any line changes the face, so it can be restored afterwards.
  if (auto* admiral = Admiral.Get()) _defaultAdmiralAssetAddress = admiral->AssetAddress();
  if (UserExists()) {
    const std::string scene = CurrentSceneName();
    // A missing setting counts as 0, so the first line is held back. _isFirst stays set, and the
    // first tap still gets the 400 ms wait.
    if (ConfigGetInt("System_Tutorial_TrainingRoomTop", 0) == 0 && scene == "TrainingRoomTop") return;
    if (ConfigGetInt("System_Tutorial_Shipyard", 0) == 0 && scene == "Shipyard") return;
  }
  Click();
}

void MessageWindow::OnDestroy() {
  DelayCancel();
  _animator.Reset();
  UIBehaviour::OnDestroy();
}

// The task is not awaited, so a tap returns at once while the line stays up.
void MessageWindow::Click() { engine::Forget(ClickAsync()); }

engine::Task<void> MessageWindow::ClickAsync() {
  if (_isFirst) {
    _isFirst = false;
    co_await core::MonoBehaviourExtensions::WaitMilliSeconds(this, 400);
  }
  core::SoundController* voice = core::SoundManager::GetVoice(0);
  if ((voice && voice->isPlaying()) || _isShowing) {
    _isShowing = false;
    DelayCancel();
    if (auto* a = Animator()) {
      a->SetBool("Open", false);
      // Waits for the balloon to finish closing, so the old text is not replaced in view.
      co_await core::MonoBehaviourExtensions::WaitAnimator(this, a, "TextClose", 0);
    }
  }
  if (auto* a = Animator()) a->SetBool("Open", true);
  co_await NextMessage();
  if (auto* a = Animator()) a->SetBool("Open", false);
  SetAdmiralFace(_defaultAdmiralAssetAddress);
}

engine::Task<void> MessageWindow::NextMessage() {
  // A cancelled source cannot be used again, so each line gets its own.
  _cancelToken = std::make_shared<engine::CancellationTokenSource>();
  if (_messageCount == 0 || Messages.empty()) co_return;
  // Messages is public and may have become shorter since Start counted it.
  if (_randomIndex >= static_cast<int>(Messages.size())) _randomIndex = 0;
  _windowMessage = Messages[_randomIndex];
  // With 3 lines and a start at 2 the order is 2, 0, 1, 2.
  _randomIndex = _randomIndex + 1 >= _messageCount ? 0 : _randomIndex + 1;
  if (auto* t = HyphenationText.Get()) t->text = _windowMessage.Text;
  SetAdmiralFace(_windowMessage.AdmiralImageName);
  // A voiced line does not set _isShowing; the next click recognises it by the voice playing on
  // channel 0.
  if (_windowMessage.VoiceClip) {
    if (AdmiralIdsOfSceneVoice) {
      for (int64_t id : *AdmiralIdsOfSceneVoice) core::Services().ReserveVoiceUnlock(id, _windowMessage.Text);
    }
    core::SoundManager::PlayVoice(_windowMessage.VoiceClip, 0, {});
    if (core::SoundController* voice = core::SoundManager::GetVoice(0)) co_await voice->WaitForComplete();
    co_return;
  }
  _isShowing = true;
  // Held locally because DelayCancel drops the source while this wait is still pending.
  auto token = _cancelToken->Token();
  try {
    // Cancellation is a normal end here: swallowing the exception lets ClickAsync go on to lower
    // "Open" and restore the face.
    co_await engine::Delay(std::int64_t{5000}, token);
  } catch (const engine::OperationCanceledException&) {
  }
}

void MessageWindow::DelayCancel() {
  if (!_cancelToken) return;
  _cancelToken->Cancel();
  _cancelToken.reset();
}

void MessageWindow::CloseWindow() {
  core::SoundManager::StopVoices();
  DelayCancel();
  if (auto* a = Animator()) a->SetBool("Open", false);
  SetAdmiralFace(_defaultAdmiralAssetAddress);
}

void MessageWindow::SetAdmiralFace(const std::string& assetAddress) {
  // Tests the current line, not the argument: a line without an image leaves the face alone, both
  // when it appears and when it ends.
  if (_windowMessage.AdmiralImageName.empty()) return;
  auto* admiral = Admiral.Get();
  if (!admiral) return;
  admiral->AssetName = assetAddress;
  admiral->SetDirty(false);
}

}  // namespace kavro::controls::messagewindow
