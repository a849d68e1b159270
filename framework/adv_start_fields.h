// What the navigator hands to the story scene when it lays it over a screen, and what the
// story scene leaves for the navigator to close it with.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/task/task.h"
#include "story/script_command.h"

namespace core {

struct AdvStartFields {
  std::string StartScript;
  std::string StartLabel;
  engine::Color BaseImageColor;
  bool ShowMenu = false;
  // A story command the story engine does not handle itself, with its continuation.
  std::function<void(const adv::ScriptCommand&, std::function<void()>)> OnExternalCommand;
  std::function<engine::Task<void>()> OnExit;
  std::function<engine::Task<void>()> OnReadNoSkip;
  // The story save in use, owned by the story engine.
  std::shared_ptr<void> CurrentSaveData;

  static AdvStartFields& Get();
  static void Reset();
};

}  // namespace core
