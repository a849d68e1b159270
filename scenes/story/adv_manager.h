// The story manager: runs one story command by command. It loads scripts by name, hands each
// parsed line to the handler registered for its keyword with a one-shot continuation, keeps the
// return points of called scripts, the run modes (normal, silent, speed skip, auto), the
// backlog and snapshots for resuming, and the host interface (start, exit, fades, dialogs).
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/media/material.h"
#include "engine/task/task.h"
#include "framework/observable.h"
#include "scenes/story/command.h"
#include "scenes/story/story_presentation.h"
#include "story/save_records.h"
#include "story/script_diagnostics.h"
#include "story/script_parser.h"
#include "story/sparse_array.h"

namespace engine::ui {
class CanvasGroup;
}

namespace adv::manager {

class ClickObserver;
class DebugManager;

struct Globals {
  SparseArray<int32_t> lflg;
  SparseArray<int32_t> lwrk;
};

// Statics of the story host that are not part of the navigator's start fields.
struct StoryStatics {
  // The parser's program counter at the last exit; 0 while a story runs.
  int lastLine = 0;
  // A scene replay from the gallery: no instant save is armed.
  bool SceneReplayMode = false;
  // The favourite voice entry the voice list plays.
  LogItemPtr FavoriteVoiceLogItem;
  static StoryStatics& Get();
  static void Reset();
};

class ADVManager : public engine::Component {
 public:
  using Callback = std::function<void()>;
  using CommandPtr = ScriptParser::CommandPtr;

  ADVManager();
  ~ADVManager() override;

  // --- statics of the host (the navigator's start fields hold the rest) ---
  static ADVManager* Instance();
  // Forgets the running engine (the host leaves the story scene).
  static void ClearInstance();
  static SaveDataPtr CurrentSaveData();
  static void SetCurrentSaveData(SaveDataPtr data);

  // --- scene configuration ---
  StoryPresentation presentation;
  ClickObserver* clickObserver = nullptr;
  DebugManager* debugManager = nullptr;
  std::string InitialScriptName;
  int InitialScriptLine = 0;
  bool IsDebug = false;
  std::string DefaultCharacterName;
  bool IsHideDefaltCharacterName = false;
  // A clock for snapshots (ticks of the local time); the system clock when empty.
  std::function<int64_t()> localNow;
  // The local time now, in ticks (through `localNow` when set).
  int64_t Now() const;

  // --- run loop ---
  ScriptParser scriptParser;
  std::string ScriptName;
  CommandPtr LastCommand;
  std::vector<StackFrame> StackFrames;  // back is the top
  bool CallNextTrigger = false;
  Globals globals;
  std::shared_ptr<Scenario> CurrentScenario = std::make_shared<Scenario>();
  std::vector<LogItemPtr> Log;
  std::string _startLabel;
  std::vector<Callback> OnLoad;
  std::map<std::string, std::string> EnglishNameDictionary;
  // Told about each message by the message command, in order.
  std::vector<commands::IMessageReceiver*> MessageReceivers;
  // The route movement under construction.
  std::vector<adv::common::Transition::Control> routesCache;
  std::vector<float> controlDurationsCache;
  // The story's materials; the film's filters write to every one.
  std::vector<std::shared_ptr<engine::media::Material>> ADVMaterials;
  // The story's ease curve; the layer drawing materials (a plain copy and a multiplication) and
  // the transparent picture a composition starts from.
  EaseFunction TweenSigmoid;
  std::shared_ptr<engine::media::Material> BlitMaterial;
  std::shared_ptr<engine::media::Material> MultiplyMaterial;
  engine::media::TexturePtr clearTexture;

  // --- restore bookkeeping ---
  int PrevSceneLineNumber = 0;
  std::vector<int32_t> Choices;
  int ChoicesCount = 0;
  std::vector<std::string> CurrentVoiceFileName;
  std::vector<std::string> PlanToPlayVoiceList;
  std::optional<int> continueTextStartLine;
  int MaxLogItemCount = -1;

  // --- run modes ---
  int Skip = -1;
  bool ForceSkip = false;
  int SkipEnd = -1;
  int LoadEnd = -1;
  Callback afterSkipAction;
  bool loadingConfig = false;
  bool AutoMode = false;
  // Pending waits for voices; a tap disposes them all.
  std::vector<core::Disposable> VoiceWaitEvent;

  // --- tunables ---
  float AutoClickWait = -1;
  float WaitTimeAffterVoice = 0.2f;
  float TextCharWaitTime = 0.07f;
  std::vector<float> TextWaitTimeList{1.5f, 1.2f, 0.9f, 0.6f, 0.3f};
  std::vector<float> SetTextSpeed{0.06f, 0.04f, 0.035f, 0.02f, 0.01f};
  float VoiceLinkRatio = 0.7f;
  std::vector<float> BGMVolumes{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
  std::vector<float> VoiceVolumes{0, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
  int MessageMode = 1;
  float AssetScale = 1.0f;

  // --- host ---
  bool Active = false;
  bool IsHideWindowByUser = false;
  std::function<engine::Task<void>(std::string message, std::string errorText)> OnError;
  std::function<engine::Task<void>(std::string message, std::string yesTitle, std::string noTitle, Callback yes,
                                   Callback no, bool isMuteCloseSE)>
      DialogFunc;

  // --- debug ---
  bool DebugMode = false;
  float DebugToggleButtonAlpha = 0;
  std::string debugLog;

  // --- component lifecycle ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- run loop ---
  // Disposes the live continuation and hands out a fresh one.
  Callback Next();
  engine::Task<void> Run(std::string path, int pc, std::string label, int start, bool withConfig, Callback next);
  engine::Task<void> RunImpl(std::string path, int pc, std::string label, int start, Callback next);
  engine::Task<void> Load(std::string path, std::string label);
  const CommandRegistry& Methods() const { return _methods; }

  // --- run modes ---
  bool IsLoadEnd() const;
  void SkipTo(int programCounter, int loadEndProgramCounter, Callback next);
  void SetSkipMode(int skipSpeed, bool forceSkip);
  void SetAutoMode(bool isAutoMode);

  // --- restore ---
  LogItemPtr MakeCurrentLogItemAndAddLogList(std::string name, std::string message, std::string choiceSelect,
                                             std::string choiceAnswer);
  std::vector<std::string> GetCurrentVoiceFile();
  void MakeCurrentSaveData(int64_t dateTime, Callback next, bool isTakeScreenShot);
  void TakeScreenShot(Callback afterTakeAction);
  SaveDataPtr SaveState(SaveDataPtr saveData, int slotNum);
  engine::Task<void> LoadState(SaveDataPtr saveData);
  engine::Task<void> LoadLogItem(LogItemPtr logItem, Callback next);
  void ChoiseSelect(int chooseNum);
  // The app went to the background (true) or came back.
  void OnApplicationPause(bool paused);

  // --- host ---
  engine::Task<void> Battle(std::string scriptName, std::string label, Callback next);
  engine::Task<bool> ExistScriptLabel(std::string scriptName, std::string label);
  void Exit(std::string nextSceneName, Callback next);
  void FadeOut(Callback next, float time);
  void FadeIn(Callback next, float time);
  static engine::Task<void> UnloadADVScene();
  engine::Task<void> InvokeError(std::string message, std::string errorText);
  engine::Task<void> ShowDialog(std::string message, Callback yes, Callback no, std::string yesTitle,
                                std::string noTitle, bool isMuteCloseSE);
  engine::Task<void> TutorialMaskShow(std::string image, bool hide);
  engine::Task<void> TutorialMaskShow(int x, int y, int width, int height, bool hide);
  void TutorialMaskHide();
  void HideWindowByUser(Callback next);
  void ShowWindowByUser();
  void ShowBacklog(Callback next);
  void SetMessageMode(int mode, Callback onNext);
  // The story layer's opacity group, looked up once on the manager's node.
  engine::ui::CanvasGroup* CanvasGroup();
  IMessageController* CurrentMessageController() const;
  INameController* CurrentNameController() const;

  // --- debug ---
  void ToggleDebugMode();
  void SetDebugMode(std::optional<bool> debugMode = std::nullopt);
  void RemoveTriggerForDebug() { CallNextTrigger = false; }

 private:
  struct DisposableAction {
    bool _disposed = false;
  };

  engine::Task<void> NextImpl();
  // What the tutorial overlay calls on a tap in its hole: a fresh continuation, taken then.
  Callback MaskHoleTap();
  void CallMethod(const CommandPtr& command, int skip);
  engine::Task<void> UnknownCommand(CommandPtr command);
  engine::Task<void> StoryEnd();
  void SaveCurrentFrame();
  void StopStorySounds();
  void Starter();


  CommandRegistry _methods;
  std::shared_ptr<DisposableAction> _lastNextAction;
  engine::ui::CanvasGroup* _canvasGroup = nullptr;
  bool _canvasGroupLooked = false;
  bool _stepping = false;
  uint64_t _pauseHandler = 0;
  std::unique_ptr<ScopedScriptErrorHandler> _errorHandler;
  // Set by an exit: a start still waiting for the first fade no longer runs.
  bool _exitRequested = false;
};

}  // namespace adv::manager
