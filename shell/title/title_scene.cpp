/*
 * Runs the title screen's handlers: game start, the agreement steps, creating a player, account
 * transfer and cache clearing. StartGame sends a logged-in device to LogIn and opens the terms for
 * others, whose path leads through CreateUser to the first story or Home. Handlers that do lasting
 * work take a pass from the shared _gate and return at once when it is held, so they cannot
 * overlap. The pass lives in the coroutine's frame and is given back when its scope ends. Message
 * boxes are kept in _messageBox until CloseDialog or another box replaces them.
 */
#include "shell/title/title_scene.h"

#include <exception>
#include <string>

#include "api/data_manager.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "api/download_manager.h"
#include "binding/data_binding.h"
#include "engine/content/content_system.h"
#include "engine/platform/device.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/random.h"
#include "framework/analytics.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/sound_manager.h"
#include "framework/storage_failure.h"
#include "kavro/types/login.msg.h"
#include "kavro/types/user.msg.h"
#include "shell/menu.h"
#include "shell/support_page.h"
#include "shell/title/title_texts.h"
#include "shell/tutorial_main.h"

namespace kavro::scenes::title {

using core::GameManager;

namespace {

// Clears the downloaded content's versions and, for `all`, asks the next start to clear
// everything. What the device cannot store is told; the clear goes on.
void ClearStoredCache(bool all) {
  core::StorageFailure::Write("the emptied content versions", [] { api::DownloadManager::ClearCache(); });
  if (!all) return;
  core::StorageFailure::Write("CacheClear", [] {
    // The boot of the next start clears everything.
    engine::platform::PreferenceStore::SetString("CacheClear", "All");
    engine::platform::PreferenceStore::Save();
  });
}

}  // namespace


bool TitleScene::Unlocked() const { return _gate.IsFree(); }

// Returns without waiting; initialization goes on by itself.
void TitleScene::Start() { engine::Forget(engine::content::ContentSystem::InitializeAsync()); }

engine::Task<void> TitleScene::InitializeAsync() {
  co_await core::SceneBehaviour::InitializeAsync();
  // Background and UI are hidden before the splash is shown, and before the first wait on the
  // menu.
  if (engine::Node* n = Background.Get()) n->SetActive(false);
  if (engine::Node* n = UI.Get()) n->SetActive(false);
  if (engine::Node* n = Splash.Get()) n->SetActive(true);
  co_await game::Menu::SetEnableOnShell(false, false, false);
  core::SoundManager::StopAll();
  // GetUserId is evaluated as an argument, so its Notify runs before this Set stores the text.
  core::binding::DataBinding::Set("UserId", engine::reflect::Value(GetUserId()), false);
}

std::string TitleScene::GetUserId() {
  core::binding::DataBinding::Notify("UserId");
  return UserIdText();
}

void TitleScene::PlayBGM() {
  if (Bgm) core::SoundManager::PlayBGM(Bgm, 0, true, 0, -1, 1, 1);
}

void TitleScene::PlayTitleCall() {
  // Without clips there is no valid index to draw.
  if (titlecallAudioClips.empty()) return;
  const int count = static_cast<int>(titlecallAudioClips.size());
  // The index is used directly, so this relies on the upper bound being excluded: with 3 clips it
  // must be 0, 1 or 2.
  const int index = engine::platform::Random::Range(0, count);
  core::SoundManager::PlayVoice(titlecallAudioClips[static_cast<size_t>(index)], -1);
}

engine::Task<void> TitleScene::StartGame() {
  // Held through the whole of LogIn, which makes further taps do nothing. On the terms path it is
  // released as soon as the dialog is open.
  auto lock = _gate.Take();
  if (!lock) co_return;
  if (api::DataManager::IsLogin()) {
    co_await LogIn();
  } else if (DialogBox* terms = TermsDialog.Get()) {
    terms->Open();
  }
}

void TitleScene::TermsOfServiceRead() {
  engine::ui::Scrollbar* bar = TermsOfServiceScrollBar.Get();
  // The agree button unlocks once the bar reaches 0. Nothing here disables it again, so scrolling
  // back keeps it usable.
  if (bar && bar->value() <= 0) {
    if (TextButton* b = TermsOfServiceAgreeButton.Get()) b->Disable = false;
  }
}

void TitleScene::PrivacyRead() {
  engine::ui::Scrollbar* bar = PrivacyScrollBar.Get();
  if (bar && bar->value() <= 0) {
    if (TextButton* b = PrivacyAgreeButton.Get()) b->Disable = false;
  }
}

// Swaps the terms buttons for their confirmation and replaces the grey privacy button with the
// working ones, so that privacy comes after terms.
void TitleScene::TermsAgree() {
  if (engine::Node* n = TermsButtonFrame.Get()) n->SetActive(false);
  if (engine::Node* n = TermsConfirmButtonFrame.Get()) n->SetActive(true);
  if (engine::Node* n = PrivacyGrayButton.Get()) n->SetActive(false);
  if (engine::Node* n = PrivacyButtons.Get()) n->SetActive(true);
}

void TitleScene::PrivacyAgree() {
  if (engine::Node* n = PrivacyButtonFrame.Get()) n->SetActive(false);
  if (engine::Node* n = PrivacyConfirmButtonFrame.Get()) n->SetActive(true);
  // The last link of the agreement chain: this button becomes usable only through the privacy
  // agreement.
  if (TextButton* b = TermsAgreeButton.Get()) b->Disable = false;
}

engine::Task<void> TitleScene::OpenTutorialDialog() {
  // Only looks at the gate and does not take it. A pass held during the wait below would block
  // PrologueStart and PrologueSkip, which need their own.
  if (!Unlocked()) co_return;
  DialogBox* dialog = PrologueSkipConfirm.Get();
  if (!dialog) co_return;
  dialog->Open();
  // The dialog's own buttons act; the answer is not used.
  co_await dialog->Wait();
}

// Takes no pass itself; PrologueStart and PrologueSkip call it while holding theirs. The user is
// created before the syncs, and the begin event is sent after them.
engine::Task<void> TitleScene::CreateUser() {
  co_await api::DataManager::CreateUser();
  co_await api::DataManager::SyncMasterAllAsync(false);
  co_await api::DataManager::SyncUserAllAsync(false);
  core::Analytics::TutorialBegin();
}

engine::Task<void> TitleScene::PrologueStart() {
  auto lock = _gate.Take();
  if (!lock) co_return;
  co_await CreateUser();
  // FindStage reads the master data, so it must follow CreateUser's sync. If the stage is missing,
  // the story opens by its script name. A first start has nothing to resume, hence false.
  auto data = PrologueSceneData(FindStage(kPrologueStage), kPrologueStage, false);
  co_await GameManager::ChangeScene("ADVScene", data, GameManager::LoadingType::Normal);
}

engine::Task<void> TitleScene::PrologueSkip() {
  auto lock = _gate.Take();
  if (!lock) co_return;
  co_await CreateUser();
  // Marks the prologue as done before Home opens; Route replays the stories as long as that value
  // is 0.
  co_await api::types::user::Config::Set(std::string(TutorialMain::kPrologueKey), 1);
  co_await GameManager::ChangeScene("Home", std::make_shared<core::SceneData>(), GameManager::LoadingType::Normal);
}

void TitleScene::InheritanceInputConfirmation() {
  TextButton* button = InheritButton.Get();
  if (!button) return;
  // A field that is not set counts as empty, so the button stays disabled until both texts exist.
  const bool idEmpty = !BackupId || BackupId->Text().empty();
  const bool passwordEmpty = !BackupPassword || BackupPassword->Text().empty();
  button->Disable = idEmpty || passwordEmpty;
}

engine::Task<void> TitleScene::Inheritance() {
  // One transfer at a time: a second tap would send a second restore whose failure could
  // follow the first one's success.
  auto lock = _gate.Take();
  if (!lock) co_return;
  if (TextButton* b = InheritButton.Get()) b->Disable = true;
  api::types::login::RestoreRequest request;
  auto& backup = request.MutableBackup();
  backup.SetBackupId(BackupId ? BackupId->Text() : std::string());
  backup.SetBackupPassword(BackupPassword ? BackupPassword->Text() : std::string());
  const auto status = co_await api::DataManager::RestoreUser(request);
  // Every status other than Success is handled as a failure, with one common message.
  const bool restored = status == api::types::login::RestoreStatus::Success;
  // Left empty on failure, so the box's button then only closes it.
  std::function<void()> quit;
  if (restored) {
    if (DialogBox* d = InheritDialog.Get()) d->Close();
    quit = [] { engine::Forget(GameManager::AppQuit()); };
  } else {
    // The button was disabled before the request; this enables it again if both fields still hold
    // text. After a success it stays disabled, because the app is about to quit.
    InheritanceInputConfirmation();
  }
  auto close = core::MakeButton(kClose, quit);
  // After a success the close button carries the quit action too, so closing the box that way also
  // ends the app. After a failure there is no separate close button.
  core::MessageBoxOptions options{.closeButton = restored ? close : nullptr};
  std::vector<core::ButtonActionPtr> buttons{close};
  _messageBox = core::OpenMessageBox(restored ? kRestoreSucceeded : kRestoreFailed, buttons, options);
}

engine::Task<void> TitleScene::ClearCache() {
  // False means another handler held the gate and nothing was cleared, so the scene is not
  // reloaded. True arrives only after the box has been answered.
  const bool cleared = co_await ClearCacheAndConfirm(false);
  if (cleared) co_await GameManager::ReloadScene();
}

engine::Task<void> TitleScene::ClearCacheAll() {
  const bool cleared = co_await ClearCacheAndConfirm(true);
  if (cleared) co_await GameManager::AppQuit();
}

engine::Task<bool> TitleScene::ClearCacheAndConfirm(bool all) {
  // A local reference: CloseDialog resets _messageBox when the button is pressed, while this
  // coroutine is still waiting on the box.
  core::ShellDialogPtr box;
  {
    // Released once the box is open, before its answer.
    auto lock = _gate.Take();
    if (!lock) co_return false;
    if (DialogBox* d = CacheClearDialog.Get()) {
      // Must be set before Close, which would otherwise play the close sound.
      d->IsMuteCloseButtonSE = true;
      d->Close(true);
    }
    ClearStoredCache(all);
    // The stored versions are now empty, so the content system is initialized again before the
    // player is told.
    co_await engine::content::ContentSystem::InitializeAsync();
    box = all ? OpenCloseBox(kCacheClearedAll, kQuitApp) : OpenCloseBox(kCacheCleared, kClose);
  }
  if (box) co_await box->Wait();
  co_return true;
}

core::ShellDialogPtr TitleScene::OpenCloseBox(const char* message, const char* caption) {
  // The same button serves as the box's action and as its close button, so both ways out run
  // CloseDialog.
  auto button = core::MakeButton(caption, engine::WhileAlive(this, &TitleScene::CloseDialog));
  _messageBox = core::OpenMessageBox(message, {button}, {.closeButton = button});
  return _messageBox;
}

void TitleScene::CloseDialog() {
  // The box closes itself with the button that called this; the screen forgets it.
  _messageBox.reset();
}

void TitleScene::OpenAnalytics() { engine::platform::OpenUrl(api::DataManager::Config().analyticsTermsPage); }

void TitleScene::OpenSupportPage() { SupportPage::Open(); }

}  // namespace kavro::scenes::title
