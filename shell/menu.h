// The shell's header menu bar, as far as other screens switch it: shown or hidden through its
// animator, with an input-blocking mask.
#pragma once

#include "engine/core/node.h"
#include "engine/task/task.h"

namespace kavro::scenes::game {

class Menu : public engine::CloneableComponent<Menu> {
 public:
  // The shell's menu bar, or null while there is none.
  static inline Menu* Instance = nullptr;

  // The input-blocking mask image and the row of buttons.
  engine::Ref<engine::Node> Mask;
  engine::Ref<engine::Node> ButtonRow;

  // Sets the animator's "WithAnimation" and "IsShow", switches the mask, rebuilds the button
  // row's layout at once and, when shown, schedules a binding rebuild of the bar. Completed.
  engine::Task<void> SetEnable(bool enable, bool withAnimation, bool mask);
  // The same on the shell's bar; nothing without one.
  static engine::Task<void> SetEnableOnShell(bool enable, bool withAnimation, bool mask);

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace kavro::scenes::game
