/*
 * Keeps the three docks in step with the user data and runs fast builds, receipts and the way to
 * the building screen. DockInitialize takes the records from the store, and UpdateProgress turns
 * them into texts, flags and marker positions each frame, taking them again when the list has
 * changed. Opening the ticket dialog flags one dock; the count, its limits and the request all
 * refer to that flag. Server calls go through a batch, after which the store is read anew. The
 * header's back button may be borrowed while the screen is open and is returned on unload.
 */
#include "screens/shipyard/progress_scene.h"

#include <cmath>

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "data/user/shipbuilding.h"
#include "engine/platform/preference_store.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/game_manager.h"
#include "framework/game_behaviour.h"
#include "framework/game_shell.h"
#include "framework/notification_manager.h"
#include "framework/scene_state.h"
#include "kavro/types/master.msg.h"
#include "screens/training/training_rules.h"
#include "shell/menu.h"
#include "shell/tutorial_main.h"

namespace kavro::scenes::shipyard::progress {

namespace {

using core::binding::DataBinding;
using core::notification::NotificationManager;

constexpr const char* kEmptyTime = "00:00:00";
constexpr const char* kBackPath = "Header/Buttons/Back";
constexpr const char* kFirstBuildKey = "System_Tutorial_FirstBuildComplete";
constexpr const char* kDockNames[] = {"A", "B", "C"};

ScreenValues ProgressValues() {
  ScreenValues v;
  v.progress = {10, 20, 30, 40};
  v.headerBeforeLastProgress = true;
  v.title = "造船管理";
  v.subTitle = "SHIPBUILDING MANAGEMENT";
  v.menu = 15;
  v.musicFromMainStep = TutorialMain::kFinished;
  // The tutorials come in LoadView: the main tutorial's story goes first.
  return v;
}

// A missing user, config or key reads as 0, so an unset tutorial key counts as not done.
int32_t ConfigInt(const std::string& key) {
  auto user = api::DataManager::User();
  return user && user->Config() ? user->Config()->GetInt(key, 0) : 0;
}

int32_t HeldTickets() { return training::HeldCount(ProgressScene::kFastBuildTicket); }

// Pads but never cuts: 7 gives "07", 12 gives "12" and 100 gives "100".
std::string TwoDigits(int32_t n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

NotificationManager::NotificationType DockNotification(int index) {
  using Type = NotificationManager::NotificationType;
  return index == 0 ? Type::DockABuilding : index == 1 ? Type::DockBBuilding : Type::DockCBuilding;
}

// Without a stored setting the default of 1 leaves the dock notifications on.
bool NotifiesDocks() { return engine::platform::PreferenceStore::GetInt("Config_Notification_ShipBuilding", 1) == 1; }

const std::vector<ProgressScene::Dock>& StoreDocks() {
  // The function returns a reference, so the empty case needs a list that outlives the call.
  static const std::vector<ProgressScene::Dock> none;
  auto user = api::DataManager::User();
  auto docks = user ? user->ShipbuildingProgresses() : nullptr;
  return docks ? docks->Items() : none;
}

}  // namespace

// The members of one dock, by its letter.
struct ProgressScene::DockView {
  // These are references to the screen's own members, so writing through a view changes the fields
  // the layout is bound to.
  Dock& dock;
  engine::Ref<engine::RectTransform>& marker;
  float& percent;
  int32_t& count;
  bool &available, &building, &complete, &fast;
  std::string letter;
};

// The initializers follow the field order of DockView. The four flags share one type, so swapping
// two of them would still compile. Any index other than 0 or 1 gives dock C.
ProgressScene::DockView ProgressScene::View(int index) {
  switch (index) {
    case 0:
      return {DockA, DockAProgressPos, DockAPercent, DockAProgressCount, IsDockAAvailable, IsDockABuilding,
              IsDockABuildComplete, _isDockAFast, "A"};
    case 1:
      return {DockB, DockBProgressPos, DockBPercent, DockBProgressCount, IsDockBAvailable, IsDockBBuilding,
              IsDockBBuildComplete, _isDockBFast, "B"};
    default:
      return {DockC, DockCProgressPos, DockCPercent, DockCProgressCount, IsDockCAvailable, IsDockCBuilding,
              IsDockCBuildComplete, _isDockCFast, "C"};
  }
}

ProgressScene::ProgressScene() : ScreenSkeleton(ProgressValues()) {}

void ProgressScene::RegisterReflection() {
  // The static's initializer runs once however often screens are built, so the type is registered
  // a single time.
  static const bool once = [] {
    using P = ProgressScene;
    engine::reflect::Register<P>("Kavro.Scenes.Shipyard.Progress.ProgressScene")
        .Base<core::SceneBehaviour>()
        .Field("DockCBattlearkName", &P::DockCBattlearkName)
        .Field("DockA", &P::DockA)
        .Field("DockB", &P::DockB)
        .Field("DockC", &P::DockC)
        .Field("DockAPercent", &P::DockAPercent)
        .Field("DockBPercent", &P::DockBPercent)
        .Field("DockCPercent", &P::DockCPercent)
        .Field("DockAProgressCount", &P::DockAProgressCount)
        .Field("DockBProgressCount", &P::DockBProgressCount)
        .Field("DockCProgressCount", &P::DockCProgressCount)
        .Field("IsDockAAvailable", &P::IsDockAAvailable)
        .Field("IsDockBAvailable", &P::IsDockBAvailable)
        .Field("IsDockCAvailable", &P::IsDockCAvailable)
        .Field("IsDockABuilding", &P::IsDockABuilding)
        .Field("IsDockBBuilding", &P::IsDockBBuilding)
        .Field("IsDockCBuilding", &P::IsDockCBuilding)
        .Field("IsDockABuildComplete", &P::IsDockABuildComplete)
        .Field("IsDockBBuildComplete", &P::IsDockBBuildComplete)
        .Field("IsDockCBuildComplete", &P::IsDockCBuildComplete)
        .Field("FastTicketCount", &P::FastTicketCount)
        .Field("FastTicketCountDisplay", &P::FastTicketCountDisplay)
        .Method("UpdateCountDisplay", &P::UpdateCountDisplay);
    return true;
  }();
  (void)once;
}

engine::Task<bool> ProgressScene::LoadView(core::SceneState& state) {
  co_await Process(50);
  // The docks are taken before any story plays, so the screen behind it already has its records.
  DockInitialize();
  const int32_t t = TutorialMain::Get();
  if (t == TutorialMain::kProgress) {
    // Captures nothing, so it can run at the story's end whether or not this screen still exists.
    // It moves the main tutorial on to its formation step.
    std::function<engine::Task<void>()> exit = []() -> engine::Task<void> {
      co_await api::types::user::Config::SetTutorialMain(TutorialMain::kFormation);
    };
    co_await core::GameManager::LoadADVScene("tutorial3-2", "", std::nullopt, exit, nullptr, false, nullptr);
  } else {
    co_await FirstVisitStory("System_Tutorial_ShipProgress", "tutorial_ship_progress", "ship_progress");
  }
  auto data = state.Data;
  _buildType = data && data->Exist("BuildType") ? data->GetString("BuildType", "Normal") : "Normal";
  // Fills texts, flags and markers before the loading is reported complete, without waiting for
  // the first Update.
  UpdateProgress();
  co_await Process(100);
  auto previous = core::GameManager::PreviewState();
  auto* menu = game::Menu::Instance;
  auto* shell = core::GameManager::GameScene();
  const std::string home = shell ? shell->HomeSceneName() : std::string("Home");
  // Only an arrival from the home screen changes the header's back button; from elsewhere it keeps
  // its usual action and backProcess stays empty.
  if (previous && menu && previous->Name() == home) {
    // The old action must be read before the new one is set, or unloading would put back this
    // screen's own handler.
    backProcess = menu->GetButtonEvent(kBackPath);
    // The handler sits in the shared menu, and the guard keeps it from touching a screen that is
    // gone.
    menu->SetButtonEvent(kBackPath, engine::WhileAlive(this, [](ProgressScene* s) {
      engine::Forget(s->MoveBuildingScene("Pickup"));
    }));
  }
  co_return true;
}

engine::Task<void> ProgressScene::UnloadAsync() {
  // The menu outlives this screen, so without this the next screens would still open ShipBuilding
  // on back. An empty backProcess means that nothing was replaced.
  if (backProcess && game::Menu::Instance) game::Menu::Instance->SetButtonEvent(kBackPath, *backProcess);
  backProcess.reset();
  co_await ScreenSkeleton::UnloadAsync();
}

// Takes the docks by their position in the list, not by ship number. Requests send 1 for A, 2 for
// B and 3 for C, so the list has to come in ship order.
void ProgressScene::DockInitialize() {
  const auto& docks = StoreDocks();
  // Copying the shared pointers keeps the old records alive and gives UpdateProgress something to
  // compare the store's list with.
  _taken = docks;
  // UpdateProgress returns early on an empty list, so the texts of free docks have to be set here.
  if (docks.empty()) {
    for (const char* letter : kDockNames) DataBinding::Set(std::string("Dock") + letter + "Time", std::string(kEmptyTime));
    for (const char* letter : kDockNames) DataBinding::Set(std::string("Dock") + letter + "Percent", std::string("0.00"));
    IsDockAAvailable = IsDockBAvailable = IsDockCAvailable = true;
    DockA = DockB = DockC = nullptr;
    return;
  }
  // A list shorter than three leaves the missing docks free.
  DockA = docks.size() > 0 ? docks[0] : nullptr;
  DockB = docks.size() > 1 ? docks[1] : nullptr;
  DockC = docks.size() > 2 ? docks[2] : nullptr;
  // Id 0 marks a free dock, which has no name to look up.
  if (DockC && DockC->BattlearkId() != 0) {
    // A battleark without a master row keeps the name shown.
    if (auto master = api::types::user::MasterBattlearkOf(*DockC)) DockCBattlearkName = master->EnglishName();
  }
}

void ProgressScene::Update() { UpdateProgress(); }

// Refreshes each dock along one of two paths, free or taken, then notifies the bound fields. It
// can be called outside Update as well, as LoadView does.
void ProgressScene::UpdateProgress() {
  const auto& docks = StoreDocks();
  if (docks.empty()) return;
  // The list filled or changed since the docks were taken: take them again.
  if (docks != _taken) DockInitialize();
  for (int i = 0; i < 3; ++i) {
    DockView v = View(i);
    const std::string time = "Dock" + v.letter + "Time", percent = "Dock" + v.letter + "Percent";
    if (!v.dock || v.dock->BattlearkId() == 0) {
      DataBinding::Set(time, std::string(kEmptyTime));
      DataBinding::Set(percent, std::string("0.00"));
      v.count = 0;
      v.building = false;
      v.available = true;
      v.complete = false;
      continue;
    }
    v.available = false;
    const std::string t = v.dock->RemainingTime();
    DataBinding::Set(time, t);
    // Only the dock the ticket dialog was last opened for feeds the dialog's time and ticket need.
    if (v.fast) {
      DataBinding::Set("DockTime", t);
      const int32_t need = v.dock->RapidTicketCount();
      if (_fastTicketMaxCount != need) {
        const int32_t fell = _fastTicketMaxCount - need;
        // Stored before the loop, since MinusFastTicketCount compares with the new limit when it
        // switches the raise button.
        _fastTicketMaxCount = need;
        // Each ticket the need falls by lowers the count by one, never below 1: a need going from
        // 4 to 2 takes a count of 3 down to 1. If the need rises, fell is negative and the loop
        // does not run.
        for (int32_t k = 0; k < fell; ++k) MinusFastTicketCount();
      }
    }
    DataBinding::Set(percent, v.dock->ProgressPercentDisplay());
    v.percent = v.dock->ProgressPercent();
    // Rounding down keeps the gauge from showing 100 early: 99.9 percent gives 99. The marker uses
    // the unrounded value.
    v.count = static_cast<int32_t>(std::floor(v.percent));
    if (auto* marker = v.marker.Get()) {
      auto p = marker->AnchoredPosition();
      // At 50 percent x is 0.5 * 1004 + 206 = 708, and at 100 percent it is 1210.
      p.x = v.percent / 100 * 1004 + 206;
      marker->SetAnchoredPosition(p);
    }
    // The state is decided by the same text that is shown, so a dock turns complete in the frame
    // its time reads 00:00:00.
    v.building = t != kEmptyTime;
    v.complete = !v.building;
  }
  // These are plain members, and writing them tells the bindings nothing. Free docks reach this
  // loop too, because the continue above only leaves the per-dock one.
  for (const char* letter : kDockNames)
    for (const char* path : {"Scene.IsDock%Available", "Scene.IsDock%Building", "Scene.IsDock%BuildComplete",
                             "Scene.Dock%ProgressCount"}) {
      std::string p = path;
      p.replace(p.find('%'), 1, letter);
      DataBinding::Notify(p);
    }
}

int32_t ProgressScene::FastShipNo() const { return _isDockAFast ? 1 : _isDockBFast ? 2 : _isDockCFast ? 3 : 0; }

const ProgressScene::Dock& ProgressScene::FlaggedDock() const {
  // Gives the returned reference something lasting to point to when no dock is flagged.
  static const Dock none;
  return _isDockAFast ? DockA : _isDockBFast ? DockB : _isDockCFast ? DockC : none;
}

void ProgressScene::OpenFastDialog(int index) {
  // At most one flag is true afterwards. They have to be set before CountInitialize, which finds
  // the dock through them.
  _isDockAFast = index == 0;
  _isDockBFast = index == 1;
  _isDockCFast = index == 2;
  CountInitialize();
  const Dock& dock = FlaggedDock();
  DataBinding::Set("DockTime", dock ? dock->RemainingTime() : std::string(kEmptyTime));
  if (auto* dialog = DockFast.Get()) dialog->Open();
}

void ProgressScene::DockAFastBuildingDialogOpen() { OpenFastDialog(0); }

void ProgressScene::DockBFastBuildingDialogOpen() {
  // The first build of the main tutorial runs in dock B: no fast build before it is received.
  if (ConfigInt(kFirstBuildKey) == 0) {
    _dialogBox = MessageBox("高速造船は初回造船後に利用可能になります。");
    return;
  }
  OpenFastDialog(1);
}

void ProgressScene::DockCFastBuildingDialogOpen() { OpenFastDialog(2); }

void ProgressScene::SetRaise(bool enabled) {
  // The guards allow a screen whose layout has not filled in the count buttons.
  if (!CountButton.empty() && CountButton[0]) CountButton[0]->interactable = enabled;
}

void ProgressScene::SetLower(bool enabled) {
  if (CountButton.size() > 1 && CountButton[1]) CountButton[1]->interactable = enabled;
}

void ProgressScene::SetCount(int32_t count) {
  FastTicketCount = count;
  FastTicketCountDisplay = TwoDigits(count);
}

// Starts a newly opened dialog at one ticket. Lowering is off because 1 is the minimum. With
// exactly one ticket held the raise button is on, and PlusFastTicketCount turns the press down.
void ProgressScene::CountInitialize() {
  const Dock& dock = FlaggedDock();
  _fastTicketMaxCount = dock ? dock->RapidTicketCount() : 0;
  SetLower(false);
  SetCount(1);
  SetRaise(HeldTickets() >= 1);
  DataBinding::Notify("Scene.FastTicketCountDisplay");
}

// Raises the count by one within both limits, the tickets held and the dock's need. With 5 held
// and a need of 3 it goes from 1 to 2 to 3, then switches the raise button off.
void ProgressScene::PlusFastTicketCount() {
  const Dock& dock = FlaggedDock();
  // The need shrinks as time passes, so it is read again rather than taken from the last frame.
  _fastTicketMaxCount = dock ? dock->RapidTicketCount() : 0;
  const int32_t n = FastTicketCount + 1;
  const int32_t held = HeldTickets();
  if (held < n || _fastTicketMaxCount < n) return;
  SetLower(true);
  SetCount(n);
  DataBinding::Notify("Scene.FastTicketCountDisplay");
  if (n >= held || n >= _fastTicketMaxCount) SetRaise(false);
}

// Serves both the lower button and UpdateProgress, which calls it when the need falls. A count
// already at 1 stays there.
void ProgressScene::MinusFastTicketCount() {
  SetCount(std::max(FastTicketCount - 1, 1));
  SetRaise(FastTicketCount < HeldTickets() && FastTicketCount < _fastTicketMaxCount);
  DataBinding::Notify("Scene.FastTicketCountDisplay");
  if (FastTicketCount == 1) SetLower(false);
}

// Leaves the count alone and only decides whether one more ticket would fit the new stock and the
// known need.
void ProgressScene::UpdateCountDisplay() {
  const int32_t n = FastTicketCount + 1;
  SetRaise(n <= HeldTickets() && n <= _fastTicketMaxCount);
}

// Stores the given count and tells whether the flagged dock can be sped up with it, showing the
// reason if not. A finished dock is reported before a lack of tickets.
bool ProgressScene::CheckFastBuilding(int32_t ticketCount) {
  FastTicketCount = ticketCount;
  // The flags are those of the last UpdateProgress; with no dock flagged this is false and only
  // the stock decides.
  const bool complete = _isDockAFast ? IsDockABuildComplete : _isDockBFast ? IsDockBBuildComplete
                                                                            : _isDockCFast && IsDockCBuildComplete;
  if (complete) {
    _dialogBox = MessageBox("既に造船が完了しています");
    return false;
  }
  if (HeldTickets() >= ticketCount) return true;
  if (auto* dialog = LackTicket.Get()) dialog->Open();
  return false;
}

void ProgressScene::DockFastDialogOpen() {
  if (!CheckFastBuilding(FastTicketCount)) return;
  DataBinding::Notify("Scene.FastTicketCount");
  if (auto* dialog = FastBuilding.Get()) dialog->Open();
}

engine::Task<void> ProgressScene::FastBuildingStart() {
  // Held until the coroutine ends, the server call included, so a second press in the meantime
  // returns here without sending another request.
  auto lock = TakeRequest();
  if (!lock) co_return;
  if (auto* dialog = DockFast.Get()) dialog->Close(true);
  // Checked again because the dock may have finished, or the stock changed, while the confirmation
  // was open.
  if (!CheckFastBuilding(FastTicketCount)) {
    if (auto* dialog = FastBuilding.Get()) dialog->Close(true);
    co_return;
  }
  if (auto* dialog = FastBuilding.Get()) dialog->Close(true);
  const bool done = co_await FastBuild(FastShipNo(), FastTicketCount);
  if (done) _dialogBox = MessageBox("造船時間を短縮しました");
}

engine::Task<bool> ProgressScene::FastBuild(int32_t shipNo, int32_t ticketCount) {
  auto request = std::make_shared<api::types::user::FastBuildingRequest>();
  request->SetCount(ticketCount);
  request->SetShipNo(shipNo);
  // The lambda shares ownership of the request, which therefore lives as long as the call that
  // reads it.
  api::DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionFastBuildingAsync(*request)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) co_return false;
  if (auto item = training::MasterItem(kFastBuildTicket))
    core::Analytics::UseItem("FastBuild" + std::to_string(shipNo), *item, ticketCount);
  const int index = shipNo - 1;
  // The range test matters for ship number 0, which FastShipNo gives when no dock is flagged: its
  // index is -1.
  if (index >= 0 && index < 3 && NotifiesDocks() && NotificationManager::Instance) {
    // The old notification was timed for the longer build, so it goes first. A new one with the
    // shortened time is added only if the build is still running.
    NotificationManager::Instance->RemoveNotification(DockNotification(index));
    // Fetched after the batch, so the remaining seconds come from the store as it stands after the
    // answer.
    const auto& docks = StoreDocks();
    if (index < static_cast<int>(docks.size()) && docks[index] && !docks[index]->IsBuildingComplete())
      NotificationManager::Instance->AddNotification(DockNotification(index), docks[index]->GetRemainingSecond());
  }
  DataBinding::Notify("User.Inventory.FastBuildTicket");
  // Takes the records at once, so the dock members are up to date before the caller shows its
  // message.
  DockInitialize();
  co_return true;
}

engine::Task<void> ProgressScene::BuildComplete(int32_t shipNo) {
  auto lock = TakeRequest();
  if (!lock) co_return;
  auto user = api::DataManager::User();
  // Checked before anything is sent: at the limit the dock keeps its battleark and a dialog
  // explains why.
  if (user && user->Profile() && user->Profile()->IsGachaBattlearkUpperLimit()) {
    if (auto* dialog = DoNotReceiveDialog.Get()) dialog->Open();
    co_return;
  }
  auto request = std::make_shared<api::types::user::ShipbuildingCompleteRequest>();
  request->SetShipNo(shipNo);
  auto config = std::make_shared<api::types::user::Config>();
  // Written only while unset. The config call goes out in either case, with no items once the key
  // is there. The key is what unlocks the fast build of dock B.
  if (ConfigInt(kFirstBuildKey) == 0) config->Items().insert_or_assign(kFirstBuildKey, "1");
  api::DataManager::BatchFunction call = [request, config](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionShipbuildingCompleteAsync(*request),
                                           c.UpdateUserConfigAsync(*config)};
  };
  auto result = co_await api::DataManager::OnBatchAsync(call);
  if (!result) co_return;
  // The pointer taken before the wait may be out of date, and the answer is read from the user
  // data.
  user = api::DataManager::User();
  auto answer = user && user->UserApiResponse() ? user->UserApiResponse()->ShipbuildingCompleteResponse() : nullptr;
  auto received = answer ? answer->Result() : nullptr;
  if (received) {
    if (auto battleark = training::FindBattleark(received->UserBattlearkId()))
      core::Analytics::GetBattleark(*battleark, "Shipbuilding" + std::to_string(shipNo));
  }
  auto data = std::make_shared<core::SceneData>();
  // The effect screen gets the item under this key; it is null when the response has no result.
  data->Set("GachaItem", received);
  co_await core::GameManager::NextScene("ShipBuildingEffect", data, core::GameManager::LoadingType::Fast);
}

// The text is taken by value because the coroutine may outlive the caller's string.
engine::Task<void> ProgressScene::MoveBuildingScene(std::string buildType) {
  auto lock = TakeAction();
  if (!lock) co_return;
  auto data = std::make_shared<core::SceneData>();
  data->Set("BuildType", buildType);
  co_await core::GameManager::NextScene("ShipBuilding", data, core::GameManager::LoadingType::Fast);
}

}  // namespace kavro::scenes::shipyard::progress
