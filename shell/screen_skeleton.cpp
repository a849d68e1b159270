/*
 * Runs a screen's fixed load order around the parts each screen supplies. InitializeAsync syncs
 * the master and user data, publishes the screen and sets the header; LoadAsync then starts the
 * music, runs LoadView and may start the first-visit story. Both the music threshold and the story
 * read the user config, so they depend on the user sync having run. The remaining methods serve a
 * screen's own actions: its dialogs, its animator and the header's hiding and return.
 */
#include "shell/screen_skeleton.h"

#include "api/data_manager.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/sound_manager.h"
#include "kavro/types/user.msg.h"
#include "shell/menu.h"

namespace kavro::scenes {

namespace {

// A missing user, a missing config and an unset key all read 0, so without user data
// FirstVisitStory would start its story and a music threshold above 0 would keep the music off.
int32_t ConfigValue(const std::string& key) {
  auto user = api::DataManager::User();
  auto config = user ? user->Config() : nullptr;
  return config ? config->GetInt(key, 0) : 0;
}

// The first-visit story's end: the key written, then the event. The texts live in this frame:
// the function that starts it may be gone before it resumes (a failed write's dialog can leave
// the screen).
engine::Task<void> WriteFirstVisit(std::string key, std::string name) {
  co_await api::types::user::Config::Set(key, 1);
  core::Analytics::Tutorial(name, 1);
}

}  // namespace

engine::Task<void> SyncWithProgress(core::SceneBehaviour& screen, float before, float afterMaster, float afterUser) {
  co_await screen.Process(before);
  co_await api::DataManager::SyncMasterAllAsync(false);
  co_await screen.Process(afterMaster);
  co_await api::DataManager::SyncUserAllAsync(false);
  co_await screen.Process(afterUser);
}

void ScreenSkeleton::SetHeader(const std::string& title, const std::string& subTitle, int menu) {
  auto* bar = game::Menu::Instance;
  if (!bar) return;
  bar->SetName(title, subTitle);
  bar->SetMenu(menu);
}

engine::Task<void> ScreenSkeleton::InitializeAsync() {
  try {
    co_await SceneBehaviour::InitializeAsync();
    co_await SyncWithProgress(*this, _values.progress[0], _values.progress[1], _values.progress[2]);
    if (_values.publishScene) core::Services().BindScene(this);
    const bool header = !_values.effectScreen;
    if (header && _values.headerBeforeLastProgress) {
      SetHeader(_values.title, _values.subTitle, _values.menu);
      co_await game::Menu::SetEnableOnShell(true, false, false);
    }
    co_await Process(_values.progress[3]);
    if (header && !_values.headerBeforeLastProgress) {
      SetHeader(_values.title, _values.subTitle, _values.menu);
      co_await game::Menu::SetEnableOnShell(true, false, false);
    }
  } catch (const NullReference& e) {
    // The steps after the throw are skipped, so a record missing during the syncs also leaves the
    // header unset, though the task still ends normally.
    core::Debug::LogError(e.what());
  }
}

engine::Task<void> ScreenSkeleton::LoadAsync(core::SceneState& state) {
  co_await SceneBehaviour::LoadAsync(state);
  // With a threshold of 210, a stored step of 209 stays silent and 210 plays; a threshold of 0
  // skips the config read.
  if (!_values.music.empty() &&
      (_values.musicFromMainStep == 0 || ConfigValue("System_Tutorial_Main") >= _values.musicFromMainStep)) {
    auto clip = co_await SceneBehaviour::LoadBgmAudioClip(_values.music, true);
    core::SoundManager::PlayBGM(clip, 0, true, 0, -1, 1, 1);
  }
  if (_values.effectScreen) co_await game::Menu::SetEnableOnShell(false, false, false);
  // Starts true so that a NullReference from LoadView still lets the story and the last progress
  // step run; only an explicit false skips both.
  bool goOn = true;
  try {
    goOn = co_await LoadView(state);
  } catch (const NullReference& e) {
    core::Debug::LogError(e.what());
  }
  if (!goOn) co_return;
  if (!_values.tutorialKey.empty())
    co_await FirstVisitStory(_values.tutorialKey, _values.tutorialStory, _values.tutorialName);
  co_await Process(100);
}

engine::Task<void> ScreenSkeleton::ReleaseAsync() {
  _animator.Reset();
  co_await SceneBehaviour::ReleaseAsync();
}

engine::Task<void> ScreenSkeleton::FirstVisitStory(std::string key, std::string story, std::string name) {
  if (ConfigValue(key) != 0) co_return;
  // The key and name are captured by value because the exit callback can run after this coroutine
  // has ended.
  std::function<engine::Task<void>()> exit = [key, name] { return WriteFirstVisit(key, name); };
  co_await core::GameManager::LoadADVScene(story, "", std::nullopt, exit, nullptr, false, nullptr);
}

engine::media::Animator* ScreenSkeleton::Animator() {
  // A failed lookup is not remembered: while the node has no animator, each call searches again
  // and returns null.
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

core::ShellDialogPtr ScreenSkeleton::MessageBox(const std::string& message, std::vector<core::ButtonActionPtr> buttons) {
  return core::OpenMessageBox(message, std::move(buttons), {.parent = Dialogs});
}

engine::Task<void> ScreenSkeleton::PlayStartAnimation() {
  if (auto* shell = core::Services().Shell()) shell->StartSimpleLoading();
  if (auto* animator = Animator()) animator->SetTrigger("Start");
  co_await core::SoundManager::PlaySystemSE("SE/main_SE012.wav", -1, 1);
  co_await game::Menu::SetEnableOnShell(false, true, false);
}

void ScreenSkeleton::RecoverAfterFailedAction() {
  // Not awaited, so the animator is reset without waiting for the header.
  engine::Forget(game::Menu::SetEnableOnShell(true, true, false));
  if (auto* animator = Animator()) {
    // Clears a "Start" that no transition has taken yet, which could otherwise fire again from
    // "Idle".
    animator->ResetTrigger("Start");
    animator->Play("Idle");
  }
}

std::shared_ptr<core::SceneData> ScreenSkeleton::OwnData() {
  auto state = core::GameManager::CurrentState();
  return state ? state->Data : nullptr;
}

ScreenSkeleton::~ScreenSkeleton() = default;

}  // namespace kavro::scenes
