// Calls the navigator makes into services built elsewhere (binding store, sound, asset
// loader, downloads, master data, content system). Empty hooks do nothing and complete at
// once; the services install theirs at start-up.
#pragma once

#include <functional>
#include <string>

#include "engine/task/task.h"

namespace core {

class SceneBehaviour;
class SceneState;

struct FrameworkHooks {
  // Binding store.
  std::function<void()> suspendRebuild;
  std::function<void()> resumeRebuild;
  std::function<engine::Task<void>(bool force)> rebuild;
  std::function<void()> releaseBindings;
  // Publishes the screen behaviour under the "Scene" key, not preserved.
  std::function<void(SceneBehaviour* scene)> bindScene;
  std::function<void()> clearLateRebuild;

  // Sound.
  std::function<void()> soundSceneChange;
  std::function<void()> muteAll;

  // Content bundles.
  std::function<bool(const SceneState& state)> isLoadRequired;
  std::function<engine::Task<bool>(const SceneState& state)> downloadBundle;

  // Asset loader and memory.
  std::function<void()> releaseResourcesImmediate;
  std::function<void()> releaseResources;
  std::function<void()> releaseRenderTextures;
  std::function<engine::Task<void>()> unloadUnusedAssets;
  std::function<void()> collectMemory;

  // Content system.
  std::function<void()> clearDownloadCache;
  std::function<void(std::function<void(const std::string& error)>)> setContentExceptionHandler;

  // Master data sync; the answer is not examined.
  std::function<engine::Task<bool>(bool force)> syncMasterAll;

  // Analytics service dependency check: "Available" or the reported status.
  std::function<engine::Task<std::string>()> checkAnalyticsDependencies;

  // Asks the platform to quit.
  std::function<void()> quitApplication;

  static FrameworkHooks& Get();
  static void Reset();
};

}  // namespace core
