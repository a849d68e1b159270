/*
 * Carries out the flag and condition lines of a story script. Local flags live in the manager's
 * globals and global ones in the record of SaveManager. Each command does its work first and then
 * lets the story go on through `next`, which must happen once per command. On an error,
 * ReportAndContinue takes over `next`, so the caller returns without running it. Conditions move
 * the parser to another line before `next`, since the story continues from wherever the parser
 * stands.
 */
#include "scenes/story/commands/flag_commands.h"

#include <algorithm>

#include "base/round.h"
#include "base/text.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "framework/save_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/definitions.h"
#include "story/condition_evaluator.h"
#include "story/flag_formula.h"

namespace adv::commands {
namespace {

using manager::SaveManager;

// Gathers pointers to the live banks, not copies, so a formula or condition sees what earlier
// lines have just set.
FlagBanks Banks(manager::ADVManager* m) {
  auto& g = GlobalRecord();
  return FlagBanks{&m->globals.lflg, &m->globals.lwrk, &g.gflg, &g.gwrk};
}

// Takes its arguments by value because they must outlive the caller while the error hook is
// awaited. The story stands still until the hook's task is done.
engine::Task<void> Report(manager::ADVManager* manager, std::string message, std::string code,
                          std::function<void()> next) {
  core::Debug::LogWarning(message + " " + code);
  co_await manager->InvokeError(message, code);
  next();
}

// Sets bank[number] from VALUE; false (reported, continued) when VALUE cannot be read.
bool SetFromValue(manager::ADVManager* manager, const CommandPtr& command, SparseArray<int32_t>& bank,
                  const std::function<void()>& next) {
  auto text = command->Get("VALUE");
  auto value = FlagFormula::ParseFlagValue(text ? std::optional<std::string_view>(*text) : std::nullopt);
  if (!value) {
    // `next` now belongs to the report; the false tells the caller not to run it again.
    ReportAndContinue(manager, "Flag value cannot be read: " + text.value_or(""), command->code, next);
    return false;
  }
  bank.Set(command->number, *value);
  return true;
}

}  // namespace

manager::GlobalDataItem& GlobalRecord() {
  SaveManager::IntializeGlobalDataWhenNull();
  return *SaveManager::GlobalData();
}

void AddOnce(std::vector<std::string>& list, const std::string& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

void ReportAndContinue(manager::ADVManager* manager, std::string message, std::string code,
                       std::function<void()> next) {
  engine::Forget(Report(manager, std::move(message), std::move(code), std::move(next)));
}

void Lflg::Call(const CommandPtr& command, std::function<void()> next, int) {
  if (SetFromValue(Manager, command, Manager->globals.lflg, next)) next();
}

void Gwrk::Call(const CommandPtr& command, std::function<void()> next, int) {
  if (SetFromValue(Manager, command, GlobalRecord().gwrk, next)) next();
}

void Gflg::Call(const CommandPtr& command, std::function<void()> next, int) {
  auto& g = GlobalRecord();
  // An unreadable value leaves before the character list and the save, so neither is touched.
  if (!SetFromValue(Manager, command, g.gflg, next)) return;
  const std::string lower = base::ToLowerInvariant(command->Get("VALUE").value_or(""));
  // Only the words true and false change an appearance; a number such as 5 just sets the flag.
  if ((lower == "true" || lower == "false") && manager::Definitions::Instance()) {
    const auto& list = manager::Definitions::Instance()->CharacterFlagNumberList;
    for (size_t i = 0; i < list.size(); ++i) {
      // The appearance is stored under the position in the list, not under the flag number: with
      // the list {4, 7, 10, 11}, flag 10 sets entry 2. The first match ends the search.
      if (list[i] == command->number) {
        (*g.AppearedCharacterList)[static_cast<int32_t>(i)] = lower == "true";
        break;
      }
    }
  }
  SaveManager::SaveGlobalData();
  next();
}

void Lwrk::Call(const CommandPtr& command, std::function<void()> next, int) {
  const std::string lower = base::ToLowerInvariant(command->Get("VALUE").value_or(""));
  if (lower == "true" || lower == "false") {
    Manager->globals.lwrk.Set(command->number, lower == "true" ? 1 : 0);
    next();
    return;
  }
  // The formula is taken from the whole line rather than from VALUE. A line without one, such as
  // "lwrk[3] 4", leaves `value` empty and ends in the same report as a failed calculation.
  auto formula = FlagFormula::FormulaText(command->line);
  std::optional<float> value;
  if (formula) {
    FlagBanks banks = Banks(Manager);
    value = FlagFormula::CalcFromString(*formula, banks.Lookup());
  }
  if (!value) {
    ReportAndContinue(Manager, "Formula cannot be evaluated: " + command->line, command->code, next);
    return;
  }
  Manager->globals.lwrk.Set(command->number, base::SaturatingToInt32(*value));
  next();
}

void If::Call(const CommandPtr& command, std::function<void()> next, int) {
  const std::string& line = command->line;
  // Cuts off the two letters of "if"; a line with nothing after them gives an empty condition.
  const std::string condition = base::Trim(line.size() > 2 ? std::string_view(line).substr(2) : std::string_view());
  FlagBanks banks = Banks(Manager);
  ConditionResult result = ConditionEvaluator::Evaluate(condition, banks.Lookup());
  if (!result.value) {
    // A condition that cannot be evaluated counts as false.
    Manager->scriptParser.JumpToLabel("endif", true);
    ReportAndContinue(Manager, result.error, command->code, next);
    return;
  }
  // With true the jump also stops at the "else" of this block and goes on behind it. Blocks nested
  // inside are passed over as a whole.
  if (!*result.value) Manager->scriptParser.JumpToLabel("endif", true);
  next();
}

void Else::Call(const CommandPtr&, std::function<void()> next, int) {
  // Reached by running out of a branch whose condition held, so the rest of the block is skipped
  // up to "endif".
  Manager->scriptParser.JumpToLabel("endif", false);
  next();
}

// Does nothing but go on: "endif" is the mark that the jumps look for.
void EndIf::Call(const CommandPtr&, std::function<void()> next, int) { next(); }

}  // namespace adv::commands
