// The story manager's run loop (a command a step, the story's end, a script run or loaded) and
// its modes (skip, auto).
#include "scenes/story/adv_manager.h"

#include "base/cleanup.h"
#include "engine/platform/device_services.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "framework/addressables_util.h"
#include "framework/adv_start_fields.h"
#include "framework/debug.h"
#include "framework/save_manager.h"
#include "scenes/story/click_observer.h"
#include "scenes/story/debug_manager.h"
#include "scenes/story/resource_manager.h"

namespace adv::manager {
namespace {

using engine::platform::Screen;

// Gives the part after the last slash: "a/b/s1" becomes "s1", and a path without a slash comes
// back whole.
std::string LastSegment(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Run loop

ADVManager::Callback ADVManager::Next() {
  // Making a new continuation kills the one before it, so a handler that calls an old one late
  // cannot advance the story. The flag sits in a shared object because the callback may be copied:
  // once one copy fires, all are spent.
  if (_lastNextAction) _lastNextAction->_disposed = true;
  auto action = std::make_shared<DisposableAction>();
  _lastNextAction = action;
  return [this, action] {
    if (action->_disposed) return;
    action->_disposed = true;
    // Nothing is dispatched from here. A call made inside the handler is picked up by the running
    // loop in the same frame, a later one by the next Update.
    CallNextTrigger = true;
  };
}

void ADVManager::Update() {
  // A step can be suspended while a caller's script loads. `_stepping` keeps a second loop from
  // starting then, and the request stays set until the first has ended.
  if (!CallNextTrigger || _stepping) return;
  CallNextTrigger = false;
  engine::Forget(NextImpl());
}

engine::Task<void> ADVManager::NextImpl() {
  _stepping = true;
  base::Cleanup reset([this] { _stepping = false; });
  while (true) {
    // LastCommand is still the previous command here, so the debug view gets its state after it
    // has finished.
    if (DebugMode && debugManager && LastCommand && _methods.Find(LastCommand->action)) {
      debugManager->UpdateDebug(*LastCommand);
    }
    LastCommand = scriptParser.Next();
    // A null command (the script's end) and "return" take the same way out, through the code below
    // this block.
    if (LastCommand && LastCommand->action != "return") {
      if (DebugMode) debugLog = DebugManager::PrependLog(debugLog, LastCommand->code);
      // The counter has already moved past the command just read: the first command of a script
      // sees 1, the second 2.
      const int pc = scriptParser.ProgramCounter;
      if (SkipEnd != -1 && pc >= SkipEnd) {
        Skip = -1;
        SkipEnd = -1;
      }
      if (pc >= LoadEnd) LoadEnd = -1;
      // Runs once, before the command that reaches LoadEnd, and not while Skip is 0. The member is
      // emptied before the call so that the action can store a new one through SkipTo.
      if (afterSkipAction && Skip != 0 && IsLoadEnd()) {
        Callback action = std::move(afterSkipAction);
        afterSkipAction = nullptr;
        action();
      }
      CallMethod(LastCommand, Skip);
      // A command may destroy the story at once (a scene change): nothing more is dispatched.
      if (IsDestroyed()) co_return;
      // The handler called its continuation before returning, so the next command follows in this
      // frame.
      if (CallNextTrigger) {
        CallNextTrigger = false;
        continue;
      }
      co_return;
    }
    if (loadingConfig) {
      // Drops the frame that loading the config script pushed for whatever script was current
      // before it.
      if (!StackFrames.empty()) StackFrames.pop_back();
      Callback action = std::move(afterSkipAction);
      afterSkipAction = nullptr;
      // The story script is started from here; the step that follows is its own.
      _stepping = false;
      if (action) action();
      co_return;
    }
    if (!StackFrames.empty()) {
      // Back to the caller. The saved counter is already past the call, so play goes on with the
      // command after it.
      StackFrame frame = StackFrames.back();
      StackFrames.pop_back();
      auto text = co_await engine::EvenIfOwnerGone(ResourceManager::LoadText(frame.Name, true));
      if (IsDestroyed()) {
        kavro::addressable::AddressablesUtil::ReleaseAsset(text);
        co_return;
      }
      if (text) {
        scriptParser.Load(text->Text(), frame.Name, frame.ProgramCounter);
        // Read marks and reports go under the caller again.
        ScriptName = frame.Name;
        kavro::addressable::AddressablesUtil::ReleaseAsset(text);
      }
      continue;
    }
    // StoryEnd may wait for the host. With the mark cleared first, Update can start a step during
    // that wait.
    _stepping = false;
    co_await StoryEnd();
    co_return;
  }
}

void ADVManager::CallMethod(const CommandPtr& command, int skip) {
  if (commands::ICommand* handler = _methods.Find(command->action)) {
    // The current voice name survives only into "message" and "voice"; other known commands clear
    // it before they run.
    if (command->action != "message" && command->action != "voice") CurrentVoiceFileName.clear();
    handler->Call(command, Next(), skip);
    if (DebugMode && debugManager) debugManager->UpdateDebug(*command);
    return;
  }
  engine::Forget(UnknownCommand(command));
}

// The command is taken by value because it must outlive the wait for the error report. The story
// then goes on with the next command instead of stopping.
engine::Task<void> ADVManager::UnknownCommand(CommandPtr command) {
  const std::string message = command->action + "は定義されていないコマンドです！！！！";
  core::Debug::LogWarning(message);
  co_await InvokeError(message, command->code);
  Next()();
}

// Finds the script whose instant save is to go: the first frame of the last log entry that is not
// "global", else the entry's own script. With frames {global, main} and a last line in "sub", that
// is "main".
engine::Task<void> ADVManager::StoryEnd() {
  std::string name;
  if (!Log.empty()) {
    const LogItemPtr& last = Log.back();
    for (const auto& frame : last->StackFrames) {
      if (frame.Name != "global") {
        name = frame.Name;
        break;
      }
    }
    if (name.empty()) name = last->ScriptFileName;
  }
  if (!name.empty()) SaveManager::RemoveInstantSaveData(name);
  SaveManager::InstantSaveData() = nullptr;
  SetCurrentSaveData(nullptr);
  auto& fields = core::AdvStartFields::Get();
  // Moved out and cleared before the call, so a second story end does not run it again.
  auto onRead = std::move(fields.OnReadNoSkip);
  fields.OnReadNoSkip = nullptr;
  if (onRead) {
    engine::Task<void> done = onRead();
    if (done.IsValid()) co_await done;
  }
  Exit("", nullptr);
}

engine::Task<void> ADVManager::Run(std::string path, int pc, std::string label, int start, bool withConfig,
                                   Callback next) {
  if (presentation.scene) presentation.scene->SetTapStopperActive(true);
  StoryStatics::Get().lastLine = 0;
  const auto global = ResourceManager::ResolveLocation("global");
  const auto resolved = ResourceManager::ResolveLocation(path);
  StopStorySounds();
  if (!resolved) {
    Exit("", nullptr);
    co_return;
  }
  if (global && withConfig) {
    loadingConfig = true;
    // Captures copies, since it runs from NextImpl at the config script's end, when this coroutine
    // may be long finished. It resets LoadEnd first, so the story does not inherit the config
    // run's limit.
    Callback then = [this, path, pc, label, start, next] {
      LoadEnd = -1;
      loadingConfig = false;
      engine::Forget(RunImpl(path, pc, label, start, next));
    };
    // INT_MAX becomes LoadEnd, which no counter reaches in practice. The stored action therefore
    // waits for the config script's end instead of firing before one of its commands.
    co_await RunImpl("global", INT_MAX, "", 0, std::move(then));
  } else {
    co_await RunImpl(std::move(path), pc, std::move(label), start, std::move(next));
  }
}

// With `pc` 0 the script plays from its start and `next` runs at once. Otherwise the parser is set
// back to an earlier place and the commands up to `pc` are replayed, with `next` held until then.
engine::Task<void> ADVManager::RunImpl(std::string path, int pc, std::string label, int start, Callback next) {
  co_await Load(path, label);
  if (auto* message = CurrentMessageController()) message->ResetText();
  if (pc == 0) {
    if (next) next();
    Next()();
    co_return;
  }
  if (start != 0) {
    scriptParser.BackToScript(start);
  } else {
    scriptParser.BackToScript("scene", pc);
  }
  SkipTo(scriptParser.GetPreviousMessageAfterward(pc), pc, std::move(next));
}

engine::Task<void> ADVManager::Load(std::string path, std::string label) {
  const std::string fileName = LastSegment(path);
  EnglishNameDictionary.clear();
  auto text = co_await engine::EvenIfOwnerGone(ResourceManager::LoadText(path, true));
  if (IsDestroyed()) {
    kavro::addressable::AddressablesUtil::ReleaseAsset(text);
    co_return;
  }
  if (!text) {
    core::Debug::LogError("スクリプトがロードできませんでした: " + path);
    co_return;
  }
  // Must come before the parser loads the new text, which replaces the path and counter saved
  // here. A script that failed to load has returned above and leaves no frame.
  SaveCurrentFrame();
  scriptParser.Load(text->Text(), fileName, 0);
  kavro::addressable::AddressablesUtil::ReleaseAsset(text);
  ScriptName = path;
  if (!label.empty()) scriptParser.JumpToLabel(label, false);
  if (DebugMode && debugManager) {
    debugManager->ScriptNameField = path;
    // Positions are written for the width of the script's first background.
    if (auto first = scriptParser.GetFirstSceneTextureName()) {
      auto texture = co_await ResourceManager::LoadTextures(*first, false);
      // A 960 wide background gives a scale of 2. The width check avoids a division by zero.
      if (texture && texture->width() > 0) AssetScale = 1920.0f / static_cast<float>(texture->width());
    } else {
      AssetScale = 1920.0f / static_cast<float>(ScriptParser::kDefaultSceneTextureWidth);
    }
  }
  if (auto* group = CanvasGroup()) {
    group->alpha = 1;
    group->interactable = true;
    group->blocksRaycasts = true;
  }
}

void ADVManager::SaveCurrentFrame() {
  // Before the first script there is nothing to return to, so no empty frame is pushed.
  if (scriptParser.CurrentScriptPath.empty()) return;
  StackFrames.push_back({scriptParser.CurrentScriptPath, scriptParser.ProgramCounter});
}

// ---------------------------------------------------------------------------------------------
// Run modes

bool ADVManager::IsLoadEnd() const { return LoadEnd == -1 || scriptParser.ProgramCounter >= LoadEnd; }

// SkipTo(2, 3, f) from counter 0 runs the first command with Skip 0 and the second in normal mode,
// then calls f before the third. If the target is not ahead, Skip stays as it was, but LoadEnd and
// the action are still set.
void ADVManager::SkipTo(int programCounter, int loadEndProgramCounter, Callback next) {
  if (scriptParser.ProgramCounter < programCounter) {
    Skip = 0;
    SkipEnd = programCounter;
  }
  LoadEnd = loadEndProgramCounter;
  afterSkipAction = std::move(next);
  Next()();
}

void ADVManager::SetSkipMode(int skipSpeed, bool forceSkip) {
  if (AutoMode) {
    if (Skip > 0) Skip = -1;
    AutoMode = false;
    Screen::SetSleepTimeout(Screen::kSystemSetting);
  }
  Screen::SetSleepTimeout(skipSpeed > 0 ? Screen::kNeverSleep : Screen::kSystemSetting);
  Skip = skipSpeed;
  ForceSkip = forceSkip;
  if (clickObserver) clickObserver->OnClick(false, true);
}

void ADVManager::SetAutoMode(bool isAutoMode) {
  if (Skip > 0) Skip = -1;
  AutoMode = isAutoMode;
  Screen::SetSleepTimeout(isAutoMode ? Screen::kNeverSleep : Screen::kSystemSetting);
  // Only switching on sends a click. OnClick may itself call SetAutoMode(false), and a click from
  // there would call back without end. The false argument keeps this click from ending the auto
  // mode just set.
  if (isAutoMode) {
    if (auto* message = CurrentMessageController()) message->SetFinish();
    if (clickObserver) clickObserver->OnClick(true, false);
  }
}

}  // namespace adv::manager
