/*
 * Drives a story script: commands come one at a time from scriptParser, go to the handler
 * registered for their keyword, and the continuation made by Next() requests the following step.
 * Update() answers that request, or the loop in NextImpl() does when the handler continued at
 * once. Start() leads through Starter() to a resume or a fresh run, and both reach RunImpl(),
 * which loads the script and positions it. Skip, SkipEnd and LoadEnd control the fast-forward to a
 * saved place. A weak copy of _alive tells resumed coroutines whether the manager still exists.
 */
#include "story/manager/adv_manager.h"

#include <algorithm>
#include <chrono>

#include "base/cleanup.h"
#include "base/reset_registry.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/platform/device_services.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "framework/addressables_util.h"
#include "framework/adv_start_fields.h"
#include "framework/bgm_controller.h"
#include "framework/debug.h"
#include "framework/save_manager.h"
#include "framework/sound_controller.h"
#include "framework/sound_manager.h"
#include "framework/transition.h"
#include "framework/user_settings_manager.h"
#include "story/manager/click_observer.h"
#include "story/manager/commands/picture_commands.h"
#include "story/manager/commands/sound_commands.h"
#include "story/manager/debug_manager.h"
#include "story/manager/definitions.h"
#include "story/manager/resource_manager.h"

namespace adv::manager {
namespace {

using engine::platform::Screen;
using Transition = adv::common::Transition;

// Not owned. The manager's own teardown clears it only while it still points to that manager, so a
// newer instance is not lost.
ADVManager* g_instance = nullptr;
// Marks the sounds of the story, so that StopStorySounds() can end them and leave sounds with
// other tags alone.
const core::SoundTag kAdvTag = std::string("ADV");

// "a/b/c" gives "c"; a path without a slash comes back unchanged.
std::string LastSegment(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The values are given by position and must follow the field order of BGMState. A missing tag is
// stored as an empty string, which FromRecord() turns back into no tag.
BGMState ToRecord(const core::BGMController::BGMState& s) {
  return BGMState{s.FileName, s.IsPause, s.IsLoop, s.FadeInTime, s.StartPos, s.volumeRatio, s.Tag.value_or("")};
}

std::shared_ptr<core::BGMController::BGMState> FromRecord(const BGMState& s) {
  auto state = std::make_shared<core::BGMController::BGMState>();
  state->FileName = s.FileName;
  state->IsPause = s.IsPause;
  state->IsLoop = s.IsLoop;
  state->FadeInTime = s.FadeInTime;
  state->StartPos = s.StartPos;
  state->volumeRatio = s.volumeRatio;
  if (!s.Tag.empty()) state->Tag = s.Tag;
  return state;
}

// Music, the looping sound and the voices of a backlog entry, as the resume target restores them.
engine::Task<void> RestoreSounds(ADVManager* self, LogItemPtr item, std::weak_ptr<bool> alive) {
  // self is a plain pointer, so it may be used after a wait only when this still holds.
  auto live = [&alive] { return !alive.expired() && *alive.lock(); };
  if (core::SoundManager::Instance) {
    if (core::BGMController* bgm = core::SoundManager::GetBGM(0)) {
      auto state = FromRecord(item->BGMState);
      co_await bgm->LoadSoundState(std::move(state), kAdvTag);
      if (!live()) co_return;
    }
    if (core::SoundController* stream = core::SoundManager::GetStreamSE(0)) {
      core::SoundController::SoundState state;
      state.FileName = item->streamSEState.FileName;
      state.IsPause = item->streamSEState.IsPause;
      co_await stream->LoadSoundState(std::move(state));
      if (!live()) co_return;
    }
  }
  self->CurrentVoiceFileName = item->VoiceFileName;
  if (!self->CurrentVoiceFileName.empty() && core::SoundManager::Instance) {
    // PlayVoices() gets a copy because the manager's own list must stay filled: the next backlog
    // entry takes its voices from there.
    std::vector<std::string> voices = self->CurrentVoiceFileName;
    co_await core::SoundManager::PlayVoices(std::move(voices), kAdvTag);
  }
}

// A snapshot with the given scenario and nothing else, as a story start leaves it.
SaveDataPtr FreshSnapshot(const std::shared_ptr<Scenario>& scenario) {
  auto data = std::make_shared<SaveData>();
  data->Scenario = Scenario::GetClone(scenario ? *scenario : Scenario{});
  return data;
}

}  // namespace

StoryStatics& StoryStatics::Get() {
  static StoryStatics statics;
  return statics;
}
// Assigns over the one object instead of replacing it, so references obtained from Get() stay
// valid.
void StoryStatics::Reset() { Get() = StoryStatics(); }

ADVManager* ADVManager::Instance() { return g_instance; }

void ADVManager::ClearInstance() { g_instance = nullptr; }

// The cast is unchecked: whatever is stored in the shared field has to be a SaveData.
SaveDataPtr ADVManager::CurrentSaveData() {
  return std::static_pointer_cast<SaveData>(core::AdvStartFields::Get().CurrentSaveData);
}
void ADVManager::SetCurrentSaveData(SaveDataPtr data) { core::AdvStartFields::Get().CurrentSaveData = std::move(data); }

ADVManager::ADVManager()
    : TweenSigmoid(commands::TweenSigmoid),
      BlitMaterial(kavro::addressable::AddressablesUtil::BlitMaterial()),
      MultiplyMaterial(kavro::addressable::AddressablesUtil::MultiplyMaterial()),
      clearTexture(kavro::addressable::AddressablesUtil::ClearTexture()) {}

// Callbacks can outlive the manager. The flag stops those that test _alive, and disposing the last
// continuation makes a late call return before it touches the manager.
ADVManager::~ADVManager() {
  *_alive = false;
  if (_lastNextAction) _lastNextAction->_disposed = true;
  if (g_instance == this) g_instance = nullptr;
  if (_pauseHandler) engine::platform::Application::RemovePauseHandler(_pauseHandler);
}

// Resets the run state, fills the command table and installs the parser hooks, the error handler
// and the pause handler. The last two are taken down again in OnDestroy().
void ADVManager::Awake() {
  g_instance = this;
  StackFrames.clear();
  Log.clear();
  Skip = -1;
  SkipEnd = -1;
  const auto& standIns = commands::TestCommandClasses();
  auto replaced = [&](const commands::CommandClass& c) {
    for (const auto& s : standIns) {
      for (const auto& k : c.keywords) {
        if (std::find(s.keywords.begin(), s.keywords.end(), k) != s.keywords.end()) return true;
      }
    }
    return false;
  };
  for (const std::vector<commands::CommandClass>* table :
       {&commands::CommandClasses(), static_cast<const std::vector<commands::CommandClass>*>(&standIns)}) {
    for (const auto& c : *table) {
      if (table != &standIns && replaced(c)) continue;
      auto handler = c.make();
      handler->Manager = this;
      _methods.Register(c.keywords, std::move(handler));
    }
  }
  const engine::Color color = core::AdvStartFields::Get().BaseImageColor;
  if (presentation.scene) presentation.scene->SetBaseImageColor(color);
  if (presentation.systemOverlay) presentation.systemOverlay->SetColor(color);

  scriptParser.SetHooks({[this] { return IsLoadEnd(); }, [this] { IsHideDefaltCharacterName = false; }});
  _errorHandler = std::make_unique<ScopedScriptErrorHandler>([this](std::string_view message, std::string_view code) {
    core::Debug::LogWarning(std::string(message));
    engine::Forget(InvokeError(std::string(message), std::string(code)));
  });
  _pauseHandler = engine::platform::Application::AddPauseHandler([this](bool paused) { OnApplicationPause(paused); });
}

// The handler id is set to 0 after removal so that the destructor does not remove it a second
// time. Forgetting the canvas group makes a later CanvasGroup() call search again.
void ADVManager::OnDestroy() {
  _canvasGroup = nullptr;
  _canvasGroupLooked = false;
  if (g_instance == this) g_instance = nullptr;
  if (_lastNextAction) _lastNextAction->_disposed = true;
  if (_pauseHandler) engine::platform::Application::RemovePauseHandler(_pauseHandler);
  _pauseHandler = 0;
  _errorHandler.reset();
}

// ---------------------------------------------------------------------------------------------
// Start sequence

void ADVManager::Start() {
  ResourceManager::Initialize("", true);
  SaveManager::Initialize();
  if (auto* settings = core::UserSettingsManager::Instance) {
    core::SoundManager::SetBGMVolume(settings->BGMVolume());
    core::SoundManager::SetADVSEVolume(settings->SEVolume);
    core::SoundManager::SetStreamSEVolume(settings->SEVolume);
    core::SoundManager::SetVoiceVolume(settings->VoiceVolume());
  }
  if (presentation.systemOverlay) presentation.systemOverlay->ShowOpaque();
  if (presentation.film) presentation.film->SetTime(0);
  std::weak_ptr<bool> alive = _alive;
  auto starter = [this, alive] {
    // An exit during the first fade leaves nothing to start (the snapshot it made would be
    // restored as if it were a resume).
    if (!alive.expired() && *alive.lock() && !_exitRequested) Starter();
  };
  // Without an overlay the starter runs right here, before Active is set.
  if (presentation.systemOverlay) {
    presentation.systemOverlay->FadeIn(starter);
  } else {
    starter();
  }
  Active = true;
}

// A snapshot that is already present means a resume. Otherwise a fresh one is stored and the story
// begins, through Battle() when the host named a start script and with the manager's initial
// script when it did not.
void ADVManager::Starter() {
  auto& fields = core::AdvStartFields::Get();
  if (SaveDataPtr data = CurrentSaveData()) {
    engine::Forget(LoadState(data));
    return;
  }
  Callback fade = [this] {
    if (presentation.systemOverlay) presentation.systemOverlay->FadeIn(nullptr);
  };
  SetCurrentSaveData(FreshSnapshot(CurrentScenario));
  _startLabel = fields.StartLabel;
  if (fields.StartScript.empty()) {
    engine::Forget(Run(InitialScriptName, InitialScriptLine, "", 0, true, fade));
  } else {
    engine::Forget(Battle(fields.StartScript, fields.StartLabel, fade));
  }
}

// ---------------------------------------------------------------------------------------------
// Run loop

ADVManager::Callback ADVManager::Next() {
  // Only the newest continuation is valid. Making one disposes its predecessor, so a handler that
  // finishes late cannot advance the story a second time.
  if (_lastNextAction) _lastNextAction->_disposed = true;
  auto action = std::make_shared<DisposableAction>();
  _lastNextAction = action;
  // Works once and only raises a flag; the step itself is taken by Update() or by the running
  // loop. A handler that continues immediately therefore does not nest a call for every command.
  return [this, action] {
    if (action->_disposed) return;
    action->_disposed = true;
    CallNextTrigger = true;
  };
}

// While a step is suspended the request is left standing, not dropped, and a later Update() takes
// it.
void ADVManager::Update() {
  if (!CallNextTrigger || _stepping) return;
  CallNextTrigger = false;
  engine::Forget(NextImpl());
}

// Runs commands until one of them does not continue at once, then returns; the handler's later
// continuation makes Update() start the next round. A "return" command is treated like the end of
// the script.
engine::Task<void> ADVManager::NextImpl() {
  _stepping = true;
  base::Cleanup reset([this] { _stepping = false; });
  std::weak_ptr<bool> alive = _alive;
  while (true) {
    if (DebugMode && debugManager && LastCommand && _methods.Find(LastCommand->action)) {
      debugManager->UpdateDebug(*LastCommand);
    }
    LastCommand = scriptParser.Next();
    if (LastCommand && LastCommand->action != "return") {
      if (DebugMode) debugLog = DebugManager::PrependLog(debugLog, LastCommand->code);
      const int pc = scriptParser.ProgramCounter;
      // Tested before the command is called, so the first command at or past SkipEnd already runs
      // at normal speed.
      if (SkipEnd != -1 && pc >= SkipEnd) {
        Skip = -1;
        SkipEnd = -1;
      }
      if (pc >= LoadEnd) LoadEnd = -1;
      // Waits for both the skip and the load to be over. The action is moved out before the call,
      // so it runs once and may itself set a new one without losing it.
      if (afterSkipAction && Skip != 0 && IsLoadEnd()) {
        Callback action = std::move(afterSkipAction);
        afterSkipAction = nullptr;
        action();
      }
      CallMethod(LastCommand, Skip);
      // The command may have destroyed the manager, so no member may be read before this test.
      if (alive.expired() || !*alive.lock()) co_return;
      if (CallNextTrigger) {
        CallNextTrigger = false;
        continue;
      }
      co_return;
    }
    // The "global" script has ended. Its pending action, set up in Run(), starts the story script
    // itself, so the caller lookup and StoryEnd() below must not be reached.
    if (loadingConfig) {
      if (!StackFrames.empty()) StackFrames.pop_back();
      Callback action = std::move(afterSkipAction);
      afterSkipAction = nullptr;
      // The story script is started from here; the step that follows is its own.
      _stepping = false;
      if (action) action();
      co_return;
    }
    // A called script has ended: its caller is loaded again and goes on from the counter that
    // SaveCurrentFrame() stored.
    if (!StackFrames.empty()) {
      StackFrame frame = StackFrames.back();
      StackFrames.pop_back();
      auto text = co_await ResourceManager::LoadText(frame.Name, true);
      if (alive.expired() || !*alive.lock()) co_return;
      if (text) {
        scriptParser.Load(text->Text(), frame.Name, frame.ProgramCounter);
        // Read marks and reports go under the caller again.
        ScriptName = frame.Name;
        kavro::addressable::AddressablesUtil::ReleaseAsset(text);
      }
      continue;
    }
    // Cleared before the wait in StoryEnd(), since Update() takes no step while it is set.
    _stepping = false;
    co_await StoryEnd();
    co_return;
  }
}

void ADVManager::CallMethod(const CommandPtr& command, int skip) {
  if (commands::ICommand* handler = _methods.Find(command->action)) {
    // Voice files are gathered for the message that follows them. Any other known command drops
    // them, or they would end up in the backlog entry of a later message.
    if (command->action != "message" && command->action != "voice") CurrentVoiceFileName.clear();
    // Next() is called here for every known command, which also disposes whatever continuation the
    // previous handler still holds.
    handler->Call(command, Next(), skip);
    if (DebugMode && debugManager) debugManager->UpdateDebug(*command);
    return;
  }
  engine::Forget(UnknownCommand(command));
}

// Reports the command and then continues with the one after it, so an unknown keyword does not
// stop the story.
engine::Task<void> ADVManager::UnknownCommand(CommandPtr command) {
  const std::string message = command->action + "は定義されていないコマンドです！！！！";
  core::Debug::LogWarning(message);
  std::weak_ptr<bool> alive = _alive;
  co_await InvokeError(message, command->code);
  if (alive.expired() || !*alive.lock()) co_return;
  Next()();
}

// Removes the resume data of the finished story, lets the host's read callback complete and then
// leaves through Exit().
engine::Task<void> ADVManager::StoryEnd() {
  std::string name;
  if (!Log.empty()) {
    const LogItemPtr& last = Log.back();
    // The first frame other than "global" is the outermost script: with frames global and main and
    // a last entry from sub, the name is main. With no such frame the entry's own script is used.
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
  // Moved out and cleared before the call, so the callback cannot run twice.
  auto onRead = std::move(fields.OnReadNoSkip);
  fields.OnReadNoSkip = nullptr;
  std::weak_ptr<bool> alive = _alive;
  if (onRead) {
    engine::Task<void> done = onRead();
    if (done.IsValid()) co_await done;
  }
  if (alive.expired() || !*alive.lock()) co_return;
  Exit("", nullptr);
}

// Starts the script at path, running "global" before it when that exists and withConfig is set. A
// pc of 0 means from the top or from label; otherwise pc is the line to resume at and start the
// line to rebuild from.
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
    Callback then = [this, path, pc, label, start, next] {
      // The "global" run left LoadEnd at INT_MAX; without this reset a story started from the top
      // would still count as loading.
      LoadEnd = -1;
      loadingConfig = false;
      engine::Forget(RunImpl(path, pc, label, start, next));
    };
    // No counter is expected to reach INT_MAX, so the action is held back until "global" has run
    // out and NextImpl() calls it.
    co_await RunImpl("global", INT_MAX, "", 0, std::move(then));
  } else {
    co_await RunImpl(std::move(path), pc, std::move(label), start, std::move(next));
  }
}

engine::Task<void> ADVManager::RunImpl(std::string path, int pc, std::string label, int start, Callback next) {
  std::weak_ptr<bool> alive = _alive;
  co_await Load(path, label);
  if (alive.expired() || !*alive.lock()) co_return;
  if (auto* message = CurrentMessageController()) message->ResetText();
  // Nothing needs rebuilding here, so next runs at once and the first step is requested without a
  // skip.
  if (pc == 0) {
    if (next) next();
    Next()();
    co_return;
  }
  // A start of 0 means that no scene line was recorded, and the parser then searches for a "scene"
  // line from pc.
  if (start != 0) {
    scriptParser.BackToScript(start);
  } else {
    scriptParser.BackToScript("scene", pc);
  }
  // Commands up to the message before pc are replayed at Skip 0 to rebuild the state. next waits
  // until pc itself is reached.
  SkipTo(scriptParser.GetPreviousMessageAfterward(pc), pc, std::move(next));
}

engine::Task<void> ADVManager::Load(std::string path, std::string label) {
  const std::string fileName = LastSegment(path);
  EnglishNameDictionary.clear();
  std::weak_ptr<bool> alive = _alive;
  auto text = co_await ResourceManager::LoadText(path, true);
  if (alive.expired() || !*alive.lock()) co_return;
  // On failure the parser, ScriptName and the stack keep their former contents.
  if (!text) {
    core::Debug::LogError("スクリプトがロードできませんでした: " + path);
    co_return;
  }
  // Has to come before the parser loads the new text, which replaces the path and counter that the
  // frame records.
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
      if (alive.expired() || !*alive.lock()) co_return;
      // A texture 960 wide gives a scale of 2. The width test keeps the division away from zero.
      if (texture && texture->width() > 0) AssetScale = 1920.0f / static_cast<float>(texture->width());
    } else {
      AssetScale = 1920.0f / static_cast<float>(ScriptParser::kDefaultSceneTextureWidth);
    }
  }
  // Battle() and FadeOut() can leave the layer hidden and without input, so every loaded script
  // turns it on again.
  if (auto* group = CanvasGroup()) {
    group->alpha = 1;
    group->interactable = true;
    group->blocksRaycasts = true;
  }
}

// An empty path means that there is no script to return to. Battle() clears the path to get
// exactly this.
void ADVManager::SaveCurrentFrame() {
  if (scriptParser.CurrentScriptPath.empty()) return;
  StackFrames.push_back({scriptParser.CurrentScriptPath, scriptParser.ProgramCounter});
}

// Background music is not stopped here and plays on across scripts.
void ADVManager::StopStorySounds() {
  if (!core::SoundManager::Instance) return;
  core::SoundManager::StopStreamSEs(kAdvTag);
  core::SoundManager::StopADVSEs(kAdvTag);
  core::SoundManager::StopVoices(kAdvTag);
}

// ---------------------------------------------------------------------------------------------
// Run modes

bool ADVManager::IsLoadEnd() const { return LoadEnd == -1 || scriptParser.ProgramCounter >= LoadEnd; }

// With the counter at 10, programCounter 30 and load end 34, commands below 30 run at Skip 0,
// those from 30 at normal speed, and next runs just before the first command at or past 34.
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
  // Skipping and auto mode exclude each other; SetAutoMode() does the same in the other direction.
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
  // Only a skip chosen by the user, above 0, is ended. The 0 of a running load must stay until
  // SkipEnd is reached.
  if (Skip > 0) Skip = -1;
  AutoMode = isAutoMode;
  Screen::SetSleepTimeout(isAutoMode ? Screen::kNeverSleep : Screen::kSystemSetting);
  if (isAutoMode) {
    if (auto* message = CurrentMessageController()) message->SetFinish();
    if (clickObserver) clickObserver->OnClick(true, false);
  }
}

// ---------------------------------------------------------------------------------------------
// Restore

LogItemPtr ADVManager::MakeCurrentLogItemAndAddLogList(std::string name, std::string message,
                                                       std::string choiceSelect, std::string choiceAnswer) {
  // Text continued over several commands is recorded at the line where it began. The value is used
  // once and then cleared, so the next entry takes the program counter again.
  const int line = continueTextStartLine.value_or(scriptParser.ProgramCounter);
  continueTextStartLine.reset();
  auto item = std::make_shared<LogItem>();
  while (!name.empty() && name.back() == '-') name.pop_back();
  // Trailing "-" characters are already gone: "A--" is stored as "A", and both count as the same
  // speaker when the log is trimmed below.
  item->CharaName = std::move(name);
  item->Text = std::move(message);
  item->ScriptFileName = scriptParser.CurrentScriptPath;
  item->LineNumber = line;
  // LoadLogItem() passes this line as the start of the replay that rebuilds the scene.
  item->StartLineNumber = PrevSceneLineNumber;
  item->VoiceFileName = GetCurrentVoiceFile();
  item->StackFrames = StackFrames;
  if (core::SoundManager::Instance) {
    if (auto* bgm = core::SoundManager::GetBGM(0)) item->BGMState = ToRecord(bgm->GetBGMState());
    if (auto* stream = core::SoundManager::GetStreamSE(0)) {
      auto state = stream->GetSoundState();
      item->streamSEState = SoundState{state.FileName, state.IsPause};
    }
  }
  item->Choices = Choices;
  item->MessageMode = MessageMode;
  item->ChoiceSelect = std::move(choiceSelect);
  item->ChoiceAnswer = std::move(choiceAnswer);
  Log.push_back(item);
  if (presentation.backlog) presentation.backlog->SetItemHeight(static_cast<int>(Log.size()) - 1);
  // A limit of -1 keeps everything. Otherwise the oldest speaker's whole run of entries goes at
  // once: with a limit of 3, the speakers A, A, B, C become B, C. Entries without a name go one at
  // a time.
  if (MaxLogItemCount != -1) {
    while (static_cast<int>(Log.size()) > MaxLogItemCount && !Log.empty()) {
      while (!Log[0]->CharaName.empty() && Log.size() > 1 && Log[1]->CharaName == Log[0]->CharaName) {
        Log.erase(Log.begin() + 1);
      }
      Log.erase(Log.begin());
    }
  }
  PlanToPlayVoiceList.clear();
  return item;
}

// Hands the list over and leaves it empty. The clear() is needed because a moved-from vector has
// no guaranteed contents.
std::vector<std::string> ADVManager::GetCurrentVoiceFile() {
  std::vector<std::string> voices = std::move(CurrentVoiceFileName);
  CurrentVoiceFileName.clear();
  return voices;
}

// Counts in units of 100 nanoseconds, ten to a microsecond, so one second adds 10,000,000. A
// localNow function, when set, replaces the system clock entirely.
int64_t ADVManager::Now() const {
  if (localNow) return localNow();
  using namespace std::chrono;
  constexpr int64_t kUnixEpochTicks = 621355968000000000;
  return kUnixEpochTicks + duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() * 10;
}

void ADVManager::MakeCurrentSaveData(int64_t dateTime, Callback next, bool isTakeScreenShot) {
  auto data = std::make_shared<SaveData>();
  data->Scenario = Scenario::GetClone(CurrentScenario ? *CurrentScenario : Scenario{});
  // The local banks are cloned so that later commands do not change the snapshot. The log is
  // copied as a list whose entries stay shared with the running story.
  data->lflg = globals.lflg.Clone();
  data->lwrk = globals.lwrk.Clone();
  data->Log = Log;
  data->SaveDateTime = dateTime;
  data->StartLabel = _startLabel;
  // Stored before the capture, so the snapshot is current at once while its picture arrives later.
  // Without a screenshot next runs before this method returns.
  SetCurrentSaveData(data);
  if (!isTakeScreenShot) {
    if (next) next();
    return;
  }
  TakeScreenShot([this, data, next] {
    if (presentation.scene) data->ScreenShot = presentation.scene->CapturedImage();
    if (next) next();
  });
}

void ADVManager::TakeScreenShot(Callback afterTakeAction) {
  auto capture = [this, afterTakeAction] {
    if (presentation.scene) {
      presentation.scene->Capture(afterTakeAction ? afterTakeAction : Callback([] {}));
    } else if (afterTakeAction) {
      afterTakeAction();
    }
  };
  // The window is hidden first so that it does not appear in the picture. It is not shown again
  // here.
  if (presentation.window) {
    presentation.window->Hide(capture, true, 0.2f);
  } else {
    capture();
  }
}

SaveDataPtr ADVManager::SaveState(SaveDataPtr saveData, int slotNum) {
  SaveManager::SaveDatas()[slotNum] = saveData;
  SaveManager::SaveFile(SaveManager::SaveDatas(), slotNum);
  return saveData;
}

// Restores the local flags and the log from a snapshot, then lets LoadLogItem() replay the script
// up to the last entry.
engine::Task<void> ADVManager::LoadState(SaveDataPtr saveData) {
  if (clickObserver) clickObserver->Clear();
  if (presentation.systemOverlay) presentation.systemOverlay->ShowOpaque();
  if (presentation.film) presentation.film->SetTime(0);
  IsHideDefaltCharacterName = false;
  std::weak_ptr<bool> alive = _alive;
  if (presentation.background) co_await presentation.background->Init();
  if (alive.expired() || !*alive.lock()) co_return;
  // Cloned so that the resumed story does not write into the snapshot it came from.
  globals.lflg = saveData->lflg.Clone();
  globals.lwrk = saveData->lwrk.Clone();
  // The last entry is left out because its message runs again on resume and adds itself: of five
  // entries four are restored. The empty case is split off because end() - 1 would be invalid
  // there.
  Log.assign(saveData->Log.begin(), saveData->Log.empty() ? saveData->Log.end() : saveData->Log.end() - 1);
  // Walks a copy, so a callback may add to or remove from OnLoad.
  for (const auto& callback : std::vector<Callback>(OnLoad)) {
    if (callback) callback();
  }
  LogItemPtr last = saveData->GetLogItem();
  if (!last) {
    // Never written to a file; a snapshot built in memory may still lack one.
    core::Debug::LogWarning("Story snapshot without a resume point");
    Exit("", nullptr);
    co_return;
  }
  co_await LoadLogItem(last, [this] {
    if (presentation.choices) {
      presentation.choices->SetActive(false);
      presentation.choices->DestroyChildren();
    }
    if (presentation.window) presentation.window->ShowTexts();
    if (presentation.systemOverlay) presentation.systemOverlay->FadeIn(nullptr);
  });
}

engine::Task<void> ADVManager::LoadLogItem(LogItemPtr logItem, Callback next) {
  // Turns the callback of SetMessageMode() into something to wait for. It also works when the
  // callback runs before the wait begins, as it does when the mode is unchanged.
  auto promise = std::make_shared<engine::TaskCompletionSource<void>>();
  SetMessageMode(logItem->MessageMode, [promise] { promise->TrySetResult(); });
  std::weak_ptr<bool> alive = _alive;
  co_await promise->GetTask();
  if (alive.expired() || !*alive.lock()) co_return;
  Choices = logItem->Choices;
  ChoicesCount = 0;
  // Runs when the replay has reached the saved line, not now.
  Callback target = [this, logItem, next, alive] {
    if (presentation.choices) {
      presentation.choices->SetActive(false);
      presentation.choices->DestroyChildren();
    }
    if (presentation.window) presentation.window->ShowTexts();
    if (presentation.scene) presentation.scene->InitializeMenu();
    // Replaces the frames that were pushed while "global" and the script were loaded for the
    // replay.
    StackFrames = logItem->StackFrames;
    if (next) next();
    // Comes after the replay because Run() stops the story's sounds at its beginning.
    engine::Forget(RestoreSounds(this, logItem, alive));
  };
  co_await Run(logItem->ScriptFileName, logItem->LineNumber, "", logItem->StartLineNumber, true, std::move(target));
}

void ADVManager::ChoiseSelect(int chooseNum) {
  if (presentation.choices) presentation.choices->SetActive(false);
  if (presentation.window) presentation.window->ShowTexts();
  if (presentation.choices) presentation.choices->DestroyChildren();
  // The choice is placed in lwrk[0] before the next step is requested, so the following commands
  // can read it.
  globals.lwrk.Set(0, chooseNum);
  Next()();
}

// Skip is 0 while a load replays commands. The state is only half rebuilt then and would make a
// wrong resume point.
void ADVManager::OnApplicationPause(bool paused) {
  // A gallery replay must not overwrite the story's real resume point.
  if (!paused || Skip == 0 || StoryStatics::Get().SceneReplayMode) return;
  // No screenshot is asked for, so the snapshot is complete when the next line hands it to
  // SaveManager.
  MakeCurrentSaveData(Now(), nullptr, false);
  SaveManager::SaveInstantSaveData(CurrentSaveData());
}

// ---------------------------------------------------------------------------------------------
// Host

engine::Task<void> ADVManager::Battle(std::string scriptName, std::string label, Callback next) {
  if (presentation.scene) presentation.scene->SetTapStopperActive(true);
  if (!next) next = [this] { FadeIn(nullptr, 0); };
  Log.clear();
  // A fresh start: no return point into the part that handed over, which would play again.
  StackFrames.clear();
  scriptParser.CurrentScriptPath.clear();
  _startLabel = label;
  std::weak_ptr<bool> alive = _alive;
  // Decides between playing the script and handing control to the host when the script or its
  // label does not exist.
  const bool exists = co_await ExistScriptLabel(scriptName, label);
  if (alive.expired() || !*alive.lock()) co_return;
  if (exists) {
    co_await Run(scriptName, 0, label, 0, true, next);
    if (alive.expired() || !*alive.lock()) co_return;
  } else {
    // There is no story to show: the layer turns invisible and lets input through, and the host is
    // called with an empty command.
    if (auto* group = CanvasGroup()) {
      group->alpha = 0;
      group->interactable = false;
      group->blocksRaycasts = false;
    }
    if (auto& external = core::AdvStartFields::Get().OnExternalCommand) external(ScriptCommand(), nullptr);
    if (presentation.scene) presentation.scene->SetTapStopperActive(false);
  }
  if (presentation.scene) presentation.scene->InitializeMenu();
}

// The text is loaded just to search it and is released before returning. An empty label stands for
// the start of the script and is always found in a loaded text.
engine::Task<bool> ADVManager::ExistScriptLabel(std::string scriptName, std::string label) {
  if (!ResourceManager::ResolveLocation(scriptName)) co_return false;
  auto text = co_await ResourceManager::LoadText(scriptName, true);
  if (!text) co_return false;
  const bool found = label.empty() || ScriptParser::GetLabelIndex(text->Text(), label) >= 0;
  kavro::addressable::AddressablesUtil::ReleaseAsset(text);
  co_return found;
}

// Leaves the story in a chain of callbacks: fade out, hide the window if it is showing, erase the
// background, then the final part in after. Every stage that has nothing to act on passes straight
// to the next one.
void ADVManager::Exit(std::string nextSceneName, Callback next) {
  // Set first, because the first fade may still be running and its starter must then do nothing.
  _exitRequested = true;
  if (presentation.scene) presentation.scene->SetTapStopperActive(false);
  StopStorySounds();
  StoryStatics::Get().lastLine = scriptParser.ProgramCounter;
  if (Skip > 0) Skip = -1;
  AutoMode = false;
  Screen::SetSleepTimeout(Screen::kSystemSetting);
  std::weak_ptr<bool> alive = _alive;
  Callback after = [this, nextSceneName, next, alive] {
    if (alive.expired() || !*alive.lock()) return;
    if (!nextSceneName.empty()) engine::SceneManager::LoadSceneAsync(nextSceneName);
    SetCurrentSaveData(nullptr);
    if (next) next();
    auto& fields = core::AdvStartFields::Get();
    // A host that set OnExit takes over from here, and the scene is not unloaded by this method.
    // The callback is cleared before it runs, so it serves one exit only.
    if (fields.OnExit) {
      auto exit = std::move(fields.OnExit);
      fields.OnExit = nullptr;
      engine::Forget(exit());
      return;
    }
    if (g_instance == this) g_instance = nullptr;
    engine::Forget(UnloadADVScene());
  };
  Callback erase = [this, after] {
    if (presentation.background) {
      presentation.background->Erase("", 0, after, true, 0, 50, 0, nullptr);
    } else {
      after();
    }
  };
  FadeOut([this, erase, alive] {
    if (alive.expired() || !*alive.lock()) return;
    if (presentation.window && presentation.window->isActive()) {
      presentation.window->Hide(erase, false, 0.2f);
    } else {
      erase();
    }
  }, 0.5f);
}

void ADVManager::FadeOut(Callback next, float time) {
  engine::ui::CanvasGroup* group = CanvasGroup();
  // With nothing to fade, next still has to run or Exit() would never finish.
  if (!group) {
    if (next) next();
    return;
  }
  group->alpha = 1;
  std::weak_ptr<bool> alive = _alive;
  auto live = [alive] { return !alive.expired() && *alive.lock(); };
  // Sets the exact end values and looks the group up again, since OnDestroy() may have dropped it
  // during the tween.
  auto finish = [this, next, live] {
    if (!live()) return;
    if (auto* g = CanvasGroup()) {
      g->alpha = 0;
      g->interactable = false;
      g->blocksRaycasts = false;
    }
    if (next) next();
  };
  Transition::Tween(this, time, Transition::EaseType::SIGMOID)
      .Subscribe(
          [this, live](const float& t) {
            if (!live()) return;
            if (auto* g = CanvasGroup()) g->alpha = 1 - t;
          },
          nullptr, finish);
}

void ADVManager::FadeIn(Callback next, float time) {
  engine::ui::CanvasGroup* group = CanvasGroup();
  std::weak_ptr<bool> alive = _alive;
  auto live = [alive] { return !alive.expired() && *alive.lock(); };
  auto finish = [this, next, live] {
    if (!live()) return;
    if (auto* g = CanvasGroup()) {
      g->alpha = 1;
      g->interactable = true;
      g->blocksRaycasts = true;
    }
    if (next) next();
  };
  // Without a group, or for a time below 0.001, the end state is set and next runs before this
  // method returns.
  if (!group || time < 0.001f) {
    finish();
    return;
  }
  group->alpha = 0;
  Transition::Tween(this, time, Transition::EaseType::SIGMOID)
      .Subscribe(
          [this, live](const float& t) {
            if (!live()) return;
            if (auto* g = CanvasGroup()) g->alpha = t;
          },
          nullptr, finish);
}

// An exception during unloading is treated like a failed unload and logged. A scene that is not
// loaded is no error.
engine::Task<void> ADVManager::UnloadADVScene() {
  constexpr std::string_view kScene = "ADVScene";
  if (!engine::SceneManager::IsSceneLoaded(kScene)) co_return;
  bool done = false;
  try {
    done = co_await engine::SceneManager::UnloadSceneTask(kScene);
  } catch (...) {
    done = false;
  }
  if (!done) core::Debug::LogError("ADVシーンのアンロードに失敗しました");
}

// Outside debug runs, or with no OnError set, this completes without waiting, so UnknownCommand()
// goes on immediately.
engine::Task<void> ADVManager::InvokeError(std::string message, std::string errorText) {
  if (IsDebug && OnError) co_await OnError(std::move(message), std::move(errorText));
}

engine::Task<void> ADVManager::ShowDialog(std::string message, Callback yes, Callback no, std::string yesTitle,
                                          std::string noTitle, bool isMuteCloseSE) {
  // DialogFunc always receives a callable no. Without a DialogFunc neither callback runs.
  if (!no) no = [] {};
  if (DialogFunc) co_await DialogFunc(std::move(message), std::move(yesTitle), std::move(noTitle), std::move(yes),
                                      std::move(no), isMuteCloseSE);
}

ADVManager::Callback ADVManager::MaskHoleTap() {
  // Taken at each tap, not at show time: that would cancel the showing command's own
  // continuation.
  std::weak_ptr<bool> alive = _alive;
  return [this, alive] {
    if (!alive.expired()) Next()();
  };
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
  // ShowBacklog() clears Active, so the window stays hidden while the backlog is open.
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

// Changes the mode and calls onNext when the new window is ready, which may be before this method
// returns. Nothing is hidden or shown unless the present message window is active.
void ADVManager::SetMessageMode(int mode, Callback onNext) {
  if (mode == MessageMode) {
    if (onNext) onNext();
    return;
  }
  IMessageController* message = CurrentMessageController();
  if (message && message->IsActive()) {
    // The old controllers must be hidden before MessageMode changes, because both lookups choose
    // by that value; after the assignment they return the new pair.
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
  MessageMode = mode;
  if (onNext) onNext();
}

engine::ui::CanvasGroup* ADVManager::CanvasGroup() {
  // The search is done once and a null result is remembered too. Before a node exists nothing is
  // recorded, so a later call tries again.
  if (!_canvasGroupLooked && GetNode()) {
    _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    _canvasGroupLooked = true;
  }
  return _canvasGroup;
}

IMessageController* ADVManager::CurrentMessageController() const {
  return presentation.window ? presentation.window->messageController(MessageMode) : nullptr;
}

INameController* ADVManager::CurrentNameController() const {
  return presentation.window ? presentation.window->nameController(MessageMode) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Debug mode

void ADVManager::ToggleDebugMode() { SetDebugMode(!DebugMode); }

void ADVManager::SetDebugMode(std::optional<bool> debugMode) {
  // Without a value the mode stays as it is, but the button and the layout are applied again.
  DebugMode = debugMode.value_or(DebugMode);
  DebugToggleButtonAlpha = DebugMode ? 1.0f : 0.0f;
  if (debugManager) debugManager->ApplyLayout(this, DebugMode);
}

}  // namespace adv::manager

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Game, "StoryStatics", [] { ::adv::manager::StoryStatics::Reset(); });
}  // namespace
