#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/task/task.h"

namespace engine {

// A set of root nodes, loaded and unloaded together.
class Scene : public Object {
 public:
  ~Scene() override;

  bool IsLoaded() const { return _loaded; }
  // Position in the build scene list, or -1.
  int BuildIndex() const { return _buildIndex; }
  int RootCount() const { return static_cast<int>(_roots.size()); }
  std::vector<Node*> RootNodes() const;

  // Components of a type under every root, roots in order, each subtree in hierarchy order.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& root : _roots) {
      auto part = root->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }

 private:
  friend class WorldState;
  friend class Node;
  friend class SceneManager;

  explicit Scene(std::string name) { SetName(std::move(name)); }

  bool _loaded = false;
  bool _unloading = false;
  int _buildIndex = -1;
  std::vector<std::unique_ptr<Node>> _roots;
};

// Scenes by name. A builder creates a scene's nodes; registering builders in order forms the
// build scene list. Loads and unloads are queued and done at the start of the next update pass;
// their callbacks report whether the operation was done.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  using Completion = std::function<void(bool done)>;

  // Registers (or replaces) the builder of `name`; a new name joins the end of the build list.
  static void RegisterScene(std::string name, Builder builder);
  static const std::vector<std::string>& BuildSceneNames();

  // Queues an additive load. Returns the scene, not loaded yet, or null for an unknown name
  // (the completion then reports false).
  static Scene* LoadSceneAsync(std::string_view name, Completion done = {});
  // Queues the unload of the first loaded scene of that name. The completion reports false when
  // no such scene is loaded when the unload runs, or it is the last loaded scene.
  static void UnloadSceneAsync(std::string_view name, Completion done = {});
  // Awaitable forms: the task's result tells whether the operation was done.
  static Task<bool> LoadSceneTask(std::string_view name);
  static Task<bool> UnloadSceneTask(std::string_view name);

  static Scene* GetActiveScene();
  // New root nodes land in the active scene. False for a scene that is not loaded.
  static bool SetActiveScene(Scene* scene);
  static bool IsSceneLoaded(std::string_view name);
  // First loaded (or loading) scene of that name, or null.
  static Scene* GetSceneByName(std::string_view name);
  // Loaded scenes in load order (the persistent scene excluded).
  static std::vector<Scene*> LoadedScenes();

  // The scene whose nodes survive every unload.
  static Scene* PersistentScene();
  // Moves the root of `node` into the persistent scene.
  static void MakePersistent(Node* node);
  // Moves a root node into another loaded scene, last among its roots.
  static bool MoveNodeToScene(Node* root, Scene* scene);

  // First active node by path: a root name (loaded scenes in order, then the persistent
  // scene), then child names ("Root/a/b").
  static Node* FindNode(std::string_view path);
};

}  // namespace engine
