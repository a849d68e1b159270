// Internal state of the scene graph; not for use outside engine/core.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/loop/main_loop.h"

namespace engine {

// Live nodes and components, for the test environment's check after a reset.
struct Census {
  static inline int nodes = 0;
  static inline int components = 0;
};

class WorldState {
 public:
  static WorldState& Get();
  static void ResetAll();

  // --- scenes ---
  Scene* CreationScene();
  Scene* NewScene(std::string name);
  void ProcessSceneOps();
  // Removes a node from its parent or scene, handing over its ownership.
  std::unique_ptr<Node> TakeFromSiblings(Node* node);
  void AssignScene(Node* node, Scene* scene);

  std::vector<std::unique_ptr<Scene>> scenes;  // load order, loading ones included
  std::unique_ptr<Scene> persistent;
  Scene* active = nullptr;
  Scene* buildTarget = nullptr;
  std::vector<std::string> buildNames;
  std::map<std::string, SceneManager::Builder, std::less<>> builders;
  struct SceneOp {
    bool load = true;
    std::string name;
    Ref<Scene> scene;
    SceneManager::Completion done;
  };
  std::deque<SceneOp> sceneOps;

  // --- activation ---
  // Runs Awake/OnEnable for the components, sorted, or queues them while a batch is open.
  void Activate(std::vector<Ref<Component>> components);
  void Deactivate(std::vector<Ref<Component>> components);
  // Recomputes active-in-hierarchy below `node` and fires the callbacks of what changed.
  void RefreshActivity(Node* node);
  void BeginBatch() { ++batchDepth; }
  void EndBatch();

  int batchDepth = 0;
  std::vector<Ref<Component>> batch;

  // --- per-frame ---
  struct TickEntry {
    int order;
    std::int64_t id;
    Component* component;
  };
  struct TickList {
    std::vector<TickEntry> entries;
    std::vector<TickEntry> pending;  // added while iterating
    std::size_t holes = 0;
    bool iterating = false;
    void Add(Component* c);
    void Remove(Component* c);
    void Settle();
    template <class F>
    void Run(F&& f);
  };
  void Register(Component* c);
  void Unregister(Component* c);
  void QueueStart(Component* c);
  void RunStarts();

  TickList updates;
  TickList directorUpdates;
  TickList animatorUpdates;
  TickList lates;
  TickList& UpdatesOf(Component::UpdatePass pass) {
    return pass == Component::UpdatePass::Director   ? directorUpdates
           : pass == Component::UpdatePass::Animator ? animatorUpdates
                                                     : updates;
  }
  std::vector<Ref<Component>> pendingStart;

  // --- destruction ---
  void RequestDestroy(Object* object);
  void DestroyNow(Object* object);
  void DestroyNodeNow(Node* node);
  void DestroyComponentNow(Component* component);
  void Flush();

  std::vector<Ref<Object>> destroyQueue;

  SubscriptionHandle subscriptions[3];
};

// Calls one lifecycle hook, logging what it throws.
void InvokeHook(Component* component, void (Component::*hook)(), const char* hookName);

}  // namespace engine
