// Base of components driven by the binding store, and alias groups that name an element of
// the store for the subtree below them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/prefetch.h"
#include "engine/reflect/value.h"
#include "engine/task/task.h"
#include "framework/ui_behaviour.h"

namespace core::binding {

class DataReference;
struct TemplatePlan;

class DataBinder : public UIBehaviour {
 public:
  DataBinder() = default;
  // A copy keeps the settings only: it is not initialized and counts its own level.
  DataBinder(const DataBinder& other) : UIBehaviour(other) { IsInitialized = false; }
  ~DataBinder() override;

  // Number of ancestors, counted when first asked (a binder at the top is recounted).
  int HierarchyLevel();
  // Queues this binder for the next rebuild pass; with `force` it may rebuild again in the
  // current pass or frame.
  void SetDirty(bool force);

  engine::Task<void> ReleaseAsync() override;
  engine::Task<void> LoadAsync() override;
  void OnEnable() override;

  // Re-reads the bound paths and updates the component.
  virtual engine::Task<void> RebuildAsync() { return engine::CompletedTask(); }
  // Asks the memory for what the next RebuildAsync reads; a pass calls it with steps 1 to 4
  // as the binder comes nearer, each step reaching one pointer further.
  virtual void PrefetchRebuild(int step) const;

 private:
  friend class DataBinding;
  int _hierarchyLevel = 0;
  // Nodes this binder registered at lately, so that re-registering the same path each
  // rebuild skips the tree walk. Valid for one registration tree (`_registeredTree`).
  struct Registration {
    std::string key;
    DataReference* node;
  };
  std::vector<Registration> _registered;
  std::uint64_t _registeredTree = 0;
  // Queue and completion marks of the store, compared with its current serials.
  std::uint64_t _queuedSerial = 0;
  int _queuedLevel = 0;
  std::uint64_t _completedSerial = 0;
  // The last template read through this binder, parsed once (see DataBinding::Template).
  std::shared_ptr<TemplatePlan> _template;
  bool _expandingTemplate = false;
};

class AliasGroup : public engine::CloneableComponent<AliasGroup, DataBinder> {
 public:
  static constexpr int kExecutionOrder = -800;

  AliasGroup();
  AliasGroup(const AliasGroup& other);
  ~AliasGroup() override;

  std::string Alias;
  int Index = -1;
  bool AutoIndex = false;

  void Initialize(std::string alias, int index);
  std::string GetKey();
  engine::reflect::Value GetData();

  // Every UI behaviour of the subtree, this object and inactive ones included; kept until
  // the group is released.
  const std::vector<UIBehaviour*>& UIBehaviours();

  using Action = std::function<engine::Task<void>(UIBehaviour*)>;
  engine::Task<void> ExecAsync(Action action);
  engine::Task<void> InitializeLoadAsyncAll();
  engine::Task<void> LoadAsyncAll();
  engine::Task<void> UnloadAsyncAll();
  engine::Task<void> ReleaseUnloadAsyncAll();

  engine::Task<void> ReleaseAsync() override;

 private:
  engine::Task<void> _ExecAsync(engine::Node* node, const Action& action);
  std::vector<UIBehaviour*> _uiBehaviours;
  bool _uiBehavioursCollected = false;
};

}  // namespace core::binding
