// Flags and conditions: "lflg", "lwrk" (with integer formulas), "gflg", "gwrk", "if", "else",
// "endif". A value or condition that cannot be read is reported and the story goes on: the flag
// keeps its value, the condition counts as false.
#pragma once

#include <string>
#include <vector>

#include "scenes/story/command.h"
#include "story/save_records.h"

namespace adv::commands {

class Lflg : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};
class Lwrk : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};
class Gflg : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};
class Gwrk : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};
class If : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};
class Else : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};
class EndIf : public ICommand {
 public:
  void Call(const CommandPtr& command, std::function<void()> next, int skip) override;
};

// The global record, created complete when missing.
manager::GlobalDataItem& GlobalRecord();
// Appends `value` unless the list has it.
void AddOnce(std::vector<std::string>& list, const std::string& value);

// Reports a script error through the manager's error hook, then runs `next`.
void ReportAndContinue(manager::ADVManager* manager, std::string message, std::string code,
                       std::function<void()> next);

}  // namespace adv::commands
