/*
 * Turns taps on the story menu into calls on the story manager, with SetState keeping the open
 * flag and the animator's State in step. Auto, options, backlog and hide act at once and fold the
 * menu through OnMenuButtonTap, which toggles it. Skip and exit ask in a message box first, and
 * their callbacks are bound to the menu's life because the box may outlast it.
 */
#include "scenes/story/presentation/menu_controller.h"

#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "framework/adv_start_fields.h"
#include "framework/game_shell.h"
#include "framework/message_box.h"
#include "framework/save_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/presentation/adv_scene.h"
#include "scenes/story/presentation/option_controller.h"

namespace kavro::scenes::adv {
namespace {

using ::adv::manager::ADVManager;
using ::adv::manager::SaveManager;

// The script a skip leaves: the first frame of the last entry's call stack that is not the
// configuration script, else the entry's own script.
std::string SkippedScript(const ADVManager& m) {
  // Frames named "global" then "ch01" give "ch01"; if all are "global", the entry's ScriptFileName
  // is used. An empty log gives an empty name, and the skip then removes no save.
  if (m.Log.empty() || !m.Log.back()) return {};
  const auto& last = *m.Log.back();
  for (const auto& frame : last.StackFrames) {
    if (frame.Name != "global") return frame.Name;
  }
  return last.ScriptFileName;
}

}  // namespace

// The scene is looked up on first use and kept, a parent before the shared instance. It can still
// be null, so callers check it.
ADVScene* MenuController::AdvScene() {
  if (!_advScene) _advScene = GetNode()->GetComponentInParent<ADVScene>(true);
  if (!_advScene) _advScene = ADVScene::Instance;
  return _advScene.Get();
}

engine::media::Animator* MenuController::Animator() {
  if (!_animator) _animator = GetNode()->GetComponent<engine::media::Animator>();
  return _animator.Get();
}

void MenuController::Awake() {
  if (ADVManager* m = ADVManager::Instance()) {
    // Loading a save folds the menu.
    m->OnLoad.push_back(engine::WhileAlive(this, [](MenuController* menu) { menu->SetState(false); }));
  }
}

void MenuController::Start() { Initialize(); }

void MenuController::OnDestroy() { _advScene.Reset(); }

void MenuController::Initialize() {
  GetNode()->SetActive(ADVManager::Instance() && core::AdvStartFields::Get().ShowMenu);
  SetState(false);
}

void MenuController::SetState(bool state) {
  _menuOpen = state;
  if (engine::media::Animator* animator = Animator()) animator->SetBool("State", state);
}

void MenuController::OnMenuButtonTap() {
  const ADVManager* m = ADVManager::Instance();
  // Auto mode can change without this menu, so the picture is refreshed on each toggle.
  if (AutoModeImage) AutoModeImage->sprite = m && m->AutoMode ? AutoModeOn : AutoModeOff;
  SetState(!_menuOpen);
}

void MenuController::OnAutoButtonTap() {
  ADVManager* m = ADVManager::Instance();
  if (!m) return;
  m->SetAutoMode(!m->AutoMode);
  // Switching auto on also toggles the menu; switching it off leaves the menu as it is.
  if (m->AutoMode) {
    if (AutoModeImage) AutoModeImage->sprite = AutoModeOn;
    OnMenuButtonTap();
  } else if (AutoModeImage) {
    AutoModeImage->sprite = AutoModeOff;
  }
}

void MenuController::OnOptionButtonTap() {
  if (ADVManager* m = ADVManager::Instance()) m->Active = false;
  if (OptionController) OptionController->GetNode()->SetActive(true);
  OnMenuButtonTap();
}

void MenuController::OnLogButtonTap() {
  if (ADVManager* m = ADVManager::Instance()) {
    m->Active = false;
    m->ShowBacklog(nullptr);
  }
  OnMenuButtonTap();
}

void MenuController::OnHideButtonTap() {
  if (ADVManager* m = ADVManager::Instance()) m->HideWindowByUser(nullptr);
  OnMenuButtonTap();
}

void MenuController::OnSkipButtonTapUp() {
  if (_actionLock) return;
  ADVScene* host = AdvScene();
  if (!host) return;
  // Keeps a second tap from opening another box. Skip, cancel, the close button and a box that
  // fails to open each release it; a new way out must do so too.
  _actionLock = true;
  auto release = engine::WhileAlive(this, [](MenuController* menu) { menu->_actionLock = false; });
  auto skip = engine::WhileAlive(this, [](MenuController* menu) {
    menu->OnMenuButtonTap();
    if (ADVManager* m = ADVManager::Instance()) {
      // Read before Exit, while the manager's log still tells which script was running.
      const std::string script = SkippedScript(*m);
      if (!script.empty()) SaveManager::RemoveInstantSaveData(script);
      m->Exit("", nullptr);
    }
    menu->_actionLock = false;
  });
  core::MessageBoxOptions options = host->BoxOptions(OptionController ? OptionController->DialogPrefab.Get() : nullptr);
  options.closeButton = core::MakeButton("", release);
  core::ShellDialogPtr box = core::OpenMessageBox(
      "ADVシナリオを全てスキップしますか？", {core::MakeButton("スキップする", skip), core::MakeButton("キャンセル", release)},
      std::move(options));
  if (!box) _actionLock = false;
}

void MenuController::OnExitButtonTapUp() {
  ADVScene* host = AdvScene();
  if (!host) return;
  core::OpenMessageBox("ストーリーを中断してホームに戻りますか？",
                       {core::MakeButton("中断する", engine::WhileAlive(this, &MenuController::OnExit)),
                        core::MakeButton("キャンセル")},
                       host->BoxOptions());
}

void MenuController::OnExit() {
  ADVManager* m = ADVManager::Instance();
  if (!m) return;
  // The story exits from the callback, after the save data has been made and stored; exiting right
  // after this call could leave before that. The callback captures nothing and looks the manager
  // up again.
  m->MakeCurrentSaveData(
      m->Now(),
      [] {
        SaveManager::SaveInstantSaveData(ADVManager::CurrentSaveData());
        if (ADVManager* story = ADVManager::Instance()) story->Exit("", nullptr);
      },
      false);
}

}  // namespace kavro::scenes::adv
