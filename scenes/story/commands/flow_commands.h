// Script flow: "jump", "call", "execute", "!import", "scene" (a background change that is also
// the restore point), "select" (a choice answered into lwrk[0]) and "endreplay".
#pragma once

#include "scenes/story/command.h"

namespace adv::commands {

class Jump : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};
class CallScript : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};
class Execute : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};
class Import : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};
// The curves take progress from 0 to 1 and return 0 at the start and 1 at the end. They are static
// so that they can be handed over as plain functions.
class Scene : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
  static float Linear(float v) { return v; }
  static float EaseIn(float v) { return v * v; }
  // EaseIn turned round: fast first, then slowing, so 0.25 gives 0.4375.
  static float EaseOut(float v) { return v * (2 - v); }
  // Two parabolas that meet at 0.5, where both give 0.5. For 0.25, w is 0.5 and the result 0.125;
  // for 0.75, w is 1.5 and the result 0.5 + 0.375 = 0.875.
  static float EaseInOut(float v) {
    const float w = 2 * v;
    return w <= 1 ? w * w / 2 : 0.5f - (w - 1) * (w - 3) / 2;
  }
};
class Select : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};
class EndReplay : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};

}  // namespace adv::commands
