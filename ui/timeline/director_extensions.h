// The screens' interface to a director's program: jumps, variables, mute by group path.
#pragma once

#include <memory>
#include <string>

#include "engine/timeline/director.h"
#include "ui/timeline/programmable_track.h"

namespace programmable_timeline::core::extensions {

struct PlayableDirectorExtensions {
  static std::shared_ptr<program::ProgramContext> GetContext(const engine::timeline::Director* director);
  // Without a context: nothing.
  static void Jump(engine::timeline::Director* director, const std::string& label);
  // Without a context: the value waiting for the director's first build, else none.
  static program::VariableValue Get(engine::timeline::Director* director, const std::string& variable);
  // Without a context: kept until the director's first programmable track builds.
  static void Set(engine::timeline::Director* director, const std::string& variable, program::VariableValue value);
  // Sets the mute flag of every track the group path finds in the director's asset.
  static void SetMute(engine::timeline::Director* director, const std::string& target, bool muted);
};

}  // namespace programmable_timeline::core::extensions
