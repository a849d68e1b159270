/*
 * Counts the player's units for display and carries out the profile actions: copying ids,
 * renaming, setting the transfer password and choosing the favourite. LoadView reads the loaded
 * user data, publishes the counts through DataBinding and binds the scene as its last step.
 * Changes go to the server as batches through DataManager, and an empty result means failure,
 * after which no success message is shown. Renaming and the favourite share SendProfile, while the
 * password has a request of its own. The dialogs check their input before anything is sent.
 */
#include "screens/home/admiral_room/profile_scene.h"

#include "framework/message_box.h"
#include "screens/home/admiral_room/admiral_room_common.h"
#include <string_view>
#include <vector>

#include "api/data_manager.h"
#include "base/format.h"
#include "base/text.h"
#include "binding/data_binding.h"
#include "data/data_context.h"
#include "engine/core/while_alive.h"
#include "engine/platform/device.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/framework_services.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::admiral_room::profile {

namespace {

using core::binding::DataBinding;

ScreenValues ProfileValues() {
  ScreenValues v;
  // These values stay below 50, where LoadView's own Process calls take over and run up to 90.
  v.progress = {10, 20, 30, 40};
  // LoadView binds the scene itself, once the totals are set.
  v.publishScene = false;
  v.title = "プロフィール";
  v.subTitle = "PROFILE";
  v.menu = 15;
  return v;
}


// The search resumes at the place of the last erasure, because the rest of the text has moved up
// to it. Removing " " from "000 012 345" gives "000012345". `what` must not be empty: an empty
// match erases nothing and the loop would not end.
std::string RemoveAll(std::string text, std::string_view what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

// The protagonist as the master data names it.
std::string ProtagonistName() {
  // Without master data or a matching row the name is empty, and the question in
  // FavoriteCalderSettingConfirm then shows empty brackets.
  auto master = data::DataContext::Master();
  if (master && master->Admirals())
    for (const auto& row : master->Admirals()->Items())
      if (row && row->Id() == ProfileScene::kProtagonistId) return row->Name();
  return std::string();
}

// Callers fill just the field they want to change: DecisionName the name, FavoriteCalderSetting
// the favourite's id. The lambda shares ownership of the request, which keeps it alive until the
// batch function has run.
engine::Task<std::shared_ptr<api::types::RpcResult>> SendProfile(std::shared_ptr<api::types::user::Profile> profile) {
  api::DataManager::BatchFunction call = [profile](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionSetProfileAsync(*profile)};
  };
  co_return co_await api::DataManager::OnBatchAsync(call);
}

}  // namespace

ProfileScene::ProfileScene() : ScreenSkeleton(ProfileValues()) {}

void ProfileScene::RegisterReflection() {
  // The static local runs the registration once, however often a screen is built. The strings are
  // what binding paths such as "{Scene.UserName}" look up, so they must match the layout.
  static const bool once = [] {
    engine::reflect::Register<FuncAdmiralCount>("Kavro.Scenes.AdmiralRoom.Profile.ProfileScene.FuncAdmiralCount")
        .Field("All", &FuncAdmiralCount::All)
        .Field("Elect", &FuncAdmiralCount::Elect)
        .Field("End", &FuncAdmiralCount::End);
    engine::reflect::Register<ShipTypeCount>("Kavro.Scenes.AdmiralRoom.Profile.ProfileScene.ShipTypeCount")
        .Field("Small", &ShipTypeCount::Small)
        .Field("Medium", &ShipTypeCount::Medium)
        .Field("Large", &ShipTypeCount::Large);
    engine::reflect::Register<ProfileScene>("Kavro.Scenes.AdmiralRoom.Profile.ProfileScene")
        .Base<core::SceneBehaviour>()
        .Field("AdmiralHoldingsValue", &ProfileScene::AdmiralHoldingsValue)
        .Field("BattlearkHoldingsValue", &ProfileScene::BattlearkHoldingsValue)
        .Property("UserName", &ProfileScene::UserName)
        .Method("UserIdCopy", &ProfileScene::UserIdCopy)
        .Method("NameChangeDialogOpen", &ProfileScene::NameChangeDialogOpen)
        .Method("OnNameChange", &ProfileScene::OnNameChange)
        .Method("PasswordDialogOpen", &ProfileScene::PasswordDialogOpen)
        .Method("BackupIdCopy", &ProfileScene::BackupIdCopy)
        .Method("FavoriteCalderSettingConfirm", &ProfileScene::FavoriteCalderSettingConfirm);
    return true;
  }();
  (void)once;
}

// Read from the profile on each call and not cached, so after a rename a notification is enough to
// refresh the bound text.
std::string ProfileScene::UserName() const {
  auto profile = OwnProfile();
  return profile ? profile->Name() : std::string();
}

engine::Task<bool> ProfileScene::LoadView(core::SceneState& state) {
  (void)state;
  auto user = api::DataManager::User();
  // The lists are copied into the coroutine's frame, so every count works on the same units even
  // though the method is suspended between them.
  std::vector<std::shared_ptr<api::types::user::Admiral>> admirals;
  std::vector<std::shared_ptr<api::types::user::Battleark>> battlearks;
  if (user && user->Admirals()) admirals = user->Admirals()->Items();
  if (user && user->Battlearks()) battlearks = user->Battlearks()->Items();
  // Only real units count: no experience items, no container ships.
  auto admiralCount = [&](auto test) {
    // Empty entries and units without master data are skipped before `test` sees them.
    int32_t n = 0;
    for (const auto& a : admirals)
      if (auto m = a ? a->Master() : nullptr; m && m->IsAdmiral() && test(*m)) ++n;
    return n;
  };
  auto shipCount = [&](auto test) {
    int32_t n = 0;
    for (const auto& b : battlearks)
      if (auto m = b ? b->Master() : nullptr; m && m->IsBattleark() && test(*m)) ++n;
    return n;
  };
  _funcAdmiralCount = {};
  co_await Process(50);
  // The three factions are counted independently. An admiral tagged both All and End adds one to
  // each but one to AdmiralHoldingsValue, so the faction counts need not add up to the total.
  _funcAdmiralCount.All = admiralCount([](const auto& m) { return m.IsFactionAll(); });
  co_await Process(60);
  _funcAdmiralCount.Elect = admiralCount([](const auto& m) { return m.IsFactionElect(); });
  co_await Process(70);
  _funcAdmiralCount.End = admiralCount([](const auto& m) { return m.IsFactionEnd(); });
  // A copy is published. Changing the member later does not reach the bound texts without another
  // Set.
  DataBinding::Set("FuncAdmiralCount", std::make_shared<FuncAdmiralCount>(_funcAdmiralCount));
  _shipTypeCount = {};
  _shipTypeCount.Small = shipCount([](const auto& m) { return m.IsSmallShip(); });
  co_await Process(80);
  _shipTypeCount.Medium = shipCount([](const auto& m) { return m.IsMediumShip(); });
  co_await Process(90);
  _shipTypeCount.Large = shipCount([](const auto& m) { return m.IsLargeShip(); });
  DataBinding::Set("ShipTypeCount", std::make_shared<ShipTypeCount>(_shipTypeCount));
  AdmiralHoldingsValue = admiralCount([](const auto&) { return true; });
  BattlearkHoldingsValue = shipCount([](const auto&) { return true; });
  // The totals are plain fields that announce no change, so they are set before the scene is
  // bound.
  core::Services().BindScene(this);
  co_return true;
}

void ProfileScene::UserIdCopy() {
  // The shown text carries spaces between its groups of digits; the clipboard gets the bare id.
  engine::platform::Clipboard::SetText(RemoveAll(UserId ? UserId->text : std::string(), " "));
  _dialogBox = MessageBox("ユーザーIDをコピーしました。");
}

void ProfileScene::NameChangeDialogOpen() {
  if (NameInputField) NameInputField->SetText(UserName());
  // Called directly so that the decision button is right for the prefilled name before the dialog
  // opens.
  OnNameChange();
  if (NameChangeDialog) NameChangeDialog->Open();
}

// Runs on each change of the name field. A pasted "新\r\nしい\n名前" becomes "新しい名前", and the button is
// then disabled if nothing but white space is left. The method writes to the field it listens to,
// so it relies on SetText raising no further event when the text stays the same.
void ProfileScene::OnNameChange() {
  if (!NameInputField) return;
  std::string text = NameInputField->Text();
  if (text.find('\r') != std::string::npos) text = RemoveAll(std::move(text), "\r");
  if (text.find('\n') != std::string::npos) text = RemoveAll(std::move(text), "\n");
  NameInputField->SetText(text);
  if (NameChangeDecisionButton) NameChangeDecisionButton->Disable = base::IsNullOrWhiteSpace(NameInputField->Text());
}

engine::Task<void> ProfileScene::DecisionName() {
  // Closed before the request goes out, so a failed rename leaves the dialog closed as well.
  if (NameChangeDialog && NameChangeDialog->IsOpen()) NameChangeDialog->Close(true);
  auto request = std::make_shared<api::types::user::Profile>();
  request->SetName(NameInputField ? NameInputField->Text() : std::string());
  auto result = co_await SendProfile(request);
  if (!result) {
    // Only a rejected word has no dialog of the server layer's own.
    if (api::DataManager::LastBatchErrorCode() == api::types::ErrorCode::InputNgWord)
      _messageBox = MessageBox("不適切な単語が含まれているため変更できません。");
    co_return;
  }
  core::Analytics::UpdateUserProperties();
  _messageBox = MessageBox("ユーザー名を変更しました");
  // The bound getter has no change signal of its own; this makes the shown name follow the stored
  // one.
  DataBinding::Notify("Scene.UserName");
}

void ProfileScene::PasswordDialogOpen() {
  if (PasswordInputField) PasswordInputField->SetText("");
  if (RePasswordInputField) RePasswordInputField->SetText("");
  if (PasswordDialog) PasswordDialog->Open();
}

engine::Task<void> ProfileScene::DecisionPassword() {
  // Both texts are taken now because the fields are emptied before the request is sent.
  const std::string password = PasswordInputField ? PasswordInputField->Text() : std::string();
  const std::string again = RePasswordInputField ? RePasswordInputField->Text() : std::string();
  // Two empty fields count as no entry. If just one is empty, as with "" and "abc", the comparison
  // below reports a mismatch.
  if (password.empty() && again.empty()) {
    _dialogBox = MessageBox("<color=red>パスワードが入力されていません</color>");
    co_return;
  }
  if (password != again) {
    _dialogBox = MessageBox("<color=red>入力したパスワードが一致しません</color>");
    co_return;
  }
  auto request = std::make_shared<api::types::user::BackupRequest>();
  request->SetPassword(password);
  // The password stays in no field once it is on its way.
  if (PasswordInputField) PasswordInputField->SetText("");
  if (RePasswordInputField) RePasswordInputField->SetText("");
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionBackupAsync(*request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  // The batch function reads the request when it runs, so blanking it has to wait until the call
  // has finished.
  request->SetPassword("");
  // On failure the password dialog stays open with both fields empty, so the password must be
  // typed again.
  if (!result) co_return;
  auto user = api::DataManager::User();
  // The id comes from the user data fetched after the call, and is set before the dialog that
  // shows it opens. Without a backup entry the text is empty.
  if (BackupIdText) BackupIdText->SetText(user && user->Backup() ? user->Backup()->Id() : std::string());
  if (PasswordDialog) PasswordDialog->Close(true);
  if (IdDialog) IdDialog->Open();
}

void ProfileScene::BackupIdCopy() {
  // Copied exactly as shown, without the removal of spaces that UserIdCopy does.
  engine::platform::Clipboard::SetText(BackupIdText ? BackupIdText->text : std::string());
  _dialogBox = MessageBox("引き継ぎIDをコピーしました。");
}

void ProfileScene::FavoriteCalderSettingConfirm() {
  auto profile = OwnProfile();
  const std::string name = "「" + ProtagonistName() + "」";
  // With the protagonist already in place there is nothing to send, so a plain notice replaces the
  // question.
  if (profile && profile->IsHallam()) {
    MessageBox(name + "はすでにホーム画面に設定されています。");
    return;
  }
  // A button callback cannot wait for a task, so Forget starts it and lets it run on. The scene is
  // passed in through WhileAlive instead of a captured this, because the dialog may be answered
  // much later.
  std::function<void()> set =
      engine::WhileAlive(this, [](ProfileScene* s) { engine::Forget(s->FavoriteCalderSetting()); });
  MessageBox("<size=34>" + name + "をホーム画面に設定しますか？</size>\n<size=24>※設定の変更は総提督室の《お気に入り設定》から行えます</size>",
             {core::MakeButton("いいえ"), core::MakeButton("はい", set, {.muteCloseSE = true})});
}

engine::Task<void> ProfileScene::FavoriteCalderSetting() {
  // The yes button mutes its closing sound; this one is played to its end before the request is
  // made.
  co_await core::SoundManager::PlaySystemSE("SE/main_SE003.wav");
  auto request = std::make_shared<api::types::user::Profile>();
  request->SetSpecialFavoriteAdmiralId(kProtagonistId);
  auto result = co_await SendProfile(request);
  if (!result) co_return;
  core::Analytics::UpdateUserProperties();
  MessageBox("お気に入りを設定しました。");
}


}  // namespace kavro::scenes::admiral_room::profile
