// What the story manager does for its commands and the story scene: the battle, the exit and the
// fades, the dialogs, the tutorial mask, the window, the backlog and the message mode.
#include "scenes/story/adv_manager.h"

#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/platform/device_services.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "framework/addressables_util.h"
#include "framework/adv_start_fields.h"
#include "framework/debug.h"
#include "framework/transition.h"
#include "scenes/story/resource_manager.h"

namespace adv::manager {
namespace {

using engine::platform::Screen;
using Transition = adv::common::Transition;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Host

engine::Task<void> ADVManager::Battle(std::string scriptName, std::string label, Callback next) {
  // Set before the first wait, so it is already on while the label check loads the script. The
  // branch without a script takes it off again; on the other one it is still on when Run begins.
  if (presentation.scene) presentation.scene->SetTapStopperActive(true);
  // The default continuation shows the story layer at once, because a time of 0 makes FadeIn skip
  // its tween.
  if (!next) next = [this] { FadeIn(nullptr, 0); };
  Log.clear();
  // A fresh start: no return point into the part that handed over, which would play again.
  StackFrames.clear();
  scriptParser.CurrentScriptPath.clear();
  // Snapshots store this label as their StartLabel.
  _startLabel = label;
  const bool exists = co_await ExistScriptLabel(scriptName, label);
  if (exists) {
    co_await Run(scriptName, 0, label, 0, true, next);
  } else {
    // With nothing to play, the story layer is made invisible and stops taking input, and the
    // external hook receives a default-constructed command.
    if (auto* group = CanvasGroup()) {
      group->alpha = 0;
      group->interactable = false;
      group->blocksRaycasts = false;
    }
    if (auto& external = core::AdvStartFields::Get().OnExternalCommand) external(ScriptCommand(), nullptr);
    if (presentation.scene) presentation.scene->SetTapStopperActive(false);
  }
  // Runs on both branches, for a found script only once the awaited Run has completed.
  if (presentation.scene) presentation.scene->InitializeMenu();
}

engine::Task<bool> ADVManager::ExistScriptLabel(std::string scriptName, std::string label) {
  if (!ResourceManager::ResolveLocation(scriptName)) co_return false;
  auto text = co_await ResourceManager::LoadText(scriptName, true);
  if (!text) co_return false;
  // An empty label asks for no particular place, so a script that loads is enough.
  const bool found = label.empty() || ScriptParser::GetLabelIndex(text->Text(), label) >= 0;
  // Released after the search, which still reads the text. The early returns above hold no text to
  // release.
  kavro::addressable::AddressablesUtil::ReleaseAsset(text);
  co_return found;
}

// Works as a chain of callbacks: fade out over 0.5 seconds, hide the window if it is active, erase
// the background, then hand over in `after`. The lambdas are built from the last step to the
// first, because each one captures its successor, and a step whose part is absent calls the next
// one directly.
void ADVManager::Exit(std::string nextSceneName, Callback next) {
  _exitRequested = true;
  if (presentation.scene) presentation.scene->SetTapStopperActive(false);
  StopStorySounds();
  StoryStatics::Get().lastLine = scriptParser.ProgramCounter;
  // Only a positive skip is cancelled; 0 and -1 stay as they are.
  if (Skip > 0) Skip = -1;
  AutoMode = false;
  Screen::SetSleepTimeout(Screen::kSystemSetting);
  Callback after = engine::WhileAlive(this, [nextSceneName, next](ADVManager* self) {
    if (!nextSceneName.empty()) engine::SceneManager::LoadSceneAsync(nextSceneName);
    // With the snapshot gone, the next Starter begins afresh and does not resume. It is cleared
    // before `next` and the exit hook run, so a snapshot that either of them sets survives.
    SetCurrentSaveData(nullptr);
    if (next) next();
    auto& fields = core::AdvStartFields::Get();
    if (fields.OnExit) {
      // Taken out of the field before the call, so it runs once and may itself install a hook for
      // a later story. When there is a hook, the return skips the instance clearing and the scene
      // unload below.
      auto exit = std::move(fields.OnExit);
      fields.OnExit = nullptr;
      engine::Forget(exit());
      return;
    }
    if (Instance() == self) ClearInstance();
    engine::Forget(UnloadADVScene());
  });
  Callback erase = [this, after] {
    if (presentation.background) {
      presentation.background->Erase("", 0, after, true, 0, 50, 0, nullptr);
    } else {
      after();
    }
  };
  FadeOut(engine::WhileAlive(this, [erase](ADVManager* self) {
    if (self->presentation.window && self->presentation.window->isActive()) {
      self->presentation.window->Hide(erase, false, 0.2f);
    } else {
      erase();
    }
  }), 0.5f);
}

// Without a group there is nothing to fade, and `next` runs within this call. Otherwise the layer
// starts from full opacity whatever its alpha was.
void ADVManager::FadeOut(Callback next, float time) {
  engine::ui::CanvasGroup* group = CanvasGroup();
  if (!group) {
    if (next) next();
    return;
  }
  group->alpha = 1;
  // Sets the end state itself and does not rely on the tween's last value. Input is switched off
  // only here, so the running fade does not change whether the layer accepts it.
  auto finish = engine::WhileAlive(this, [next](ADVManager* self) {
    if (auto* g = self->CanvasGroup()) {
      g->alpha = 0;
      g->interactable = false;
      g->blocksRaycasts = false;
    }
    if (next) next();
  });
  Transition::Tween(this, time, Transition::EaseType::SIGMOID)
      .Subscribe(engine::WhileAlive(this,
                                    [](ADVManager* self, const float& t) {
                                      // At t = 0.25 the layer is at an alpha of 0.75.
                                      if (auto* g = self->CanvasGroup()) g->alpha = 1 - t;
                                    }),
                 nullptr, finish);
}

void ADVManager::FadeIn(Callback next, float time) {
  engine::ui::CanvasGroup* group = CanvasGroup();
  auto finish = engine::WhileAlive(this, [next](ADVManager* self) {
    if (auto* g = self->CanvasGroup()) {
      g->alpha = 1;
      g->interactable = true;
      g->blocksRaycasts = true;
    }
    if (next) next();
  });
  // A time below 0.001 or a missing group ends the fade inside this call, and `next` still runs.
  // On the tween path input comes back only with `finish`, after the layer has faded in.
  if (!group || time < 0.001f) {
    finish();
    return;
  }
  group->alpha = 0;
  Transition::Tween(this, time, Transition::EaseType::SIGMOID)
      .Subscribe(engine::WhileAlive(this,
                                    [](ADVManager* self, const float& t) {
                                      if (auto* g = self->CanvasGroup()) g->alpha = t;
                                    }),
                 nullptr, finish);
}

// Static, so it does not depend on a manager that may go away with the scene while the unload is
// awaited.
engine::Task<void> ADVManager::UnloadADVScene() {
  constexpr std::string_view kScene = "ADVScene";
  if (!engine::SceneManager::IsSceneLoaded(kScene)) co_return;
  bool done = false;
  try {
    done = co_await engine::SceneManager::UnloadSceneTask(kScene);
  } catch (...) {
    // An exception counts as a failed unload and ends in the same error line, so it does not
    // escape into the task, which Exit starts without awaiting.
    done = false;
  }
  if (!done) core::Debug::LogError("ADVシーンのアンロードに失敗しました");
}

engine::Task<void> ADVManager::InvokeError(std::string message, std::string errorText) {
  if (IsDebug && OnError) co_await OnError(std::move(message), std::move(errorText));
}

engine::Task<void> ADVManager::ShowDialog(std::string message, Callback yes, Callback no, std::string yesTitle,
                                          std::string noTitle, bool isMuteCloseSE) {
  if (!no) no = [] {};
  // Without a DialogFunc the task ends and neither callback runs. Only `no` gets an empty default;
  // an unset `yes` is passed on as it is.
  if (DialogFunc) co_await DialogFunc(std::move(message), std::move(yesTitle), std::move(noTitle), std::move(yes),
                                      std::move(no), isMuteCloseSE);
}

ADVManager::Callback ADVManager::MaskHoleTap() {
  // Taken at each tap, not at show time: that would cancel the showing command's own
  // continuation.
  return engine::WhileAlive(this, [](ADVManager* self) { self->Next()(); });
}

engine::Task<void> ADVManager::TutorialMaskShow(std::string image, bool hide) {
  if (!presentation.tutorialMask) co_return;
  co_await presentation.tutorialMask->Show(std::move(image), hide, MaskHoleTap());
}

engine::Task<void> ADVManager::TutorialMaskShow(int x, int y, int width, int height, bool hide) {
  if (!presentation.tutorialMask) co_return;
  co_await presentation.tutorialMask->Show(x, y, width, height, hide, MaskHoleTap());
}

void ADVManager::TutorialMaskHide() {
  if (presentation.tutorialMask) presentation.tutorialMask->Hide();
}

void ADVManager::HideWindowByUser(Callback next) {
  IsHideWindowByUser = true;
  if (!next) next = [] {};
  if (presentation.window) {
    presentation.window->Hide(next, true, 0.2f);
  } else {
    next();
  }
}

void ADVManager::ShowWindowByUser() {
  // ShowBacklog turns Active off, so the window it hides cannot be brought back through this
  // method until Active is set again.
  if (!Active) return;
  if (presentation.window) presentation.window->Show(nullptr, 0.5f, false, false);
  IsHideWindowByUser = false;
}

void ADVManager::ShowBacklog(Callback next) {
  if (presentation.backlog) presentation.backlog->SetActive(true);
  Active = false;
  HideWindowByUser(std::move(next));
  if (presentation.backlog) {
    presentation.backlog->SetIsShowing(true);
    presentation.backlog->InitItemList();
  }
}

// The controllers are looked up through MessageMode, so the old pair must be hidden before the
// assignment and the new pair fetched after it. Each path either calls `onNext` or passes it to
// Show, and LoadLogItem depends on that because it waits for the callback.
void ADVManager::SetMessageMode(int mode, Callback onNext) {
  if (mode == MessageMode) {
    if (onNext) onNext();
    return;
  }
  IMessageController* message = CurrentMessageController();
  if (message && message->IsActive()) {
    if (auto* name = CurrentNameController()) name->Hide(true);
    message->Hide(nullptr, true);
    MessageMode = mode;
    if (auto* name = CurrentNameController()) name->Show();
    if (auto* next = CurrentMessageController()) {
      next->Show(onNext ? onNext : Callback([] {}));
    } else if (onNext) {
      onNext();
    }
    return;
  }
  // No message is showing, so there is nothing to swap on screen, and the new mode takes effect at
  // the next lookup.
  MessageMode = mode;
  if (onNext) onNext();
}

engine::ui::CanvasGroup* ADVManager::CanvasGroup() {
  // A null result is remembered too, so a node without the component is not searched again.
  // Without a node nothing is recorded and a later call tries again.
  if (!_canvasGroupLooked && GetNode()) {
    _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    _canvasGroupLooked = true;
  }
  return _canvasGroup;
}

// The result follows MessageMode, so a pointer kept across a mode change belongs to the old mode.
// Without a window it is null.
IMessageController* ADVManager::CurrentMessageController() const {
  return presentation.window ? presentation.window->messageController(MessageMode) : nullptr;
}

INameController* ADVManager::CurrentNameController() const {
  return presentation.window ? presentation.window->nameController(MessageMode) : nullptr;
}

}  // namespace adv::manager
