/*
 * Runs the game option panel: volume sliders, two notification switches, the reset to defaults and
 * the removal of downloaded data. Opening reads the stored switches and settings into the
 * controls. A moved slider changes its setting and the sound at once, and closing the panel saves
 * the settings. A switch is written as soon as it changes, and its pending notifications are then
 * removed or scheduled anew.
 */
#include "screens/home/admiral_room/game_option.h"

#include "framework/message_box.h"
#include "screens/home/admiral_room/admiral_room_common.h"
#include "api/data_manager.h"
#include "api/download_manager.h"
#include "engine/content/content_system.h"
#include "engine/core/while_alive.h"
#include "engine/platform/preference_store.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "framework/notification_manager.h"
#include "framework/sound_manager.h"
#include "framework/storage_failure.h"
#include "kavro/types/user.msg.h"
#include "shell/menu.h"

namespace kavro::scenes::admiral_room::admiral_room {

namespace {

using core::notification::NotificationManager;
using Type = NotificationManager::NotificationType;
using engine::platform::PreferenceStore;


// Maps 0 to 1 onto a slider's own range and does not clamp: on a slider from 0 to 10, a volume of
// 0.4 gives 4. InverseLerp takes 4 back to 0.4.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// A slider whose ends are equal gives 0 instead of a division by zero.
float InverseLerp(float a, float b, float v) { return a == b ? 0 : (v - a) / (b - a); }

void ReadSwitch(core::selector::Selector* selector, const char* key) {
  if (!selector) return;
  // The list is emptied first so that one id is left. A key that was not stored yet reads as 1,
  // which is on.
  selector->SelectedIds.clear();
  selector->SelectedIds.push_back(PreferenceStore::GetInt(key, 1));
}

// The switch holds for this run even when the device cannot store it; its notifications follow.
void SaveSwitch(const char* key, int32_t configValue) {
  core::StorageFailure::Write(key, [&] {
    // Both the change and the flush to the device run inside Write, so a failure in either is
    // handled there.
    PreferenceStore::SetInt(key, configValue, PreferenceStore::IfNotStored::KeepForThisRun);
    PreferenceStore::Save();
  });
}

}  // namespace

engine::Task<void> GameOption::GameOptionOpen() {
  ReadSwitch(ApRecoverNotificationSelector.Get(), kApRecoverKey);
  ReadSwitch(ShipBuildingNotificationSelector.Get(), kShipBuildingKey);
  if (GameOptionDialog) GameOptionDialog->Open();
  co_await core::SoundManager::PreloadSE("SE/main_SE002.wav");
  if (auto* menu = game::Menu::Instance) menu->SetName("ゲームオプション", "GAME OPTION");
  UpdateValue();
}

void GameOption::GameOptionClose() {
  if (GameOptionDialog) GameOptionDialog->Close();
  if (auto* menu = game::Menu::Instance) menu->SetName("総提督室", "ADMIRAL ROOM");
  // SetSliderValue makes no save call of its own, so the volumes are handed over for saving here.
  if (auto* settings = Settings()) settings->SaveAllSettings();
}

void GameOption::UpdateValue() {
  auto* settings = Settings();
  if (!settings) return;
  // Each slider is paired with its normalized volume; the loop scales that to the slider's own
  // ends and skips sliders that are not set.
  const std::pair<Slider*, float> sliders[] = {
      {Bgm.Get(), settings->NormalizedBGMVolume()},
      {Voice.Get(), settings->NormalizedVoiceVolume()},
      {AdvSoundEffect.Get(), settings->NormalizedSEVolume()},
      {BattleSoundEffect.Get(), settings->NormalizedBattleSEVolume()},
      {SytemSoundEffect.Get(), settings->NormalizedSystemSEVolume()},
  };
  for (const auto& [slider, value] : sliders)
    if (slider) slider->SetValue(Lerp(slider->MinValue(), slider->MaxValue(), value));
}

// The slider is recognised by identity, not by name. The update calls take no value, so the
// setting has to be written before them.
void GameOption::SetSliderValue(engine::ui::Slider* slider) {
  auto* settings = Settings();
  if (!slider || !settings) return;
  const float value = InverseLerp(slider->MinValue(), slider->MaxValue(), slider->Value());
  if (slider == Bgm.Get()) {
    settings->SetNormalizedBGMVolume(value);
    core::SoundManager::UpdateBGMVolume();
  } else if (slider == Voice.Get()) {
    settings->SetNormalizedVoiceVolume(value);
    core::SoundManager::UpdateVoiceVolume();
  } else if (slider == AdvSoundEffect.Get()) {
    settings->SetNormalizedSEVolume(value);
    core::SoundManager::UpdateADVSEVolume();
  } else if (slider == BattleSoundEffect.Get()) {
    settings->SetNormalizedBattleSEVolume(value);
    core::SoundManager::UpdateBattleSEVolume();
  } else if (slider == SytemSoundEffect.Get()) {
    settings->SetNormalizedSystemSEVolume(value);
    core::SoundManager::UpdateSystemSEVolume();
  } else {
    // Reached by a slider that is none of the five; no setting has changed then.
    core::Debug::LogWarning("変更結果が反映されていません!");
  }
}

void GameOption::OnTapInitializeButton() {
  // The settings go back to their defaults even when the panel is gone by then; only its
  // display then stays as it is.
  auto shown = engine::WhileAlive(this, &GameOption::UpdateValue);
  std::function<void()> restore = [shown] {
    // The guarded refresh is a parameter so that it lives in the coroutine's frame through the
    // wait. It runs after the reset, since UpdateValue reads the settings it shows.
    engine::Forget([](decltype(shown) showNow) -> engine::Task<void> {
      co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav");
      if (auto* settings = Settings()) settings->SetDefaultValue(-1);
      showNow();
    }(shown));
  };
  _dialogBox = core::OpenMessageBox(
      "初期設定に戻しますか？",
      {core::MakeButton("初期設定に戻す", restore, {.muteCloseSE = true}), core::MakeButton("キャンセル")});
}

void GameOption::SaveApRecoverNotification(int32_t configValue) {
  // Stored before the manager is looked for, so the choice is kept even when there is none.
  SaveSwitch(kApRecoverKey, configValue);
  auto* notifications = NotificationManager::Instance;
  if (!notifications) return;
  // Adding keeps a pending notification of the type: it goes first.
  notifications->RemoveNotification(Type::ApAllRecover);
  // 0 means off, and the removal above has already done the work. Switching on again schedules
  // with the time that remains now.
  if (configValue == 0) return;
  auto user = api::DataManager::User();
  if (user && user->Profile())
    notifications->AddNotification(Type::ApAllRecover, user->Profile()->GetRemainingApAllRecoverSecond());
}

void GameOption::SaveShipBuildingNotification(int32_t configValue) {
  SaveSwitch(kShipBuildingKey, configValue);
  auto* notifications = NotificationManager::Instance;
  if (!notifications) return;
  // The order matters: the first progress item belongs to the first type here, and so on.
  const Type docks[] = {Type::DockABuilding, Type::DockBBuilding, Type::DockCBuilding};
  for (Type dock : docks) notifications->RemoveNotification(dock);
  if (configValue == 0) return;
  auto user = api::DataManager::User();
  auto progresses = user ? user->ShipbuildingProgresses() : nullptr;
  if (!progresses || progresses->Items().empty()) return;
  const auto& items = progresses->Items();
  // The bound of 3 is the size of docks, so further items are passed over. If the first ship is
  // complete and the second has 600 seconds left, one notification is added, DockBBuilding at 600.
  for (size_t i = 0; i < items.size() && i < 3; ++i)
    if (items[i] && !items[i]->IsBuildingComplete())
      notifications->AddNotification(docks[i], items[i]->GetRemainingSecond());
}

void GameOption::Report(const std::string& message) {
  _dialogBox = core::OpenMessageBox(message, {core::MakeButton("閉じる")}, {.parent = Dialogs});
}

// Shared by both delete actions, which differ in the dialog they close and the message they show.
// The asking dialog is closed first, so the report does not open over it.
void GameOption::DeleteDownloadedData(DialogBox* dialog, const std::string& message) {
  if (dialog) dialog->Close(true);
  // The two removals are separate writes, each reported under its own name.
  core::StorageFailure::Write("the emptied content versions", [] { api::DownloadManager::ClearCache(); });
  core::StorageFailure::Write("the removal of the downloaded bundles", [] { engine::content::ContentSystem::ClearDownloadCache(); });
  Report(message);
}

void GameOption::AllDataDelete() { DeleteDownloadedData(AllDataDeleteDialog.Get(), "全ダウンロードデータを削除しました"); }

void GameOption::AdditionalDataDelete() {
  DeleteDownloadedData(AdditionalDataDeleteDialog.Get(), "追加ダウンロードデータを削除しました");
}

// Closes the dialog and shows the message; it starts no download itself.
void GameOption::OpenDownloadComp() {
  if (AdditionalDataDeleteDialog) AdditionalDataDeleteDialog->Close(true);
  Report("ダウンロードが完了しました");
}

}  // namespace kavro::scenes::admiral_room::admiral_room
