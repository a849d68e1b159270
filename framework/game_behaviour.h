// Base of the persistent shell behaviour: the navigator's loading presentation hooks.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/task/task.h"

namespace core {

class GameBehaviour : public engine::Component {
 public:
  virtual std::string TitleSceneName() const { return "Title"; }
  virtual std::string HomeSceneName() const { return "Home"; }

  // Full loading screen around a change.
  virtual engine::Task<void> OnLoadStart() { return engine::CompletedTask(); }
  virtual engine::Task<void> OnLoadEnd() { return engine::CompletedTask(); }
  // Small overlay around a fast change.
  virtual engine::Task<void> OnFastLoadStart() { return engine::CompletedTask(); }
  virtual engine::Task<void> OnFastLoadEnd() { return engine::CompletedTask(); }
  // Around the scene unload and load of a reload in place.
  virtual engine::Task<void> OnReloadStart() { return engine::CompletedTask(); }
  virtual engine::Task<void> OnReloadEnd() { return engine::CompletedTask(); }

  // Progress of the current step and of the whole change, in percent.
  virtual void Process(float current, float whole) {
    (void)current;
    (void)whole;
  }
  virtual float GetProcess() { return 0; }
};

}  // namespace core
