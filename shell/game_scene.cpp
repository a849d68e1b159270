/*
 * Runs the parts of the game that sit above the individual screens: dialog boxes, the busy overlay
 * and loading screen, the header's extend buttons, and the stamina and day clocks. Every box is
 * built in MakeBox, whichever of the create functions is called. The load callbacks come in start
 * and end pairs that share the loading screen, the provisional camera and, for a normal load,
 * _isLoading. Each frame Update moves the clocks on, and the LateUpdate steps then bring the data
 * bindings up to date. Other code reaches the scene through Instance, and features plug in through
 * Hooks.
 */
#include "shell/game_scene.h"

#include <stdexcept>

#include "api/data_manager.h"
#include "api/server_clock.h"
#include "base/log.h"
#include "base/reset_registry.h"
#include "binding/data_binding.h"
#include "engine/task/when_all.h"
#include "engine/core/scene.h"
#include "engine/platform/device_services.h"
#include "engine/reflect/registry.h"
#include "engine/task/task.h"
#include "framework/addressables_util.h"
#include "framework/game_manager.h"
#include "framework/notification_manager.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"
#include "shell/game_scene_layout.h"
#include "shell/loading.h"
#include "shell/shell_dialog.h"

namespace kavro::scenes::game {
namespace {

using core::binding::DataBinding;
using controls::dialogbox::DialogBox;

// Exists for its initializer, which registers the reset at program start. The reset drops the
// static pointers and every hook, so none of them outlives the objects it refers to.
[[maybe_unused]] const bool kReset = base::RegisterReset(base::Layer::Game, "GameScene", [] {
  GameScene::Instance = nullptr;
  GameSceneEndOfFrame::Instance = nullptr;
  GameScene::OnBoxOpened = nullptr;
  GameScene::Hooks() = {};
});

// The static local runs the registration once, however many times a GameScene awakes.
void RegisterReflection() {
  static const bool once = [] {
    // The wire schema's enumerations and members, warmed up once before any layout binds them.
    kavro::messages::RegisterReflection();
    engine::reflect::Register<GameScene>("kavro.scenes.game.GameScene")
        .Field("BgmVolume", &GameScene::BgmVolume)
        .Field("NeedToInformationDisplay", &GameScene::NeedToInformationDisplay)
        .Field("IsApplicationFocus", &GameScene::IsApplicationFocus);
    return true;
  }();
  (void)once;
}

// Seconds of server time that restore one point of stamina.
constexpr int64_t kStaminaPointSeconds = 300;

std::string TextOf(const engine::Ref<engine::ui::Text>& text) { return text ? text->text : std::string(); }

}  // namespace

// Built on first use, so a hook can be installed from another file's static initializer whatever
// the order.
GameScene::Seams& GameScene::Hooks() {
  static Seams seams;
  return seams;
}

// Reflection has to be registered before the scene is bound as "GameScene", since the binding goes
// through a reflected reference.
void GameScene::Awake() {
  RegisterReflection();
  Instance = this;
  DataBinding::Set("GameScene", engine::reflect::Ref(*this), false);
  // Read once here because the handler added next hears later changes only.
  IsApplicationFocus = engine::platform::Application::IsFocused();
  _focusHandler = engine::platform::Application::AddFocusHandler([this](bool focus) { IsApplicationFocus = focus; });
  // Goes through Instance rather than capturing this, so it may be called after the scene has
  // gone; it then reports the application as focused.
  core::notification::NotificationManager::IsApplicationFocus = [] {
    return GameScene::Instance ? GameScene::Instance->IsApplicationFocus : true;
  };
}

void GameScene::OnDestroy() {
  // The handler captures this and must not outlive the scene. Zero means that none is registered.
  if (_focusHandler) engine::platform::Application::RemoveFocusHandler(_focusHandler);
  _focusHandler = 0;
  // A newer scene may already have taken Instance, and its pointer must stay.
  if (Instance == this) Instance = nullptr;
}

// Boxes.

DialogBox* GameScene::MakeBox(DialogBox* prefab, engine::Node* parent, core::DialogLayer layer, bool titled,
                              const std::optional<std::string>& title, const std::string& message,
                              const std::vector<ButtonActionPtr>& buttons, ButtonActionPtr closeButton,
                              bool destroyOnClose, bool isMuteCloseButtonSE, bool isHideCloseButton) {
  // The caller's prefab comes first, then the default for a titled or untitled box. If neither
  // exists, the box is built in code further down, so a missing layout reference still gives a
  // dialog.
  if (!prefab) prefab = titled ? DialogBoxPrefab.Get() : MessageBoxPrefab.Get();
  // The parent decides what a load closes: CloseDialogs searches DialogBoxs alone, not
  // ErrorDialogBoxs.
  if (!parent) parent = layer == core::DialogLayer::Error ? ErrorDialogBoxs.Get() : DialogBoxs.Get();
  if (!parent) parent = GetNode();
  DialogBox* box = nullptr;
  if (prefab && prefab->GetNode()) {
    engine::Node* copy = engine::Node::Instantiate(*prefab->GetNode(), parent);
    box = copy->GetComponent<DialogBox>();
  }
  if (!box) box = BuildDialogBoxTemplate(parent, titled);
  box->Initialize(title, message, buttons, std::move(closeButton), destroyOnClose, isMuteCloseButtonSE);
  if (isHideCloseButton) box->HideCloseButton();
  // The hook is looked up when the box opens, not when it is made, so one installed in between is
  // still told. Only active buttons with a label are reported.
  box->OnOpened = [layer](DialogBox& opened) {
    if (!OnBoxOpened) return;
    OpenedBox info{&opened, layer, TextOf(opened.Title), TextOf(opened.Description), {}};
    for (const auto& b : opened.Buttons) {
      if (b && b->GetNode() && b->GetNode()->ActiveSelf() && b->Text) info.buttons.push_back(b->Text->text);
    }
    // Calls a copy, so the hook may replace or clear OnBoxOpened while it runs without destroying
    // the function being executed.
    auto hook = OnBoxOpened;
    hook(info);
  };
  return box;
}

DialogBox* GameScene::CreateMessageBox(const std::string& message, const std::vector<ButtonActionPtr>& buttons,
                                       ButtonActionPtr closeButton, DialogBox* dialogBoxPrefab, bool destroyOnClose,
                                       engine::Node* dialogBoxTransform, bool isMuteCloseButtonSE,
                                       bool isHideCloseButton) {
  return MakeBox(dialogBoxPrefab, dialogBoxTransform, core::DialogLayer::Normal, false, std::nullopt, message, buttons,
                 std::move(closeButton), destroyOnClose, isMuteCloseButtonSE, isHideCloseButton);
}

// The order of the last arguments differs from CreateMessageBox: here the mute flag comes before
// the parent node.
DialogBox* GameScene::CreateDialogBox(const std::string& title, const std::string& description,
                                      const std::vector<ButtonActionPtr>& buttons, ButtonActionPtr closeButton,
                                      DialogBox* dialogBoxPrefab, bool destroyOnClose, bool isMuteCloseButtonSE,
                                      engine::Node* dialogBoxTransform, bool isHideCloseButton) {
  return MakeBox(dialogBoxPrefab, dialogBoxTransform, core::DialogLayer::Normal, true, title, description, buttons,
                 std::move(closeButton), destroyOnClose, isMuteCloseButtonSE, isHideCloseButton);
}

namespace {

// Null is a valid answer and makes MakeBox fall back to its default prefab.
DialogBox* PrefabOf(const core::MessageBoxSpec& spec) {
  engine::Node* node = spec.prefab.Get();
  return node ? node->GetComponent<DialogBox>() : nullptr;
}

}  // namespace

// Takes the layer from the spec, whereas the overload with separate arguments always uses the
// normal one.
core::ShellDialogPtr GameScene::CreateMessageBox(const core::MessageBoxSpec& spec) {
  DialogBox* box = MakeBox(PrefabOf(spec), spec.parent.Get(), spec.layer, false, std::nullopt, spec.message,
                           spec.buttons, spec.closeButton, spec.destroyOnClose, spec.isMuteCloseButtonSE,
                           spec.isHideCloseButton);
  return std::make_shared<ShellDialogBox>(box, spec.isHideCloseButton);
}

core::ShellDialogPtr GameScene::CreateDialogBox(const core::MessageBoxSpec& spec) {
  DialogBox* box = MakeBox(PrefabOf(spec), spec.parent.Get(), spec.layer, true, spec.title, spec.message, spec.buttons,
                           spec.closeButton, spec.destroyOnClose, spec.isMuteCloseButtonSE, spec.isHideCloseButton);
  return std::make_shared<ShellDialogBox>(box, spec.isHideCloseButton);
}

// Closes the boxes one after another, each waiting for the one before.
engine::Task<void> GameScene::CloseDialogs() {
  engine::Node* parent = DialogBoxs.Get();
  if (!parent) co_return;
  // Holds references instead of raw pointers because boxes can be destroyed while a close is
  // awaited; each is looked up again before use.
  std::vector<engine::Ref<DialogBox>> boxes;
  for (DialogBox* box : parent->GetComponentsInChildren<DialogBox>(false)) boxes.emplace_back(box);
  for (const auto& ref : boxes) {
    DialogBox* box = ref.Get();
    if (!box) continue;
    co_await box->CloseAsync(nullptr);
    // A box that survives its own close is destroyed here, so none is left under the parent.
    if (DialogBox* still = ref.Get()) {
      if (still->GetNode()) engine::Object::Destroy(still->GetNode());
    }
  }
}

// Busy overlay and loading.

void GameScene::StartSimpleLoading() {
  engine::Node* overlay = SimpleLoading.Get();
  if (!overlay) return;
  // The overlay stays off while the loading screen is visible or a normal load is running, so the
  // two do not stack.
  const bool loadingShown = Loading && Loading->GetNode() && Loading->GetNode()->ActiveInHierarchy();
  if (!loadingShown && !_isLoading) overlay->SetActive(true);
}

void GameScene::EndSimpleLoading() {
  if (engine::Node* overlay = SimpleLoading.Get()) overlay->SetActive(false);
}

bool GameScene::IsSimpleLoading() const { return SimpleLoading && SimpleLoading->ActiveSelf(); }

void GameScene::SetProvisionalCamera(bool on) {
  if (engine::ui::Camera* camera = ProvisionalCamera.Get()) camera->SetEnabled(on);
}

engine::Task<void> GameScene::OnLoadStart() {
  EndSimpleLoading();
  co_await CloseDialogs();
  SetProvisionalCamera(true);
  ResetProcess();
  // A second start before the end skips the fade-in, but it still closes dialogs and resets the
  // progress.
  if (!_isLoading) {
    if (auto* loading = Loading.Get()) co_await loading->FadeIn(false);
    _isLoading = true;
  }
}

engine::Task<void> GameScene::OnLoadEnd() {
  EndSimpleLoading();
  SetProvisionalCamera(false);
  if (auto* loading = Loading.Get()) co_await loading->FadeOut(false);
  // Cleared after the fade-out, so StartSimpleLoading cannot raise the overlay while the loading
  // screen is still fading.
  _isLoading = false;
}

// Raises the overlay first, so it covers the wait for the dialogs to close. Unlike OnLoadStart it
// leaves _isLoading alone.
engine::Task<void> GameScene::OnFastLoadStart() {
  StartSimpleLoading();
  co_await CloseDialogs();
  SetProvisionalCamera(true);
  ResetProcess();
  if (auto* loading = Loading.Get()) co_await loading->FadeIn(true);
}

engine::Task<void> GameScene::OnFastLoadEnd() {
  EndSimpleLoading();
  SetProvisionalCamera(false);
  if (auto* loading = Loading.Get()) co_await loading->FadeOut(true);
}

// Not a coroutine: the camera is switched during the call itself, and the returned task is already
// complete.
engine::Task<void> GameScene::OnReloadStart() {
  SetProvisionalCamera(true);
  return engine::CompletedTask();
}

engine::Task<void> GameScene::OnReloadEnd() {
  SetProvisionalCamera(false);
  return engine::CompletedTask();
}

void GameScene::Process(float current, float whole) {
  _currentProcessValue = current;
  // The whole only grows until ResetProcess, so a later, smaller total cannot make the bar jump:
  // after (2, 10), a call with (3, 8) shows 3 of 10.
  if (whole > _wholeProcessValue) _wholeProcessValue = whole;
  if (auto* loading = Loading.Get()) loading->Process(_currentProcessValue, _wholeProcessValue);
}

void GameScene::ResetProcess() {
  _currentProcessValue = 0;
  _wholeProcessValue = 0;
  if (auto* loading = Loading.Get()) loading->Process(0, 0);
}

// Header buttons.

void GameScene::ExtendDialogOpen() {
  using engine::SceneManager;
  // The admiral scenes are asked first and win if both kinds are loaded. With none of the four
  // loaded the button does nothing.
  if (SceneManager::IsSceneLoaded("AdmiralBox") || SceneManager::IsSceneLoaded("Dismiss")) {
    AdmiralLimitExtendDialogOpen();
  } else if (SceneManager::IsSceneLoaded("BattlearkBox") || SceneManager::IsSceneLoaded("Dismantle")) {
    BattlearkLimitExtendDialogOpen();
  }
}

// A limit of 999 still opens the extend dialog; from 1000 on, a message says that no further
// extension is possible.
void GameScene::LimitExtendDialogOpen(int32_t limit, const std::function<void()>& open) {
  if (limit < 1000) {
    if (open) open();
    return;
  }
  auto closeButton = std::make_shared<ButtonAction>(ButtonAction{"閉じる", nullptr, true, false});
  DialogBox* box = CreateMessageBox("これ以上拡張することはできません。", {closeButton}, nullptr, nullptr, true,
                                    DialogBoxs.Get());
  _messageBox = box;
  box->Open();
}

void GameScene::AdmiralLimitExtendDialogOpen() {
  auto user = api::DataManager::User();
  if (!user || !user->Profile()) return;
  LimitExtendDialogOpen(user->Profile()->MaxAdmiral(), Hooks().admiralLimitExtendDialogOpen);
}

void GameScene::BattlearkLimitExtendDialogOpen() {
  auto user = api::DataManager::User();
  if (!user || !user->Profile()) return;
  LimitExtendDialogOpen(user->Profile()->MaxBattleark(), Hooks().battlearkLimitExtendDialogOpen);
}

void GameScene::AllClearClick() {
  if (Hooks().formationClearConfirmation) Hooks().formationClearConfirmation();
}

// Frame steps.

void GameScene::StaminaClock() {
  // Turns the time since StaminaDate into whole points. With a date of 1000 s, a server time of
  // 1750 s and stamina 8 of 20, 750 s give 2 points: stamina becomes 10 and the date 1600 s, and
  // the remaining 150 s count towards the next point.
  auto user = api::DataManager::User();
  const auto& profile = user ? user->Profile() : nullptr;
  if (!profile || profile->Stamina() >= profile->MaxStamina()) return;
  const auto& date = profile->StaminaDate();
  if (!date) return;
  base::DateTime from;
  // A timestamp that DateTime cannot hold leaves the stamina as it is instead of throwing out of
  // the frame update.
  try {
    from = base::FromTimestamp({date->Seconds(), date->Nanos()});
  } catch (const std::out_of_range&) {
    return;
  }
  const int64_t seconds = (api::ServerClock::GetServerTime() - from).Ticks() / base::TimeSpan::kTicksPerSecond;
  // Also ends here when the date lies ahead of the server time and the difference is negative.
  if (seconds < kStaminaPointSeconds) return;
  const int64_t points = seconds / kStaminaPointSeconds;
  auto next = std::make_shared<wkt::Timestamp>();
  // Moves on by the points granted, not to the present, or the started part of the next point
  // would be lost on every update.
  next->SetSeconds(date->Seconds() + points * kStaminaPointSeconds);
  next->SetNanos(date->Nanos());
  profile->SetStaminaDate(std::move(next));
  // Adds in 64 bits and caps before narrowing, so a very old date cannot overflow: 19 of 20 plus
  // 500 points gives 20.
  const int64_t stamina = std::min<int64_t>(static_cast<int64_t>(profile->Stamina()) + points, profile->MaxStamina());
  profile->SetStamina(static_cast<int32_t>(stamina));
  // Comes after both setters, so whoever reacts reads the new stamina and date together.
  DataBinding::Notify("User.Profile.Stamina", true);
}

void GameScene::DayWatch() {
  // Shifts the clock back so that the date changes at the game's own start hour. If that hour were
  // 5, 04:59 would still belong to the day before.
  const base::DateTime day = api::ServerClock::JapanServerTime().AddHours(-base::kGameDayStartHourJapan);
  // With no earlier day stored, the first connected update raises the flag as well. It is raised
  // here but never lowered.
  if (!_prevJapanServerTime || day.Day() != _prevJapanServerTime->Day()) NeedToInformationDisplay = true;
  _prevJapanServerTime = day;
}

void GameScene::UpdateStaminaAndDay() {
  if (!api::DataManager::IsConnected()) return;
  StaminaClock();
  DayWatch();
}

void GameScene::Update() { UpdateStaminaAndDay(); }

// Starts the rebuild without waiting for it, so the frame goes on while it finishes.
void GameScene::LateUpdate() { engine::Forget(DataBinding::RebuildAsync(false)); }

// Finishes the bindings before the addressables step; keep this order.
void GameSceneEndOfFrame::LateUpdate() {
  DataBinding::LastLateUpdate();
  addressable::AddressablesUtil::LastLateUpdate();
}

}  // namespace kavro::scenes::game
