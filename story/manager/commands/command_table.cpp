#include "story/manager/command.h"
#include "story/manager/commands/flag_commands.h"
#include "story/manager/commands/flow_commands.h"

namespace adv::commands {
namespace {

template <class T>
CommandClass Class(std::vector<std::string> keywords) {
  return CommandClass{std::move(keywords), [] { return std::make_unique<T>(); }};
}

}  // namespace

const std::vector<CommandClass>& CommandClasses() {
  static const std::vector<CommandClass> classes = {
      Class<Lflg>({"lflg"}),         Class<Lwrk>({"lwrk"}),     Class<Gflg>({"gflg"}),
      Class<Gwrk>({"gwrk"}),         Class<If>({"if"}),         Class<Else>({"else"}),
      Class<EndIf>({"endif"}),       Class<Jump>({"jump"}),     Class<CallScript>({"call"}),
      Class<Execute>({"execute"}),   Class<Import>({"!import"}), Class<Scene>({"scene"}),
      Class<Select>({"select"}),     Class<EndReplay>({"endreplay"}),
  };
  return classes;
}

std::vector<CommandClass>& TestCommandClasses() {
  static std::vector<CommandClass> classes;
  return classes;
}

}  // namespace adv::commands
