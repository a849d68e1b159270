/*
 * Runs the friend screen: it loads the player's relations and profiles, sorts them into lists, and
 * sends requests, answers and the support unit. LoadView reads the scene data, picks a tab and
 * calls LoadFriendsData, which the search and each answered request call again to refresh the
 * lists. A row's button goes from FriendItem to Ask, which opens a question, and its yes button
 * starts Answered, which sends the call. SearchId, the weak _messageBox and the pending admiral
 * and battleark ids are the state these steps share. Bindings see new values only after a notify,
 * so the lists are replaced first and "Scene" is notified afterwards.
 */
#include "screens/home/friends/friend_scene.h"

#include <algorithm>

#include "api/data_manager.h"
#include "base/format.h"
#include "base/parse.h"
#include "binding/data_binding.h"
#include "data/user/profile.h"
#include "engine/core/while_alive.h"
#include "engine/platform/device.h"
#include "framework/message_box.h"
#include "google/protobuf/empty.msg.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"
#include "kavro/types/rpc.msg.h"
#include "screens/home/admiral_room/support_unit_rules.h"
#include "shell/menu.h"

namespace kavro::scenes::home::friends {

namespace {

using core::binding::DataBinding;
using api::types::user::FriendApiStatus;
using api::types::user::FriendStatus;
namespace support_unit = admiral_room::support_unit;

// Played for searching, declining and opening a selection; the sound below goes with copying the
// id and answering yes.
constexpr const char* kTapSound = "SE/main_SE002.wav";
constexpr const char* kConfirmSound = "SE/main_SE003.wav";

ScreenValues FriendValues() {
  ScreenValues v;
  v.title = "フレンド";
  v.subTitle = "FRIEND";
  v.menu = 513;
  return v;
}

// May be null, so callers test it. LoadFriendsData also reads it again after its second batch
// instead of keeping the earlier pointer.
std::shared_ptr<api::types::user::All> User() { return api::DataManager::User(); }

using IdMethod = engine::Task<std::shared_ptr<api::types::RpcResult>> (api::Api::ApiClient::*)(
    const api::types::IdList&, std::optional<messages::Metadata>, std::optional<messages::Deadline>,
    engine::CancellationToken);

// Wraps one id list and one client method as a batch function, so profiles, requests and answers
// share this code. The closure owns the request through a shared pointer, because the client
// method takes it by reference: callers keep the function in a local until the batch has finished.
api::DataManager::BatchFunction IdCall(std::vector<int64_t> ids, IdMethod call) {
  auto request = std::make_shared<api::types::IdList>();
  request->Id() = std::move(ids);
  return [request, call](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{(c.*call)(*request, std::nullopt, std::nullopt, {})};
  };
}

// The support unit saved in the player's profile, or null when the user or the profile is not
// there.
std::shared_ptr<api::types::user::Unit> ProfileSupportUnit() {
  auto user = User();
  return user && user->Profile() ? api::types::user::SupportUnitOf(*user->Profile()) : nullptr;
}

}  // namespace

FriendScene::FriendScene() : ScreenSkeleton(FriendValues()) {}

void FriendScene::RegisterReflection() {
  // The static initializer runs once per process, so building the scene again does not register
  // the type twice.
  static const bool once = [] {
    engine::reflect::Register<FriendScene>("Kavro.Scenes.Home.Friend.FriendScene")
        .Base<core::SceneBehaviour>()
        .Field("OrderBy", &FriendScene::OrderBy)
        .Field("OrderDirection", &FriendScene::OrderDirection)
        .Field("Friends", &FriendScene::Friends)
        .Field("ApprovalFriends", &FriendScene::ApprovalFriends)
        .Field("PendingFriends", &FriendScene::PendingFriends)
        .Field("SearchFriends", &FriendScene::SearchFriends)
        .Field("SearchId", &FriendScene::SearchId)
        .Field("Unit", &FriendScene::Unit)
        .Field("PersonalBadgeIds", &FriendScene::PersonalBadgeIds)
        .Field("LeaderBadge", &FriendScene::LeaderBadge)
        .Field("PersonalBadges", &FriendScene::PersonalBadges)
        .Field("NormalBadges", &FriendScene::NormalBadges)
        .Property("ExistFriends", &FriendScene::ExistFriends)
        .Property("ExistApprovalFriends", &FriendScene::ExistApprovalFriends)
        .Property("ExistPendingFriends", &FriendScene::ExistPendingFriends)
        .Property("ExistSearch", &FriendScene::ExistSearch)
        .Property("ApprovalFriendsDisplay", &FriendScene::ApprovalFriendsDisplay)
        .Property("UnitIsChanged", &FriendScene::UnitIsChanged)
        .Method("Search", &FriendScene::Search)
        .Method("FriendSceneNotify", &FriendScene::FriendSceneNotify);
    return true;
  }();
  (void)once;
}

std::string FriendScene::ApprovalFriendsDisplay() const {
  // Pads to two digits: 3 requests show as "03", 12 as "12".
  return base::Format(static_cast<int32_t>(ApprovalFriends.size()), "D2");
}

// Compares the pending choice with the profile's unit, where a missing unit counts as 0 and 0.
// With 5 and 8 saved, a pending 5 and 9 is a change; choosing 8 again undoes it.
bool FriendScene::UnitIsChanged() const {
  auto current = ProfileSupportUnit();
  const int64_t admiral = current ? current->AdmiralId() : 0;
  const int64_t battleark = current ? current->BattlearkId() : 0;
  return _admiralId != admiral || _battlearkId != battleark;
}

// A box that is gone or closed counts as none, so callers can use the result as a test for "a box
// is already up".
core::ShellDialogPtr FriendScene::MessageBox() const {
  auto box = _messageBox.lock();
  return box && box->IsOpen() ? box : nullptr;
}

void FriendScene::FriendSceneNotify() { DataBinding::Notify("Scene", false); }

void FriendScene::Start() {
  ScreenSkeleton::Start();
  if (FriendAnimator) FriendAnimator->SetTrigger("Move");
}

// ---- load and reload --------------------------------------------------------------------------

void FriendScene::ReadPendingUnit(const core::SceneData& data) {
  auto current = ProfileSupportUnit();
  // An id in the scene data wins over the profile's: 7 in the data and 5 in the profile give 7.
  // UnloadAsync stores the same keys, so an unconfirmed choice can outlive the screen.
  _admiralId = data.GetLong("AdmiralId", current ? current->AdmiralId() : 0);
  _battlearkId = data.GetLong("BattlearkId", current ? current->BattlearkId() : 0);
}

// The order matters: pending ids first, then the tab, then the lists, and last the support unit,
// which is built from those ids.
engine::Task<bool> FriendScene::LoadView(core::SceneState& state) {
  // Stands in when the state has no data, so the lookups below fall back to their defaults. As a
  // local of the coroutine it stays valid across the awaits.
  const core::SceneData empty;
  const core::SceneData& data = state.Data ? *state.Data : empty;
  ReadPendingUnit(data);
  engine::Forget(core::SoundManager::PreloadSE(kTapSound));
  try {
    // A stored search takes precedence over "SelectMode". No tab is selected here, since
    // SearchResult selects the search tab once it has a match.
    if (data.Exist("SelectId")) {
      SearchId = data.GetLong("SelectId", -1);
    } else {
      auto& selector = Require(Selector.Get(), "Selector");
      if (data.Exist("SelectMode")) {
        const int64_t mode = data.GetLong("SelectMode", 0);
        // Other modes give null, which leaves the selector as it is.
        core::selector::SelectItem* item = mode == 1   ? FriendListModeSelectItem.Get()
                                           : mode == 2 ? FriendRequestModeSelectItem.Get()
                                           : mode == 3 ? SupportModeSelectItem.Get()
                                                       : nullptr;
        if (item) selector.Select(item, false);
      } else {
        selector.Select(&Require(FriendListModeSelectItem.Get(), "FriendListModeSelectItem"), false);
      }
    }
    co_await LoadFriendsData();
    // Not awaited, so the view can finish loading while the search runs; the search loads the
    // lists again by itself.
    if (SearchId >= 0) engine::Forget(SearchResult(SearchId));
  } catch (const NullReference& e) {
    // A missing part is logged and loading goes on: the menu and the support unit are still set up
    // and the result is still true.
    core::Debug::LogError(e.what());
  }
  co_await game::Menu::SetEnableOnShell(true, false, false);
  LoadSupportUnit();
  co_return true;
}

// Works in two batches, because profiles are asked for by id and the ids are only known once the
// relations have arrived. Afterwards the profiles are split by their own flags.
engine::Task<void> FriendScene::LoadFriendsData() {
  api::DataManager::BatchFunction relations = [](api::Api::ApiClient& c) {
    wkt::Empty e;
    return api::Api::ApiClient::BatchCalls{c.GetUserFriendAsync(e)};
  };
  const auto related = co_await api::DataManager::OnBatchAsync(relations);
  // A failed batch, here or below, leaves the lists and the screen as they were.
  if (!related) co_return;
  std::vector<int64_t> ids;
  auto add = [&ids](int64_t id) {
    // Keeps the first occurrence only: 4, 9, 4 is sent as 4, 9. A searched player who is already a
    // friend is thus asked for once.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  auto user = User();
  if (user && user->Friends())
    for (const auto& relation : user->Friends()->Items())
      if (relation && relation->Status() != FriendStatus::Black) add(relation->FriendId());
  // Lets one reply cover the search as well. The id is added even when its relation was skipped
  // above as Black.
  if (SearchId >= 0) add(SearchId);
  // Sent even with no ids.
  auto profiles = IdCall(std::move(ids), &api::Api::ApiClient::GetUserFriendProfileAsync);
  const auto profiled = co_await api::DataManager::OnBatchAsync(profiles);
  if (!profiled) co_return;
  // Filled apart from the fields, so the rows do not see half-built lists. If the response has no
  // friend section, the four lists become empty.
  std::vector<SupportPtr> friends, approval, pending, searched;
  user = User();
  auto section = user && user->UserApiResponse() ? user->UserApiResponse()->Friend() : nullptr;
  if (section)
    for (const auto& s : section->Items()) {
      if (!s) continue;
      // Separate tests, not a chain: a friend who is also the searched player goes into both
      // lists.
      if (s->IsFriend()) friends.push_back(s);
      if (s->IsApprovalFriend()) approval.push_back(s);
      if (s->IsPendingFriend()) pending.push_back(s);
      if (s->FriendCode() == SearchId) searched.push_back(s);
    }
  Friends = std::move(friends);
  ApprovalFriends = std::move(approval);
  PendingFriends = std::move(pending);
  SearchFriends = std::move(searched);
  // The repeaters are reset only after the new lists are in place, and the notify comes last so
  // that notes, counts and texts read the same data.
  for (const auto& repeater : SortableRepeaters)
    if (repeater) repeater->Reset(false);
  DataBinding::Notify("Scene");
}

// ---- search -----------------------------------------------------------------------------------

void FriendScene::Search() {
  if (!SearchFriendDialog || SearchFriendDialog->IsOpen()) return;
  // Shows the last search again, padded to nine digits: 1234 becomes "000001234". A negative
  // SearchId means no search and leaves the field blank.
  if (SearchIdField) SearchIdField->SetText(SearchId < 0 ? "" : base::Format(SearchId, "000000000"));
  auto user = User();
  const int64_t own = user && user->User() ? user->User()->FriendCode() : 0;
  // Groups the player's own id for reading: 123456789 becomes "123 456 789". Without user data the
  // id is 0 and shows as "000 000 000".
  if (UserIdField) UserIdField->SetText(base::FormatComposite("{0:000 000 000}", {own}));
  SearchFriendDialog->Open();
}

engine::Task<void> FriendScene::DialogSearchButton() {
  co_await core::SoundManager::PlaySystemSE(kTapSound, -1, 1);
  const std::string text = SearchIdField ? SearchIdField->Text() : std::string();
  // Text that is not a number becomes -1. No id is added for it, so it ends in the same "not
  // found" box as an unknown id.
  co_await SearchResult(base::TryParseInt64(text).value_or(-1));
}

engine::Task<void> FriendScene::DialogCopyButton() {
  std::string digits = UserIdField ? UserIdField->Text() : std::string();
  // Undoes the grouping done in Search: "123 456 789" is copied as "123456789".
  std::erase(digits, ' ');
  engine::platform::Clipboard::SetText(digits);
  // Checked after the copy, so another press still fills the clipboard but does not stack a second
  // box.
  if (MessageBox()) co_return;
  co_await core::SoundManager::PlaySystemSE(kConfirmSound, -1, 1);
  auto box = ResultBox("ユーザーIDをコピーしました。");
  _messageBox = box;
  if (box) box->Open();
}

// Searches by reloading all lists with the new SearchId. Only a match on another player switches
// the tab, closes the dialog and is remembered in the scene data; the other outcomes open a box
// and leave the dialog up for another try.
engine::Task<void> FriendScene::SearchResult(int64_t id) {
  auto data = OwnData();
  // Dropped before the load, so a search that finds nothing is not repeated the next time the
  // screen loads.
  if (data) data->Remove("SelectId");
  SearchId = id;
  co_await LoadFriendsData();
  if (SearchFriends.empty()) {
    if (auto box = ResultBox("該当するユーザーIDが見つかりません。")) box->Open();
    co_return;
  }
  // The player's own id does match a profile, so it has to be caught before the switch to the
  // search tab, where a request could be sent.
  if (SearchFriends.front()->IsMyself()) {
    if (auto box = ResultBox("あなたのユーザーIDです。")) box->Open();
    co_return;
  }
  if (Selector && SearchModeSelectItem) Selector->Select(SearchModeSelectItem.Get(), false);
  if (SearchFriendDialog) SearchFriendDialog->Close(true);
  // Fetched again, since the load above was awaited in between.
  data = OwnData();
  if (data) {
    data->Set("SelectId", SearchId);
    // The two keys exclude each other: the stored search now decides which tab opens.
    data->Remove("SelectMode");
  }
}

// ---- requests and answers -----------------------------------------------------------------------

core::ShellDialogPtr FriendScene::ResultBox(const std::string& text) {
  return core::MakeMessageBox(text, {core::MakeButton("閉じる")}, {.parent = Dialogs});
}

// Turns a reply status into the next step for Confirm and Answered. True with a null `box` means
// "reload the lists, but show nothing"; `accepting` only picks the wording and the extra notify.
bool FriendScene::StatusBox(int32_t status, const std::string& name, bool accepting, core::ShellDialogPtr& box) {
  switch (static_cast<FriendApiStatus>(status)) {
    case FriendApiStatus::Success:
      box = ResultBox(name + (accepting ? "\nフレンドになりました。" : "\nフレンド申請しました。"));
      if (accepting) DataBinding::Notify("Scene");
      return true;
    case FriendApiStatus::Error1:
      box = ResultBox(accepting ? "相手がフレンド上限に達しているため\n依頼の受理ができません。"
                                : "相手がフレンド上限に達しているため\nフレンド申請ができません。");
      return true;
    case FriendApiStatus::Error2:
      // The limit dialog belongs to the scene and is opened here directly, so `box` stays null. If
      // it is missing or already open, the action ends without a reload.
      if (!FriendLimitDialog || FriendLimitDialog->IsOpen()) return false;
      FriendLimitDialog->Open();
      return true;
    case FriendApiStatus::None:
    case FriendApiStatus::Error3:
      return true;
  }
  // The switch has no default, so a value outside the listed ones lands here and is logged.
  core::Debug::LogError("friend status out of range: " + std::to_string(status));
  return false;
}

engine::Task<void> FriendScene::Confirm() {
  // Held until the coroutine ends, so other actions that need it are refused while the request is
  // under way.
  auto action = TakeRequest();
  if (!action || MessageBox() || SearchFriends.empty()) co_return;
  // An owning copy: LoadFriendsData replaces SearchFriends, but the name and code are needed after
  // awaits.
  SupportPtr target = SearchFriends.front();
  // Parentheses matter: this is one element with the friend code, whereas braces would give a list
  // of 1 and the code.
  auto call = IdCall(std::vector<int64_t>(1, target->FriendCode()), &api::Api::ApiClient::ActionConfirmFriendAsync);
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) co_return;
  _messageBox.reset();
  const auto reply = result->User() ? result->User()->UserApiResponse() : nullptr;
  core::ShellDialogPtr box;
  if (!StatusBox(reply ? static_cast<int32_t>(reply->FriendApiStatus()) : 0, target->UserName(), false, box)) co_return;
  _messageBox = box;
  co_await LoadFriendsData();
  // Opened only after the reload, so the lists behind the box are already up to date.
  if (box) box->Open();
}

engine::Task<void> FriendScene::Accept(SupportPtr support) { return Ask(std::move(support), Answer::Accept); }
engine::Task<void> FriendScene::Reject(SupportPtr support) { return Ask(std::move(support), Answer::Reject); }
engine::Task<void> FriendScene::Remove(SupportPtr support) { return Ask(std::move(support), Answer::Remove); }

// Only puts the question and returns; the call is sent by Answered if yes is pressed. Refuses
// while an action box is open, and for a null profile, which is what an unbound row or an empty
// search passes.
engine::Task<void> FriendScene::Ask(SupportPtr support, Answer answer) {
  if (MessageBox() || !support) co_return;
  const char* question = answer == Answer::Accept   ? "\nこのユーザーとフレンドになりますか？"
                         : answer == Answer::Reject ? "\nこのユーザーからのフレンド依頼を拒否しますか？"
                                                    : "\nこのユーザーとフレンド関係を解除しますか？";
  auto tap = [] { engine::Forget(core::SoundManager::PlaySystemSE(kTapSound, -1, 1)); };
  // Runs only if the scene still exists when the button is pressed. The profile is captured by
  // value, so it survives a reload that replaces the lists.
  auto yes = engine::WhileAlive(this, [support, answer](FriendScene* s) { engine::Forget(s->Answered(support, answer)); });
  // Named: a braced argument built in a coroutine body is destroyed twice by the compiler.
  std::vector<core::ButtonActionPtr> buttons{core::MakeButton("いいえ", tap), core::MakeButton("はい", yes)};
  core::MessageBoxOptions options{.closeButton = core::MakeButton("閉じる", tap), .parent = Dialogs, .muteCloseSE = true};
  _messageBox = core::OpenMessageBox(support->UserName() + question, buttons, options);
  co_return;
}

engine::Task<void> FriendScene::Answered(SupportPtr support, Answer answer) {
  // Taken before the sound: a second tap meanwhile is refused.
  auto action = TakeRequest();
  if (!action) co_return;
  co_await core::SoundManager::PlaySystemSE(kConfirmSound, -1, 1);
  // Remove is the starting value; the two tests below replace it for the other answers.
  IdMethod call = &api::Api::ApiClient::ActionRemoveFriendAsync;
  if (answer == Answer::Accept) call = &api::Api::ApiClient::ActionApprovalFriendAsync;
  if (answer == Answer::Reject) call = &api::Api::ApiClient::ActionRejectionFriendAsync;
  auto batch = IdCall(std::vector<int64_t>(1, support->FriendCode()), call);
  auto result = co_await api::DataManager::OnBatchAsync(batch);
  if (!result) co_return;
  // Only accepting reads a status from the reply, as the other player's or the own friend limit
  // can stop it. Rejecting and removing go straight to the reload.
  if (answer == Answer::Accept) {
    _messageBox.reset();
    DataBinding::Notify("User.Friends");
    const auto reply = result->User() ? result->User()->UserApiResponse() : nullptr;
    core::ShellDialogPtr box;
    if (!StatusBox(reply ? static_cast<int32_t>(reply->FriendApiStatus()) : 0, support->UserName(), true, box)) co_return;
    _messageBox = box;
    co_await LoadFriendsData();
    if (box) box->Open();
    co_return;
  }
  co_await LoadFriendsData();
  // The yes/no box closed as its button was pressed; nothing is left to close here.
  if (answer == Answer::Reject) {
    auto box = ResultBox(support->UserName() + "\nフレンド依頼を拒否しました。");
    _messageBox = box;
    DataBinding::Notify("Scene");
    if (box) box->Open();
    co_return;
  }
  // Only Remove gets here: it shows no result box, and the refreshed lists are its only feedback.
  DataBinding::Notify("Scene");
  DataBinding::Notify("User.Friends");
}

engine::Task<void> FriendScene::GoShop() {
  co_await core::GameManager::NextScene("Shop", nullptr, core::GameManager::LoadingType::Fast);
}

// ---- the support tab ------------------------------------------------------------------------

void FriendScene::LoadSupportUnit() {
  // Built from the pending ids, so ReadPendingUnit must have run before. The badges are worked out
  // from this unit and replaced together with it.
  Unit = std::make_shared<api::types::user::Unit>(_admiralId, _battlearkId, nullptr);
  DataBinding::Set("Unit", Unit, false);
  auto badges = support_unit::BadgesOf(*Unit);
  LeaderBadge = badges.leader;
  PersonalBadgeIds = std::move(badges.personalIds);
  PersonalBadges = std::move(badges.personal);
  NormalBadges = std::move(badges.normal);
}

engine::Task<void> FriendScene::OpenSelectAdmiral() {
  auto steerable = Unit ? support_unit::UnsteerableAdmirals(*Unit) : std::vector<int64_t>{};
  co_await core::SoundManager::PlaySystemSE(kTapSound, -1, 1);
  co_await core::GameManager::NextScene("AdmiralBox", support_unit::BoxRequest(_admiralId, "DisableSupportId", steerable),
                                        core::GameManager::LoadingType::Fast);
}

engine::Task<void> FriendScene::OpenSelectBattleark() {
  auto steerable = Unit ? support_unit::UnsteerableBattlearks(*Unit) : std::vector<int64_t>{};
  co_await core::SoundManager::PlaySystemSE(kTapSound, -1, 1);
  co_await core::GameManager::NextScene("BattlearkBox",
                                        support_unit::BoxRequest(_battlearkId, "DisableSupportId", steerable),
                                        core::GameManager::LoadingType::Fast);
}

engine::Task<void> FriendScene::ConfirmSupportUnit() {
  auto result = co_await support_unit::SendSupportUnit(_admiralId, _battlearkId);
  // Without a result no box is shown, and the pending ids stay as chosen.
  if (!result) co_return;
  auto box = ResultBox("サポートユニットを確定しました");
  // Kept apart from _messageBox, so MessageBox() does not report this box and it does not hold up
  // a friend action.
  _dialogBox = box;
  if (box) box->Open();
}

engine::Task<void> FriendScene::UnloadAsync() {
  if (auto data = OwnData()) {
    // The pending ids are stored whether or not they were confirmed; ReadPendingUnit looks for
    // these keys when the screen loads.
    data->Set("AdmiralId", _admiralId);
    data->Set("BattlearkId", _battlearkId);
  }
  co_await ScreenSkeleton::UnloadAsync();
}

// ---- one entry --------------------------------------------------------------------------------

FriendScene* FriendItem::Scene() {
  // Looked up on first use and kept, since the row sits below the scene's root.
  if (!_friendScene) _friendScene = GetComponentInParent<FriendScene>(true);
  return _friendScene.Get();
}

void FriendItem::OnDestroy() {
  RepeatItem::OnDestroy();
  _friendScene.Reset();
}

SupportPtr FriendItem::Bound() {
  engine::reflect::Value data = GetData();
  auto* support = engine::reflect::As<api::types::user::Support>(data);
  // Shares ownership with the bound object while pointing at its Support, so the profile stays
  // alive during an action even if the row is bound anew. Null when the row holds something else.
  return support ? SupportPtr(data.object(), support) : nullptr;
}

engine::Task<void> FriendItem::Accept() {
  // The null a row without a profile yields is passed on, as Ask refuses it.
  if (auto* s = Scene()) co_await s->Accept(Bound());
}

engine::Task<void> FriendItem::Reject() {
  if (auto* s = Scene()) co_await s->Reject(Bound());
}

engine::Task<void> FriendItem::Remove() {
  if (auto* s = Scene()) co_await s->Remove(Bound());
}

engine::Task<void> FriendItem::MoveUnitDetail() {
  auto support = Bound();
  if (!support) co_return;
  // A fresh unit takes over the lent admiral and battleark, so the friend's own profile data is
  // not handed to the next scene for changing.
  auto unit = std::make_shared<api::types::user::Unit>(-1, -1, nullptr);
  // A friend without a lent unit opens the detail with an empty one.
  if (auto lent = support->All()) {
    unit->Admiral = lent->Admiral();
    unit->Battleark = lent->Battleark();
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("SupportUnit", unit);
  co_await core::GameManager::NextScene("SupportUnit", data, core::GameManager::LoadingType::Fast);
}

}  // namespace kavro::scenes::home::friends
