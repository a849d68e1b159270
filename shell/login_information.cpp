/*
 * Fills and runs the notice window: three lists of notices, a dialog that shows one of them, and a
 * detail view that pages through it. Open publishes the window to the data bindings as
 * "LoginInformation", and Close stores the game day so that a later Open can tell whether it was
 * already closed that day. InformationDialogOpen sets the list view, the copied notices and the
 * index that SelectInformation and Page then work on, so it has to come before them.
 */
#include "shell/login_information.h"

#include "api/data_manager.h"
#include "api/server_clock.h"
#include "base/date_time.h"
#include "binding/data_binding.h"
#include "engine/platform/preference_store.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/ui/layout.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/sound_manager.h"
#include "framework/storage_failure.h"
#include "kavro/types/master.msg.h"
#include "shell/game_scene.h"

namespace kavro::scenes::game::login_information {
namespace {

using core::binding::DataBinding;
using engine::platform::PreferenceStore;

// The invariant culture's general date and time form, both ways.
constexpr std::string_view kDateForm = "MM/dd/yyyy HH:mm:ss";

// Japan server time moved back by the hour at which a game day starts, so its date part changes at
// that hour and not at midnight. With a start hour of 4, for example, 03:30 on the 2nd becomes
// 23:30 on the 1st.
base::DateTime GameDayTime() { return api::ServerClock::JapanServerTime().AddHours(-base::kGameDayStartHourJapan); }

void RegisterReflection() {
  // The static's initialiser runs once per process, however many windows wake up.
  static const bool once = [] {
    engine::reflect::Register<LoginInformation>("kavro.scenes.game.login_information.LoginInformation")
        .Field("IsGetLoginBonus", &LoginInformation::IsGetLoginBonus)
        .Field("NormalInformations", &LoginInformation::NormalInformations)
        .Field("BugInformations", &LoginInformation::BugInformations)
        .Field("MemberInformations", &LoginInformation::MemberInformations)
        .Field("SelectedNotification", &LoginInformation::SelectedNotification)
        .Method("Close", &LoginInformation::Close)
        .Method("InformationDialogOpen", &LoginInformation::InformationDialogOpen)
        .Method("CloseInformationDescription", &LoginInformation::CloseInformationDescription)
        .Method("NextInformation", &LoginInformation::NextInformation)
        .Method("PrevInformation", &LoginInformation::PrevInformation);
    return true;
  }();
  (void)once;
}

void Show(const engine::Ref<engine::Node>& node, bool show) {
  if (engine::Node* n = node.Get()) n->SetActive(show);
}

// Lays the rectangle out immediately, so that it fits text changed just before the call.
void Rebuild(const engine::Ref<engine::RectTransform>& rect) {
  if (engine::RectTransform* r = rect.Get()) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
}

}  // namespace

void LoginInformation::Awake() {
  // Has to precede OpenAsync, which hands this object to the bindings through reflection.
  RegisterReflection();
  engine::Forget(core::SoundManager::PreloadSE("SE/main_SE002.wav"));
}

void LoginInformation::Open() { engine::Forget(OpenRoutine()); }

engine::Task<void> LoginInformation::OpenRoutine() {
  if (GameScene* shell = GameScene::Instance) shell->StartSimpleLoading();
  if (GetNode()) DataBinding::LateRebuild(GetNode(), nullptr, false);
  co_await OpenAsync();
  // The shell is looked up again after the wait instead of keeping the earlier pointer across it.
  if (GameScene* shell = GameScene::Instance) shell->EndSimpleLoading();
}

// Not a coroutine: all the work is done by the time it returns its completed task.
engine::Task<void> LoginInformation::OpenAsync() {
  auto master = api::DataManager::Master();
  const auto& notices = master ? master->Notifications() : nullptr;
  if (notices) {
    NormalInformations = notices->NormalNotificationList();
    BugInformations = notices->BugNotificationList();
    MemberInformations = notices->MemberNotificationList();
  } else {
    // Without master data the lists are emptied, so notices from an earlier opening do not stay.
    NormalInformations.clear();
    BugInformations.clear();
    MemberInformations.clear();
  }
  const bool newDay = GameScene::Instance && GameScene::Instance->NeedToInformationDisplay;
  const std::string stored = PreferenceStore::GetString(kLoginBonusGetDate);
  // An unreadable stored day counts as none.
  auto closed = stored.empty() ? std::nullopt : base::DateTime::ParseExact(stored, kDateForm);
  // True when the window was last closed on the current game day. Only dates are compared: closed
  // at 01:00 and reopened at 22:00 of the same game day gives true, the next game day false. The
  // shell's NeedToInformationDisplay overrides the stored day.
  IsGetLoginBonus = !newDay && closed && closed->Date() >= GameDayTime().Date();
  // Published once the fields are filled and before the contents are shown, so the bindings find
  // finished data.
  DataBinding::Set("LoginInformation", engine::reflect::Ref(*this), false);
  Show(Contents, true);
  return engine::CompletedTask();
}

void LoginInformation::InformationNotify() {
  DataBinding::Notify("User.Profile", false);
  DataBinding::Notify("User.UserApiResponse.LoginBonus", false);
  DataBinding::Notify("Master.Notifications", false);
}

void LoginInformation::Close() {
  // The day holds for this run even when the device cannot store it; the window closes.
  core::StorageFailure::Write(kLoginBonusGetDate, [] {
    // Stores the shifted game-day time, which OpenAsync compares with the same shift. Both sides
    // use kDateForm; a value stored in another form fails to parse there and counts as no day.
    PreferenceStore::SetString(kLoginBonusGetDate, GameDayTime().ToString(kDateForm),
                               PreferenceStore::IfNotStored::KeepForThisRun);
    PreferenceStore::Save();
  });
  Show(Contents, false);
}

// Clears the dialog's views, so that a caller can then show just the one it needs.
void LoginInformation::ListInactive() {
  for (const auto* n : {&NormalInformationList, &EventInformationList, &BugInformationList, &MemberInformationList,
                        &DescriptionInformation}) {
    Show(*n, false);
  }
}

// Accepts "Info", "Bug" or "Member". Any other value returns with the views and paging buttons
// hidden and no notices to page through, and does not open the dialog.
void LoginInformation::InformationDialogOpen(const std::string& info) {
  ListInactive();
  Show(PrevButton, false);
  Show(NextButton, false);
  _prevInformations.clear();
  _informationIndex = 0;
  std::string title;
  engine::Ref<engine::Node> view;
  const std::vector<NotificationPtr>* list = nullptr;
  if (info == "Info") {
    title = "お知らせ一覧";
    view = NormalInformationList;
    list = &NormalInformations;
  } else if (info == "Bug") {
    title = "不具合情報一覧";
    view = BugInformationList;
    list = &BugInformations;
  } else if (info == "Member") {
    title = "会員向けお知らせ一覧";
    view = MemberInformationList;
    list = &MemberInformations;
  } else {
    return;
  }
  if (engine::ui::Text* t = InformationDialogTitle.Get()) t->SetText(title);
  Show(view, true);
  // Kept for the way back from the detail view; Page also reads its active flag to tell which view
  // is up.
  _prevList = view;
  // A copy, so paging stays on the list as it was opened even if OpenAsync refills the members.
  _prevInformations = *list;
  if (auto* dialog = InformationDialog.Get()) dialog->Open();
  Rebuild(InformationDialogTitleLayout);
}

// `index` is the notice's position in the opened list, from which Page steps on. Hiding the list
// here is also what lets Page run.
void LoginInformation::SelectInformation(NotificationPtr notification, int index) {
  ListInactive();
  Show(PrevButton, true);
  Show(NextButton, true);
  _informationIndex = index;
  SelectedNotification = std::move(notification);
  DataBinding::Notify("LoginInformation.SelectedNotification", false);
  if (auto* a = InformationDialogAnimator.Get()) a->SetTrigger("Detail");
  Rebuild(DescriptionInformationLayout);
}

void LoginInformation::CloseInformationDescription() {
  Show(PrevButton, false);
  Show(NextButton, false);
  // The active list makes Page return early again, while the copied notices stay for the next
  // selection.
  Show(_prevList, true);
  if (auto* a = InformationDialogAnimator.Get()) a->SetTrigger("List");
}

void LoginInformation::NextInformation() { engine::Forget(Page(1)); }
void LoginInformation::PrevInformation() { engine::Forget(Page(-1)); }

engine::Task<void> LoginInformation::Page(int step) {
  engine::Node* list = _prevList.Get();
  // An active list means that no detail is open, so there is nothing to page.
  if (!list || list->ActiveSelf()) co_return;
  const int last = static_cast<int>(_prevInformations.size()) - 1;
  _informationIndex += step;
  // Past either end the index is put back and nothing moves: with three notices, a step from index
  // 2 gives 3, which returns to 2. For an empty list `last` is -1, and max keeps the index at 0.
  if (_informationIndex > last) {
    _informationIndex = std::max(last, 0);
    co_return;
  }
  if (_informationIndex < 0) {
    _informationIndex = 0;
    co_return;
  }
  engine::media::Animator* a = InformationDialogAnimator.Get();
  if (a) {
    a->SetTrigger("MoveInfo1");
    co_await core::MonoBehaviourExtensions::WaitAnimator(this, a, "MoveInfo1", 0);
  }
  // The dialog may have been opened on another list during the wait, so the index is checked
  // against the current size; if it no longer fits, the selection stays.
  if (_informationIndex < static_cast<int>(_prevInformations.size())) {
    SelectedNotification = _prevInformations[_informationIndex];
  }
  DataBinding::Notify("LoginInformation.SelectedNotification", false);
  Rebuild(DescriptionInformationLayout);
  // The second half of the move starts only after the new notice is bound and laid out, so the
  // content changes between the two animations.
  if (auto* animator = InformationDialogAnimator.Get()) animator->SetTrigger("MoveInfo2");
}

void InformationItem::Awake() {
  RepeatItem::Awake();
  _loginInformation = GetComponentInParent<LoginInformation>(true);
}

void InformationItem::OnDestroy() {
  _loginInformation.Reset();
  RepeatItem::OnDestroy();
}

void InformationItem::Select() {
  LoginInformation* window = _loginInformation.Get();
  if (!window) return;
  engine::reflect::Value data = GetData();
  auto* notice = engine::reflect::As<api::types::master::Notification>(data);
  // The pointer shares ownership with the row's data object while pointing at the notice inside
  // it, so the selection keeps that object alive. Data of another type gives a null selection,
  // which is still passed on.
  NotificationPtr row = notice ? NotificationPtr(data.object(), notice) : nullptr;
  window->SelectInformation(std::move(row), Index);
}

LoginInformation::LoginInformation() = default;
LoginInformation::LoginInformation(const LoginInformation&) = default;
LoginInformation::~LoginInformation() = default;

}  // namespace kavro::scenes::game::login_information
