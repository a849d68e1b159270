#include "debug/overlay/kavro_debug_scene.h"

#include <algorithm>

#include "api/data_manager.h"
#include "api/server_clock.h"
#include "binding/data_binding.h"
#include "debug/battle/battle_debug.h"
#include "debug/overlay/debug_server_add_time.h"
#include "engine/ui/controls.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "kavro/api.msg.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "framework/framework_services.h"
#include "shell/game_scene_layout.h"
#include "shell/layout_nodes.h"
#include "shell/title/title_texts.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::kavro_debug {
namespace {

using core::ButtonAction;
using core::binding::DataBinding;
using api::DataManager;

std::shared_ptr<ButtonAction> Plain(std::string name, std::function<void()> action = nullptr) {
  auto button = std::make_shared<ButtonAction>();
  button->Name = std::move(name);
  button->Action = std::move(action);
  return button;
}

// A message box under `dialogs`, destroyed on close, with its close button and its sound.
void ShowMessage(engine::Node* dialogs, const std::string& text, std::vector<std::shared_ptr<ButtonAction>> buttons) {
  core::GameShell* shell = core::Services().Shell();
  if (!shell) return;
  core::MessageBoxSpec spec;
  spec.message = text;
  spec.buttons = std::move(buttons);
  spec.destroyOnClose = true;
  spec.parent = engine::Ref<engine::Node>(dialogs);
  if (auto box = shell->CreateMessageBox(spec)) box->Open();
}

}  // namespace

namespace common {

bool NonProduction(engine::Node* dialogs) {
  if (DataManager::API_ENV() != "PROD") return true;
  core::Debug::LogWarning(kProductionRefusal);
  ShowMessage(dialogs, kProductionRefusal, {Plain("閉じる")});
  return false;
}

}  // namespace common

KavroDebugScene* KavroDebugScene::Instance = nullptr;

void KavroDebugScene::Awake() { Instance = this; }

void KavroDebugScene::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool KavroDebugScene::IsDebugUser() {
  auto all = DataManager::User();
  auto user = all ? all->User() : nullptr;
  return user && user->DebugStatus() == api::types::user::UserDebugStatus::Debug;
}

void KavroDebugScene::DebugButtonClick() {
  ServerTimeDisplay = api::ServerClock::JapanServerTime().ToString("yyyy/MM/dd HH:mm:ss");
  UserId = title::UserIdText();
  DataBinding::Set("KavroDebug", engine::reflect::Ref(*this), false);
  if (engine::SceneManager::IsSceneLoaded("Title")) {
    if (TitleDebug && TitleDebug->DebugDialog) TitleDebug->DebugDialog->Open();
  } else if (engine::SceneManager::IsSceneLoaded("Battle")) {
    if (IsDebugUser() && BattleDebug) BattleDebug->Open();
  } else if (IsDebugUser() && CommonDevelop) {
    CommonDevelop->Open();
  }
}

void KavroDebugScene::Message(const std::string& text, std::vector<std::shared_ptr<ButtonAction>> buttons) {
  ShowMessage(Dialogs, text, std::move(buttons));
}

void KavroDebugScene::StageStatusChange() {
  Message("ステージデバッグ機能は現在メンテナンス中のため、使用できません。", {Plain("閉じる")});
}

void KavroDebugScene::StageAllReleaseConfirm() {
  auto run = engine::WhileAlive(this, [](KavroDebugScene* self) { engine::Forget(self->StageAllRelease()); });
  Message("全てのステージをクリア済みにします。\nよろしいですか？", {Plain("キャンセル"), Plain("実行する", run)});
}

engine::Task<void> KavroDebugScene::StageAllRelease() {
  if (!common::NonProduction(Dialogs)) co_return;
  engine::Ref<KavroDebugScene> self(this);
  auto stages = std::make_shared<api::types::user::Stages>();
  auto master = DataManager::Master();
  if (master && master->Stages()) {
    for (const auto& row : master->Stages()->Items()) {
      if (!row || !row->Child().empty() || row->Active() != api::types::master::ActiveStatus::Publish) continue;
      auto stage = std::make_shared<api::types::user::Stage>();
      stage->SetStageId(row->Id());
      stage->SetIsClear(true);
      stages->Items().push_back(stage);
    }
  }
  DataManager::BatchFunction call = [stages](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.actionDebugChangeStageAsync(*stages)};
  };
  auto answer = co_await DataManager::OnBatchAsync(call);
  if (!self.Get()) co_return;
  Message(answer ? "全てのステージをクリア済みにしました。" : "実行中にエラーが発生しました。", {Plain("閉じる")});
  DataBinding::Notify("Master.Stages");
}

engine::Task<void> KavroDebugScene::MoveTitleScene() {
  if (CommonDevelop) CommonDevelop->Close();
  DataManager::Reset();
  co_await core::GameManager::ChangeScene(std::string(core::GameManager::kTitleSceneName), nullptr,
                                          core::GameManager::LoadingType::Fast, false);
}

void KavroDebugScene::RegisterReflection() {
  namespace r = engine::reflect;
  if (r::FindType("KavroDebugScene")) return;
  r::Register<KavroDebugScene>("KavroDebugScene")
      .Base<engine::Component>()
      .Field("ServerTimeDisplay", &KavroDebugScene::ServerTimeDisplay)
      .Field("UserId", &KavroDebugScene::UserId);
}

namespace {

using layout::Rect;
using layout::Target;

template <class T, class F>
void Button(const std::string& name, engine::Node* parent, engine::Vector2 position, T* overlay, F act) {
  engine::Node* node = Target(name, parent, position, {300, 80});
  Rect("Label", node, {0, 0}, {300, 80})->AddComponent<engine::ui::Text>()->text = name;
  node->AddComponent<core::ui::button::BaseButton>()->Event.AddListener(engine::WhileAlive(overlay, act));
}

void BuildLayout() {
  engine::Node* root = Rect(KavroDebugScene::kSceneName, nullptr, {0, 0}, {1920, 1080});
  auto* overlay = root->AddComponent<KavroDebugScene>();
  Button("DebugButton", root, {880, 500}, overlay, [](KavroDebugScene* o) { o->DebugButtonClick(); });

  overlay->CommonDevelop = game::BuildDialogBoxTemplate(root, true);
  overlay->CommonDevelop->GetNode()->SetName("CommonDevelop");
  engine::Node* common = overlay->CommonDevelop->WindowRect->GetNode();
  Rect("ServerTime", common, {0, 300}, {800, 60})->AddComponent<engine::ui::Text>();
  Rect("UserId", common, {0, 240}, {800, 60})->AddComponent<engine::ui::Text>();
  Button("StageStatusChange", common, {0, 120}, overlay, [](KavroDebugScene* o) { o->StageStatusChange(); });
  Button("StageAllReleaseConfirm", common, {0, 20}, overlay,
         [](KavroDebugScene* o) { o->StageAllReleaseConfirm(); });
  Button("MoveTitleScene", common, {0, -80}, overlay,
         [](KavroDebugScene* o) { engine::Forget(o->MoveTitleScene()); });

  // The server time panel, opened from the common dialog.
  auto* addTime = root->AddComponent<DebugServerAddTime>();
  addTime->DebugDialog = overlay->CommonDevelop;
  addTime->AddTimeDialog = game::BuildDialogBoxTemplate(root, true);
  addTime->AddTimeDialog->GetNode()->SetName("AddTimeDialog");
  engine::Node* addTimeWindow = addTime->AddTimeDialog->WindowRect->GetNode();
  addTime->AddTimeInputField =
      Target("AddTimeInput", addTimeWindow, {0, 100}, {400, 80})->AddComponent<engine::ui::InputField>();
  Button("AddServerTime", addTimeWindow, {0, -40}, addTime,
         [](DebugServerAddTime* p) { engine::Forget(p->AddServerTime()); });
  Button("ServerTime", common, {0, -180}, addTime, [](DebugServerAddTime* p) { p->AddTimeDialog->Open(); });

  overlay->BattleConditionDialog = game::BuildDialogBoxTemplate(root, true);
  overlay->BattleConditionDialog->GetNode()->SetName("BattleConditionDialog");

  engine::Node* title = Rect("TitleDebug", root, {0, 0}, {1920, 1080});
  overlay->TitleDebug = title->AddComponent<TitleDebugOption>();
  overlay->TitleDebug->DebugDialog = game::BuildDialogBoxTemplate(title, true);
  overlay->TitleDebug->DebugDialog->GetNode()->SetName("DebugDialog");

  overlay->BattleDebug = BuildBattleDebugPanel(root);
  overlay->Dialogs = Rect("Dialogs", root, {0, 0}, {1920, 1080});
  addTime->Dialogs = overlay->Dialogs;
}

}  // namespace

void RegisterKavroDebugScene() {
  KavroDebugScene::RegisterReflection();
  const auto& names = engine::SceneManager::BuildSceneNames();
  if (std::find(names.begin(), names.end(), KavroDebugScene::kSceneName) != names.end()) return;
  engine::SceneManager::RegisterScene(KavroDebugScene::kSceneName, [](engine::Scene&) { BuildLayout(); });
}

}  // namespace kavro::scenes::kavro_debug
