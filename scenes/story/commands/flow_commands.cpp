/*
 * Carries out the lines that steer a story: jumps, calls into other scripts, scene changes,
 * choices and the end of a replay. Call returns at once, so work that has to wait runs as a
 * detached task that holds its own copies of the command and of `next`. Scene and Select share the
 * manager's list of recorded answers: a scene empties it in normal play, and a run with Skip 0
 * reads it to answer each select without showing it.
 */
#include "scenes/story/commands/flow_commands.h"

#include <algorithm>

#include "base/text.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/save_manager.h"
#include "framework/user_settings_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/commands/flag_commands.h"

namespace adv::commands {
namespace {

using manager::ADVManager;
using manager::SaveManager;

// Takes "file:label" from the sub-action, or else FILE with an empty label. Anything after a
// second colon is dropped: "s2:start:x" loads s2 at start. The story goes on once the load has
// finished.
engine::Task<void> RunCall(ADVManager* manager, CommandPtr command, std::function<void()> next) {
  const std::string& sub = command->subAction;
  size_t colon = sub.find(':');
  if (colon != std::string::npos) {
    std::string label = sub.substr(colon + 1);
    label = label.substr(0, label.find(':'));
    co_await manager->Load(sub.substr(0, colon), label);
  } else {
    co_await manager->Load(command->Get("FILE").value_or(""), "");
  }
  next();
}

engine::Task<void> RunScene(ADVManager* manager, CommandPtr command, std::function<void()> next, int skip) {
  const std::string mask = command->Get("MASK").value_or("");
  // The change takes time only in normal play after loading has ended; with a skip value of 0 or
  // more it is immediate.
  const float duration = skip < 0 && manager->IsLoadEnd() ? command->GetTime(500) : 0.0f;
  co_await core::GameManager::CollectGC();
  // The manager may have been replaced during the wait. The pointer must then not be used any
  // more, and `next` is not run either.
  if (ADVManager::Instance() != manager) co_return;
  const int fade = command->Get<int32_t>("FADE", 0);
  const int width = command->Get<int32_t>("WIDTH", 0);
  const int rotate = command->Get<int32_t>("ROTATE", 0);
  const std::string ease = base::ToUpperInvariant(command->Get<std::string>("EASE", "InOut"));
  // Linear stays in force for an EASE that is none of the three names below; a missing EASE means
  // InOut.
  manager::EaseFunction easing = Scene::Linear;
  if (ease == "IN") easing = Scene::EaseIn;
  if (ease == "OUT") easing = Scene::EaseOut;
  if (ease == "INOUT") easing = Scene::EaseInOut;
  auto* background = manager->presentation.background;
  const std::string file = command->Get("FILE").value_or("");
  const bool erase = command->subAction == "erase";
  // `next` goes to the background, which runs it when the change is done. The lines below do not
  // wait for that, so they must not count on running before or after the next command.
  if (!background) {
    next();
  } else if (erase) {
    background->Erase(mask, duration, next, true, fade, width, rotate, easing);
  } else {
    engine::Forget(background->Show(file, mask, duration, next, true, fade, width, rotate, easing));
  }
  if (!erase) AddOnce(*GlobalRecord().AlreadySawCGList, file);
  // A run with Skip 0 is restoring a position and a scene replay is just being looked at, so
  // neither turns on the instant save.
  if (manager->Skip != 0 && !manager::StoryStatics::Get().SceneReplayMode && manager->presentation.window) {
    manager->presentation.window->SetSaveInstantSaveData(true);
  }
  if (auto* message = manager->CurrentMessageController()) message->SetAfterContinueText(false);
  manager->continueTextStartLine.reset();
  SaveManager::SaveGlobalData();
  manager->PrevSceneLineNumber = command->lineNumber;
  // Answers given before this scene are no longer needed, as a restore begins here. While
  // restoring they must stay, because the selects that follow still read them.
  if (manager->Skip != 0) manager->Choices.clear();
}

}  // namespace

void Jump::Call(const CommandPtr& command, std::function<void()> next, int) {
  auto label = command->Get("LABEL");
  if (!label) {
    ReportAndContinue(Manager, "jump without LABEL", command->code, std::move(next));
    return;
  }
  // The parser must be moved first, since `next` goes on from its position.
  Manager->scriptParser.JumpToLabel(*label, false);
  next();
}

void CallScript::Call(const CommandPtr& command, std::function<void()> next, int) {
  engine::Forget(RunCall(Manager, command, std::move(next)));
}

void Execute::Call(const CommandPtr&, std::function<void()> next, int) {
  if (!Manager->presentation.bustshots) {
    next();
    return;
  }
  engine::Forget(Manager->presentation.bustshots->Execute(std::move(next)));
}

void Import::Call(const CommandPtr&, std::function<void()> next, int) {
  core::Debug::LogWarning("<!!! Fix me !!!>\nADV.Commands.Extra.Import#Call\nnot implemented yet.");
  next();
}

void Scene::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  engine::Forget(RunScene(Manager, command, std::move(next), skip));
}

void Select::Call(const CommandPtr& command, std::function<void()> next, int skip) {
  ADVManager* m = Manager;
  if (m->Skip == 0) {
    // ChoicesCount is the index of the next recorded answer. With Choices {1, 0}, the first select
    // sets lwrk[0] to 1 and the second to 0.
    if (m->ChoicesCount >= 0 && m->ChoicesCount < static_cast<int>(m->Choices.size())) {
      m->globals.lwrk.Set(0, m->Choices[static_cast<size_t>(m->ChoicesCount)]);
    } else {
      // The script changed since the answers were recorded.
      core::Debug::LogWarning("select replayed without a recorded answer; taking 0 " + command->code);
      m->globals.lwrk.Set(0, 0);
    }
    // Counts up even when no answer was found, so that each later select keeps its own index.
    ++m->ChoicesCount;
    next();
    return;
  }
  auto* settings = core::UserSettingsManager::Instance;
  if (settings && settings->ChoiceAutoContinue) m->SetAutoMode(false);
  auto* window = m->presentation.window;
  // The window is not fully visible, so the old text and name are made transparent before it is
  // shown again.
  if (window && window->CanvasAlpha() < 1) {
    if (auto* message = m->CurrentMessageController()) message->SetAlpha(0);
    if (auto* name = m->CurrentNameController()) name->SetAlpha(0);
  }
  // Captures by value because it may run after Call has returned. The options end at the first
  // missing number: with 0, 1 and 3 set, just 0 and 1 are offered.
  auto showChoices = [m, command] {
    auto* choices = m->presentation.choices;
    if (!choices) return;
    choices->SetActive(true);
    for (int i = 0; i <= choices->maxChooseCount(); ++i) {
      choices->AddChoice(i, command->Get(std::to_string(i)).value_or(""));
      if (!command->IsSet(std::to_string(i + 1))) break;
    }
  };
  // From here on, Call does not run `next`: the story stays at the select while the options are
  // up.
  if (window) {
    window->HideTexts([window, showChoices] {
      window->Show(nullptr, 0.5f, false, true);
      showChoices();
    });
  } else {
    showChoices();
  }
  if (settings && settings->IsCancelSkipAfterShowChoices && m->Skip != 0) m->Skip = -1;
  // Tests the argument, not m->Skip, which the line above may just have set to -1.
  if (skip != 0) m->MakeCurrentLogItemAndAddLogList("", command->Get("OUTLINE").value_or(""), "", "");
}

void EndReplay::Call(const CommandPtr& command, std::function<void()> next, int) {
  // Added once however often the scene is replayed, and saved before the story goes on.
  AddOnce(*GlobalRecord().AlreadyReadSceneList, command->Get("LABEL").value_or(""));
  SaveManager::SaveGlobalData();
  next();
}

}  // namespace adv::commands
