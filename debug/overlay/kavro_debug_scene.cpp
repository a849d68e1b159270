/*
 * Builds the debug overlay scene in code and answers its buttons. RegisterKavroDebugScene gives
 * the scene manager BuildLayout, which runs at load: it creates the root canvas, adds the
 * components, fills their pointer fields and ties buttons to methods as listeners. A tap on the
 * debug button refreshes two strings, publishes the overlay to the data bindings and opens at most
 * one dialog. The overlay and its server time, grant and level panels share one Dialogs node as
 * the parent of message boxes, so that node must exist before its pointer is handed out.
 */
#include "debug/overlay/kavro_debug_scene.h"

#include <algorithm>
#include <utility>

#include "api/data_manager.h"
#include "api/server_clock.h"
#include "binding/data_binding.h"
#include "debug/battle/battle_debug.h"
#include "debug/overlay/debug_present_addition.h"
#include "debug/overlay/debug_server_add_time.h"
#include "debug/overlay/debug_user_level.h"
#include "debug/overlay/satge_columm_item.h"
#include "debug/overlay/title_debug_option.h"
#include "debug/profiling/profiling_meter.h"
#include "debug/profiling/profiling_ui.h"
#include "binding/repeater.h"
#include "binding/text_binders.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "kavro/api.msg.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "shell/layout_dialog.h"
#include "shell/layout_groups.h"
#include "shell/layout_nodes.h"
#include "shell/title/title_texts.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::kavro_debug {
namespace {

using core::ButtonAction;
using core::binding::DataBinding;
using api::DataManager;

}  // namespace

namespace common {

// The match with "PROD" is exact, so any other value, an empty one included, counts as outside
// production. A caller has to stop on false; the box is opened without being awaited, so false
// comes back while the refusal is still on screen.
bool NonProduction(engine::Node* dialogs) {
  if (DataManager::API_ENV() != "PROD") return true;
  core::Debug::LogWarning(kProductionRefusal);
  core::OpenMessageBox(kProductionRefusal, {core::MakeButton("閉じる")}, {.parent = dialogs});
  return false;
}

}  // namespace common

KavroDebugScene* KavroDebugScene::Instance = nullptr;

void KavroDebugScene::Awake() { Instance = this; }

void KavroDebugScene::OnDestroy() {
  // Clears the pointer only when it is this overlay's own. If overlay A awakes, then B, and A is
  // destroyed afterwards, Instance keeps pointing to B.
  if (Instance == this) Instance = nullptr;
}

// Reads the user data already held by the client and sends nothing. Without that data, at either
// level, the answer is false, and so it is for every status but Debug, SuspendDebug included.
// DebugButtonClick uses it to choose the dialog.
bool KavroDebugScene::IsDebugUser() {
  auto all = DataManager::User();
  auto user = all ? all->User() : nullptr;
  return user && user->DebugStatus() == api::types::user::UserDebugStatus::Debug;
}

// The texts are taken at the tap and do not run on: an open dialog keeps showing the server time
// of the tap that opened it.
void KavroDebugScene::DebugButtonClick() {
  ServerTimeDisplay = api::ServerClock::JapanServerTime().ToString("yyyy/MM/dd HH:mm:ss");
  UserId = title::UserIdText();
  // Both strings are plain members, so assigning them tells no binding anything; publishing the
  // overlay again on each tap does. It has to follow the two assignments, and templates such as
  // "{KavroDebug.UserId}" reach the members through the names given in RegisterReflection.
  DataBinding::Set("KavroDebug", engine::reflect::Ref(*this), false);
  // The order of the tests is the priority: with the title and a battle both loaded, the title's
  // options open. This branch asks for no debug status, so it also works before any user data is
  // there.
  if (engine::SceneManager::IsSceneLoaded("Title")) {
    if (TitleDebug && TitleDebug->DebugDialog) TitleDebug->DebugDialog->Open();
  } else if (engine::SceneManager::IsSceneLoaded("Battle")) {
    // A player without debug status gets nothing in a battle: the branch is already taken, so the
    // common dialog is not tried as a substitute.
    if (IsDebugUser() && BattleDebug) BattleDebug->Open();
  } else if (IsDebugUser() && CommonDevelop) {
    CommonDevelop->Open();
  }
}

void KavroDebugScene::Message(const std::string& text, std::vector<std::shared_ptr<ButtonAction>> buttons) {
  core::OpenMessageBox(text, std::move(buttons), {.parent = Dialogs});
}

void KavroDebugScene::StageStatusChange() {
  Message("ステージデバッグ機能は現在メンテナンス中のため、使用できません。", {core::MakeButton("閉じる")});
}

void KavroDebugScene::StageAllReleaseConfirm() {
  // The question may still be open when the overlay goes away, so the action is bound through
  // WhileAlive instead of capturing a bare pointer. The button's action cannot await a task, hence
  // Forget. The cancel button is made without an action, so choosing it sends nothing.
  auto run = engine::WhileAlive(this, [](KavroDebugScene* self) { engine::Forget(self->StageAllRelease()); });
  Message("全てのステージをクリア済みにします。\nよろしいですか？", {core::MakeButton("キャンセル"), core::MakeButton("実行する", run)});
}

// Builds one list of cleared stages, sends it as a single batch call and reports the outcome in a
// box.
engine::Task<void> KavroDebugScene::StageAllRelease() {
  // Checked here and not in the question, so a direct call is covered too, and the environment
  // that counts is the one at the moment of sending.
  if (!common::NonProduction(Dialogs)) co_return;
  auto stages = std::make_shared<api::types::user::Stages>();
  auto master = DataManager::Master();
  // Without master data the list stays empty, and the request is still sent with no stages in it.
  if (master && master->Stages()) {
    for (const auto& row : master->Stages()->Items()) {
      // Keeps published rows without children. With chapter 100 holding the published stages 101,
      // 102 and 103, the chapter is skipped for its children and the three stages are sent.
      if (!row || !row->Child().empty() || row->Active() != api::types::master::ActiveStatus::Publish) continue;
      auto stage = std::make_shared<api::types::user::Stage>();
      stage->SetStageId(row->Id());
      stage->SetIsClear(true);
      stages->Items().push_back(stage);
    }
  }
  // The list is captured as a shared pointer by value, so it lives as long as the batch function
  // does, however late that is called.
  DataManager::BatchFunction call = [stages](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.actionDebugChangeStageAsync(*stages)};
  };
  auto answer = co_await DataManager::OnBatchAsync(call);
  Message(answer ? "全てのステージをクリア済みにしました。" : "実行中にエラーが発生しました。", {core::MakeButton("閉じる")});
  // Runs after a failure as well as a success. It lets texts bound below this path, such as the
  // cleared state in the stage progress rows, be read again.
  DataBinding::Notify("Master.Stages");
}

// The overlay stays loaded across the scene change, so its dialog must be closed here or it would
// remain open over the title. The reset comes before the change, so that the title starts without
// the old session and master data.
engine::Task<void> KavroDebugScene::MoveTitleScene() {
  if (CommonDevelop) CommonDevelop->Close();
  DataManager::Reset();
  co_await core::GameManager::ChangeScene(std::string(core::GameManager::kTitleSceneName), nullptr,
                                          core::GameManager::LoadingType::Fast, false);
}

void KavroDebugScene::RegisterReflection() {
  namespace r = engine::reflect;
  // Makes repeated calls harmless, since RegisterKavroDebugScene calls this every time, even when
  // the scene is already known.
  if (r::FindType("KavroDebugScene")) return;
  // The quoted field names are what the binding templates in BuildLayout spell out; renaming one
  // side alone leaves the text without its value.
  r::Register<KavroDebugScene>("KavroDebugScene")
      .Base<engine::Component>()
      .Field("ServerTimeDisplay", &KavroDebugScene::ServerTimeDisplay)
      .Field("UserId", &KavroDebugScene::UserId);
}

namespace {

using layout::Rect;
using layout::Target;

constexpr int kSortingOrder = 150;

// A captioned button calling `method` on `target`, with a fixed argument when given.
template <class T, class M, class... V>
void Button(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size, T* target,
            M method, V... argument) {
  engine::Node* node = Target(name, parent, position, size);
  auto* caption = Rect("Label", node, {0, 0}, size)->AddComponent<engine::ui::Text>();
  // The caption is as large as the button and lies over it, so it must let taps through to the
  // button's own node.
  caption->raycastTarget = false;
  caption->text = name;
  // The target is held as a plain pointer, so it has to live as long as the button. The targets
  // passed in this layout are components of the same overlay tree.
  node->AddComponent<core::ui::button::BaseButton>()->Event.AddPersistentListener(target, method,
                                                                                  std::move(argument)...);
}

constexpr engine::Vector2 kButton{300, 80};

// A text showing `bound` (a binding template).
void BoundText(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
               const std::string& bound) {
  engine::Node* node = Rect(name, parent, position, size);
  node->AddComponent<engine::ui::Text>()->raycastTarget = false;
  // The binder fills the text from the template. For the "KavroDebug" templates there is no value
  // to show until the first tap on the debug button publishes the overlay.
  node->AddComponent<core::binder::TextBinder>()->SetTemplateText(bound);
}

// A panel of the common dialog: a dialog box opened by a button of `common`.
controls::dialogbox::DialogBox* Panel(const std::string& name, engine::Node* root, engine::Node* common,
                                      engine::Vector2 opener, const std::string& title) {
  // The frame hangs under the root, beside the common dialog and not inside its window, so its
  // visibility does not depend on that dialog staying open.
  auto* panel = layout::DialogFrame(name, root, layout::DialogParts::Overlay(title));
  Button(name, common, opener, kButton, panel, &controls::dialogbox::DialogBox::Open);
  return panel;
}

// A list of master rows (`target`), one `Row` with a count input per row, which names the row it
// grants.
template <class Row>
engine::Node* RowList(engine::Node* window, const std::string& target) {
  engine::Node* list = layout::Column("List", window, {0, 100}, {800, 400}, 4);
  engine::Node* cell = Rect("Row", list, {0, 0}, {800, 60});
  // This cell is the pattern for the repeated rows and no entry itself, so it stays hidden.
  cell->SetActive(false);
  auto* row = cell->AddComponent<Row>();
  // The star stands for the row's own item: an item with Id 7 and Name Foo reads "7: Foo".
  BoundText("Name", cell, {-200, 0}, {350, 60}, "{*.Id}: {*.Name}");
  row->Input = Target("Input", cell, {200, 0}, {200, 60})->AddComponent<engine::ui::InputField>();
  // Comes last, once the pattern has its text and its input field.
  layout::Repeat(list, target, row);
  return list;
}

// The member pointers say which fields of P take the list and the dialog, so that panel types with
// differently named fields share one builder. For DebugItemAddition these are ItemList and
// ItemAdditionDialog, and `act` is the method its "Grant" button calls.
template <class P, class Row, class Act>
P* GrantPanel(const std::string& name, const std::string& title, engine::Node* root, engine::Node* common,
              engine::Vector2 opener, const std::string& target, engine::Node* P::*list, controls::dialogbox::DialogBox* P::*dialog, Act act) {
  auto* panel = Panel(name, root, common, opener, title);
  auto* grant = root->AddComponent<P>();
  grant->*dialog = panel;
  engine::Node* window = panel->WindowRect->GetNode();
  grant->*list = RowList<Row>(window, target);
  Button("Grant", window, {0, -200}, kButton, grant, act);
  return grant;
}

// Needs overlay->Dialogs to be set already, as the loop at the end copies it. The openers form a
// column at x 400 in steps of 100, from 120 down to -280; with a button height of 80 that leaves
// gaps of 20.
void BuildCheatPanels(KavroDebugScene* overlay, engine::Node* root, engine::Node* common) {
  auto* admirals = GrantPanel<DebugAdmiralAddition, AdmiralColummItem>(
      "AdmiralAddition", "アドミラル付与", root, common, {400, 120}, "Master.Admirals.Items", &DebugAdmiralAddition::AdmiralList,
      &DebugAdmiralAddition::AdmiralAdditionDialog, &DebugAdmiralAddition::AdmiralAddition);
  auto* battlearks = GrantPanel<DebugBattlearkAddition, BattlearkColummItem>(
      "BattlearkAddition", "バトルアーク付与", root, common, {400, 20}, "Master.Battlearks.Items", &DebugBattlearkAddition::BattlearkList,
      &DebugBattlearkAddition::BattlearkAdditionDialog, &DebugBattlearkAddition::BattlearkAddition);
  auto* items = GrantPanel<DebugItemAddition, ItemColummItem>(
      "ItemAddition", "アイテム付与", root, common, {400, -80}, "Master.Items.Items_", &DebugItemAddition::ItemList,
      &DebugItemAddition::ItemAdditionDialog, &DebugItemAddition::ItemAddition);

  auto* level = root->AddComponent<DebugUserLevel>();
  level->UserLevelDialog = Panel("UserLevel", root, common, {400, -180}, "レベル変更");
  engine::Node* levelWindow = level->UserLevelDialog->WindowRect->GetNode();
  level->UserLevel = Target("Level", levelWindow, {0, 100}, {400, 80})->AddComponent<engine::ui::InputField>();
  level->UserExperiment = Target("Experience", levelWindow, {0, 0}, {400, 80})->AddComponent<engine::ui::InputField>();
  Button("Change", levelWindow, {0, -120}, kButton, level, &DebugUserLevel::UserLevelAndExpChange);

  // The stage progress list: one row per master stage with its two buttons.
  auto* stages = Panel("StageProgress", root, common, {400, -280}, "ステージ進行");
  engine::Node* list = layout::Column("List", stages->WindowRect->GetNode(), {0, 0}, {800, 600}, 4);
  engine::Node* cell = Rect("Row", list, {0, 0}, {800, 60});
  cell->SetActive(false);
  // Both buttons of the cell call this component on the same cell, and they are wired before
  // Repeat takes the cell as its pattern.
  auto* row = cell->AddComponent<SatgeColummItem>();
  BoundText("Stage", cell, {-200, 0}, {350, 60}, "{*.Id}: {*.IsCleared}");
  Button("StageClear", cell, {200, 0}, {140, 60}, row, &SatgeColummItem::StageClear);
  Button("StageNonClear", cell, {350, 0}, {140, 60}, row, &SatgeColummItem::StageNonClear);
  layout::Repeat(list, "Master.Stages.Items", row);

  // The four components are separate types, so the loop runs over the addresses of their Dialogs
  // fields. A new panel that shows message boxes has to be added here.
  for (auto** dialogs : {&admirals->Dialogs, &battlearks->Dialogs, &items->Dialogs, &level->Dialogs}) {
    *dialogs = overlay->Dialogs;
  }
}

// The title's options: environment buttons, the reset, jumps and the two account sequences.
// Its object starts inactive, so that it reads the stored environment once its references are set.
void BuildTitleDebug(KavroDebugScene* overlay, engine::Node* root) {
  engine::Node* title = Rect("TitleDebug", root, {0, 0}, {1920, 1080});
  title->SetActive(false);
  auto* options = title->AddComponent<TitleDebugOption>();
  overlay->TitleDebug = options;
  options->DebugDialog = layout::DialogFrame("DebugDialog", title, layout::DialogParts::Overlay("デバッグオプション"));
  engine::Node* window = options->DebugDialog->WindowRect->GetNode();
  // Each name serves three times: as node name, as caption and as the argument of ChangeServer.
  // The member pointer beside it tells which field of the options receives the button.
  const std::pair<const char*, engine::ui::Button* TitleDebugOption::*> servers[] = {
      {"PROD", &TitleDebugOption::ServerProductionButton}, {"DEV", &TitleDebugOption::ServerDevelopmentButton},
      {"DEV2", &TitleDebugOption::ServerDevelopment2Button}, {"GAE", &TitleDebugOption::ServerGaeButton},
      {"TOLVE", &TitleDebugOption::ServerTolveButton}};
  // `servers` is a local captured by reference, so the callback must run within this function. The
  // button fields also have to be filled before the title object is activated below.
  layout::RowRun(window, -700, 50, [window, options, &servers] {
    for (const auto& [name, field] : servers) {
      engine::Node* node = Target(name, window, {0, 300}, {200, 80});
      Rect("Label", node, {0, 0}, {200, 80})->AddComponent<engine::ui::Text>()->text = name;
      auto* button = node->AddComponent<engine::ui::Button>();
      // The stored environment's button is not interactable, and looks so.
      button->transition = engine::ui::Selectable::Transition::ColorTint;
      button->targetGraphic = node->GetComponent<engine::ui::Image>();
      button->onClick.AddPersistentListener(options, &TitleDebugOption::ChangeServer, std::string(name));
      options->*field = button;
    }
  });
  Button("ResetUser", window, {-300, 150}, kButton, options, &TitleDebugOption::ResetUser);
  Button("TutorialSkip", window, {0, 150}, kButton, options, &TitleDebugOption::TutorialSkip);
  Button("TutorialBattleStart", window, {300, 150}, kButton, options, &TitleDebugOption::TutorialBattleStart);
  // Jumps to the screens a developer opens most.
  layout::ColumnRun(window, kButton.y / 2, 10, [window, options] {
    for (const char* address : {"Home", "Formation", "Shipyard", "Gacha", "BattleTest"}) {
      // The address is both the end of the name and the argument: "JumpHome" calls ChangeScene
      // with "Home".
      Button(std::string("Jump") + address, window, {0, 0}, kButton, options, &TitleDebugOption::ChangeScene,
             std::string(address));
    }
  });
  // The title options get a box parent of their own, since the overlay's Dialogs node is created
  // only after this function has returned.
  options->Dialogs = Rect("Dialogs", title, {0, 0}, {1920, 1080});
  title->SetActive(true);
}

// The performance overlay, hidden until its button shows it: the text line and the five bar
// segments in segment order.
void BuildProfiling(engine::Node* root) {
  engine::Node* node = Rect("Profiling", root, {-700, 480}, {400, 120});
  node->SetActive(false);
  auto* ui = node->AddComponent<profiling::ProfilingUI>();
  ui->frameRateText = Rect("FrameRate", node, {0, 20}, {400, 80})->AddComponent<engine::ui::Text>();
  engine::Node* bar = Rect("MainThreadMeter", node, {-200, -40}, {400, 20});
  ui->mainThreadMeter = bar->AddComponent<profiling::ProfilingMeter>();
  // Each segment in a colour of its own, so that the bar reads as its parts.
  const std::pair<const char*, engine::Color> segments[] = {{"Script", {0.25f, 0.55f, 1, 1}},
                                                            {"Physics", {0.3f, 0.85f, 0.4f, 1}},
                                                            {"Animator", {1, 0.8f, 0.2f, 1}},
                                                            {"Rendering", {0.95f, 0.3f, 0.3f, 1}},
                                                            {"Other", {0.6f, 0.6f, 0.6f, 1}}};
  for (const auto& [segment, color] : segments) {
    // Starts at width 0, so the bar looks empty until the segments are given a width.
    engine::Node* meter = Rect(segment, bar, {0, 0}, {0, 20});
    auto* image = meter->AddComponent<engine::ui::Image>();
    image->color = color;
    image->raycastTarget = false;
    // The position in the list is the segment's identity: index 0 is Script, index 2 Animator,
    // index 4 Other. Reordering the array above would pair colours with the wrong measurements.
    ui->mainThreadMeter->meters.emplace_back(meter->GetRectTransform());
  }
  // Placed on the root and not inside the overlay's node: that node starts inactive and would hide
  // its own button with it.
  Button("ProfilingToggle", root, {-900, 510}, {120, 60}, ui, &profiling::ProfilingUI::ToggleActive);
}

void BuildLayout() {
  // Its own canvas, drawn and tapped above the screens and their boxes, below the loading screen.
  engine::Node* root = Rect(KavroDebugScene::kSceneName, nullptr, {960, 540}, {1920, 1080});
  auto* canvas = root->AddComponent<engine::ui::Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = kSortingOrder;
  auto* overlay = root->AddComponent<KavroDebugScene>();
  // Positions are offsets from the root's centre. Half the width of 120 added to 900 gives 960,
  // and half the height of 60 added to 510 gives 540, so the button ends flush with the edges of
  // the 1920 by 1080 root.
  Button("DebugButton", root, {900, 510}, {120, 60}, overlay, &KavroDebugScene::DebugButtonClick);

  overlay->CommonDevelop = layout::DialogFrame("CommonDevelop", root, layout::DialogParts::Overlay("デバッグメニュー"));
  engine::Node* common = overlay->CommonDevelop->WindowRect->GetNode();
  BoundText("ServerTime", common, {0, 300}, {800, 60}, "{KavroDebug.ServerTimeDisplay}");
  BoundText("UserId", common, {0, 240}, {800, 60}, "{KavroDebug.UserId}");
  Button("StageStatusChange", common, {0, 120}, kButton, overlay, &KavroDebugScene::StageStatusChange);
  Button("StageAllReleaseConfirm", common, {0, 20}, kButton, overlay, &KavroDebugScene::StageAllReleaseConfirm);
  Button("MoveTitleScene", common, {0, -80}, kButton, overlay, &KavroDebugScene::MoveTitleScene);

  // The server time panel, opened from the common dialog.
  auto* addTime = root->AddComponent<DebugServerAddTime>();
  addTime->DebugDialog = overlay->CommonDevelop;
  addTime->AddTimeDialog = layout::DialogFrame("AddTimeDialog", root, layout::DialogParts::Overlay("サーバー時間"));
  engine::Node* addTimeWindow = addTime->AddTimeDialog->WindowRect->GetNode();
  addTime->AddTimeInputField =
      Target("AddTimeInput", addTimeWindow, {0, 100}, {400, 80})->AddComponent<engine::ui::InputField>();
  Button("AddServerTime", addTimeWindow, {0, -40}, kButton, addTime, &DebugServerAddTime::AddServerTime);
  Button("ServerTime", common, {0, -180}, kButton, addTime->AddTimeDialog, &controls::dialogbox::DialogBox::Open);

  overlay->BattleConditionDialog = layout::DialogFrame(
      "BattleConditionDialog", root, layout::DialogParts::Overlay("バトル条件"));

  BuildTitleDebug(overlay, root);
  overlay->BattleDebug = BuildBattleDebugPanel(root);
  // Must come before the next two lines, which pass this pointer on; created later, the panels
  // would receive null.
  overlay->Dialogs = Rect("Dialogs", root, {0, 0}, {1920, 1080});
  addTime->Dialogs = overlay->Dialogs;
  BuildCheatPanels(overlay, root, common);
  BuildProfiling(root);
  // The cheat panels and the profiling nodes were added to the root after Dialogs, so it is moved
  // to the last index: with 12 children, to 11.
  overlay->Dialogs->SetSiblingIndex(static_cast<int>(root->ChildCount()) - 1);  // boxes above the panels
}

}  // namespace

// Reflection is registered first, so the type is known before the scene can be loaded and the
// overlay published. Calling this twice is harmless, as both halves check for an earlier
// registration.
void RegisterKavroDebugScene() {
  KavroDebugScene::RegisterReflection();
  const auto& names = engine::SceneManager::BuildSceneNames();
  if (std::find(names.begin(), names.end(), KavroDebugScene::kSceneName) != names.end()) return;
  engine::SceneManager::RegisterScene(KavroDebugScene::kSceneName, [](engine::Scene&) { BuildLayout(); });
}

}  // namespace kavro::scenes::kavro_debug
