// A screen: its address, its parameter bag and the stages of its loaded scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/task/task.h"
#include "framework/scene_behaviour.h"
#include "framework/scene_data.h"
#include "framework/ui_behaviour.h"

namespace engine {
class Scene;
}

namespace core {

class SceneState {
 public:
  static constexpr std::string_view kScenePrefix = "scene://";

  // Parses `address`. A null bag gives a new empty one; otherwise that bag itself becomes
  // Data, and the address's query is written into it.
  explicit SceneState(std::string_view address, std::shared_ptr<SceneData> sceneData = nullptr);

  std::vector<std::string> Names;
  std::shared_ptr<SceneData> Data;

  std::string Name() const { return Names.empty() ? std::string() : Names[0]; }
  std::string SubName() const { return Names.size() < 2 ? std::string() : Names[1]; }

  // Same segments in order and Data.Equals(other.Data).
  bool Equals(const SceneState* other) const;

  // --- lifecycle ---
  // The loaded engine scene named Name, or null.
  engine::Scene* Scene() const;
  // Looked up afresh on each call; inactive ones included, roots in scene order.
  std::vector<SceneBehaviour*> SceneBehaviours() const;
  std::vector<UIBehaviour*> UIBehaviours() const;

  // Sets the active flag of each object carrying a screen behaviour.
  void SetActive(bool value) const;

  engine::Task<void> InitializeAsync();
  engine::Task<void> LoadAsync();
  engine::Task<void> UnloadAsync();
  engine::Task<void> ReleaseAsync();
  // Asks the screen behaviours in turn; the first false ends the question.
  engine::Task<bool> PrepareChangeScene(ChangeSceneType type, std::string address = "");
};

}  // namespace core
