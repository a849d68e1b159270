// Base of lifecycle-aware UI components: they follow their screen's stages.
#pragma once

#include "engine/core/component.h"
#include "engine/task/task.h"

namespace core {

class UIBehaviour : public engine::Component {
 public:
  ~UIBehaviour() override;
  bool IsInitialized = false;

  // A binder that answers true is rebuilt even while inactive.
  virtual bool Interactive() const { return false; }

  // Overrides call the base forms, which keep IsInitialized.
  virtual engine::Task<void> InitializeAsync() {
    IsInitialized = true;
    return engine::CompletedTask();
  }
  virtual engine::Task<void> ReleaseAsync() {
    IsInitialized = false;
    return engine::CompletedTask();
  }
  virtual engine::Task<void> LoadAsync() { return engine::CompletedTask(); }
  virtual engine::Task<void> UnloadAsync() { return engine::CompletedTask(); }

  // Shows or hides the object and runs the matching steps; nothing when already so.
  engine::Task<void> SetActive(bool active);

  // Releases an initialised component without waiting; a ReleaseAsync that waits must not
  // touch the component after its first wait, which may outlive it.
  void OnDestroy() override;
};

}  // namespace core
