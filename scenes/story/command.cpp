/*
 * Maps story keywords to the handlers the registry owns; lookup is by exact text and gives null
 * for an unknown word.
 */
#include "scenes/story/command.h"

#include <stdexcept>

namespace adv::manager {

void CommandRegistry::Register(const std::vector<std::string>& keywords, std::unique_ptr<commands::ICommand> handler) {
  // All keywords are checked before the first insert, so a throw leaves the registry unchanged.
  for (const auto& keyword : keywords) {
    if (_byKeyword.contains(keyword)) throw std::logic_error("story command registered twice: " + keyword);
  }
  for (const auto& keyword : keywords) _byKeyword.emplace(keyword, handler.get());
  _handlers.push_back(std::move(handler));
}

commands::ICommand* CommandRegistry::Find(std::string_view keyword) const {
  auto it = _byKeyword.find(keyword);
  return it == _byKeyword.end() ? nullptr : it->second;
}

}  // namespace adv::manager
