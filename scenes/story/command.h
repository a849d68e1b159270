// The story command contract: one handler per command class, shared by all its keywords. A
// handler carries out one parsed line and invokes `next` once when the story may go on, during
// the call or later; only the latest continuation handed out by the manager is live.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "story/script_parser.h"

namespace adv::manager {
class ADVManager;
}

namespace adv::commands {

using CommandPtr = ScriptParser::CommandPtr;

class ICommand {
 public:
  virtual ~ICommand() = default;
  // `skip` is the run mode at dispatch: -1 normal, 0 silent, n > 0 speed skip.
  virtual void Call(const CommandPtr& command, std::function<void()> next, int skip) = 0;

  manager::ADVManager* Manager = nullptr;
};

// One handler class with the keywords it is registered under.
struct CommandClass {
  std::vector<std::string> keywords;
  std::function<std::unique_ptr<ICommand>()> make;
  std::string name = {};
};

// Every handler class a new manager registers, in registration order.
const std::vector<CommandClass>& CommandClasses();
// Classes registered after those, for tests that stand in for other commands; a class here
// replaces every class above that shares one of its keywords.
std::vector<CommandClass>& TestCommandClasses();

}  // namespace adv::commands

namespace adv::manager {

// Keyword to handler, filled once when a manager is created.
class CommandRegistry {
 public:
  // Adds a handler under each keyword; a keyword registered twice throws std::logic_error.
  void Register(const std::vector<std::string>& keywords, std::unique_ptr<commands::ICommand> handler);
  commands::ICommand* Find(std::string_view keyword) const;
  size_t KeywordCount() const { return _byKeyword.size(); }
  size_t ClassCount() const { return _handlers.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::vector<std::unique_ptr<commands::ICommand>> _handlers;
  std::unordered_map<std::string, commands::ICommand*, Hash, std::equal_to<>> _byKeyword;
};

}  // namespace adv::manager
