// The screen navigator: boots into the shell scene and the first screen, then replaces,
// pushes, pops and reloads screens and lays the story scene over them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/task/task.h"
#include "framework/game_behaviour.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "story/script_command.h"

namespace core {

// The input lock for a scope: a step takes it before its first wait. Locked on construction;
// at the end of the scope the state from before comes back, but only while the lock is still
// set, so that whatever released it meanwhile (an error dialog, a question to the player)
// leaves input free. No exit path leaves input locked by this guard.
class ActionLock {
 public:
  ActionLock();
  ~ActionLock();
  ActionLock(const ActionLock&) = delete;
  ActionLock& operator=(const ActionLock&) = delete;

  // Ends the guard now, as the end of the scope would.
  void Restore();
  // Releases the lock now (a failure path); the end of the scope then changes nothing.
  void Release();

  // Releases the lock whoever holds it: an error dialog does, before it asks.
  static void ReleaseHeld();

 private:
  bool _wasLocked;
  bool _ended = false;
};

// The lock released for a scope while the player answers a question (the download consent),
// and set again at its end: the step that asked goes on under the lock.
class ActionUnlock {
 public:
  ActionUnlock();
  ~ActionUnlock();
  ActionUnlock(const ActionUnlock&) = delete;
  ActionUnlock& operator=(const ActionUnlock&) = delete;
};

class GameManager {
 public:
  enum class LoadingType { Fast = 0, Normal = 1 };

  static constexpr std::string_view kGameSceneName = "Game";
  static constexpr std::string_view kTitleSceneName = "Title";
  static constexpr std::string_view kAdvSceneName = "ADVScene";
  static constexpr std::string_view kDebugSceneName = "KavroDebug";

  // The shell behaviour on a root of "Game", found once and cached; null while "Game" is not
  // loaded.
  static GameBehaviour* GameScene();
  // Names of the scenes in the build, in build order without duplicates; cached.
  static const std::vector<std::string>& AvailableBuildSceneNames();

  static std::shared_ptr<SceneState> CurrentState();
  static void SetCurrentState(std::shared_ptr<SceneState> state);
  // Where BackScene would return; null when the back stack is empty.
  static std::shared_ptr<SceneState> PreviewState();

  // Input lock, set from the start of a change to its very end; others take it through
  // ActionLock (below).
  static bool ActionLocked();

  // Boot: the shell and the first screen. Once per process; started by the app after the
  // engine has loaded its first scene.
  static engine::Task<void> InitializeOnLoad();

  static engine::Task<void> ChangeScene(std::string address, std::shared_ptr<SceneData> sceneData = nullptr,
                                        LoadingType loadingType = LoadingType::Fast, bool force = false);
  static engine::Task<void> NextScene(std::string address, std::shared_ptr<SceneData> sceneData = nullptr,
                                      LoadingType loadingType = LoadingType::Fast);
  static engine::Task<void> BackScene(const std::string& parameters, LoadingType loadingType = LoadingType::Fast);
  static engine::Task<void> BackScene(std::shared_ptr<SceneData> sceneData = nullptr,
                                      LoadingType loadingType = LoadingType::Fast);
  static engine::Task<void> ReloadScene(std::shared_ptr<SceneData> sceneData = nullptr);

  using ExternalCommand = std::function<void(const adv::ScriptCommand&, std::function<void()>)>;
  static engine::Task<void> LoadADVScene(std::string script, std::string label = "",
                                         std::optional<engine::Color> color = std::nullopt,
                                         std::function<engine::Task<void>()> exit = nullptr,
                                         ExternalCommand onExternalCommand = nullptr, bool showMenu = false,
                                         std::function<engine::Task<void>()> onReadNoSkip = nullptr);
  static engine::Task<void> UnloadADVScene();

  static void ClearSavedState();
  static void SaveScene();
  static void SaveScene(std::shared_ptr<SceneState> state);
  // Pops the back stack (merging `sceneData` into the popped state) or targets the home
  // screen, and changes to it.
  static engine::Task<void> LoadScene(std::shared_ptr<SceneData> sceneData,
                                      LoadingType loadingType = LoadingType::Fast);

  static engine::Task<void> CollectGC();
  static engine::Task<void> AppQuit();

  // Steps of a change.
  static void ToNext();
  static engine::Task<void> LoadSceneAndInactive(std::shared_ptr<SceneState> state);
  static engine::Task<void> UnloadScene(std::shared_ptr<SceneState> state);
  static engine::Task<void> ReleaseResources();

  // Read-only views of the private state, for diagnostics and tests.
  static bool IsLoading();
  static std::shared_ptr<SceneState> NextState();
  static const std::string& LoadingAddress();
  static std::shared_ptr<SceneState> QueuedState();
  static int SavedStateCount();

  // Forgets every state, cache and flag (the boot may run again). For tests.
  static void Reset();

 private:
  static engine::Task<void> _ChangeScene(std::shared_ptr<SceneState> nextState, LoadingType loadingType,
                                         bool force = false);
};

}  // namespace core
