// Bodies of the fuzz targets, shared with the regression test that replays saved inputs.
#pragma once

#include <cstdint>
#include <span>
#include <vector>
#include <stdexcept>
#include <string>
#include <string_view>

#include "story/condition_evaluator.h"
#include "story/filter_compiler.h"
#include "story/flag_formula.h"
#include "story/save_format.h"
#include "story/script_diagnostics.h"
#include "story/script_parser.h"

namespace adv::fuzz {

// True when a template's body calls a template: its expansion may then run on to the parser's
// bounds (a thousand expansions a line), which each command and each look-ahead walks again.
inline bool HasNestedTemplates(const ScriptParser& parser) {
  for (const auto& [name, body] : parser.templates) {
    for (const std::string& line : body) {
      if (parser.IsTemplate(parser.GetCommandName(line))) return true;
    }
  }
  return false;
}

inline void RunScriptParser(std::string_view text) {
  ScopedScriptErrorHandler quiet([](std::string_view, std::string_view) {});
  ScriptParser parser;
  parser.Load(text, "fuzz", 0);
  // Bounded so that one input takes about a millisecond: fewer commands, and no look-ahead,
  // where templates nest.
  const bool nested = HasNestedTemplates(parser);
  const int commands = nested ? 16 : 200;
  const int lookAheads = nested ? 0 : 8;
  for (int i = 0; i < commands; ++i) {
    auto command = parser.Next();
    if (!command) break;
    (void)command->Get<int32_t>("X", 0);
    (void)command->Get<float>("TIME", 0);
    (void)command->Get<bool>("WAIT", false);
    (void)command->GetAbsolute("X", 100);
    (void)command->GetRotation(0);
    (void)command->GetAlpha();
    if (command->action == "if") (void)ScriptParser::ParseCondition(command->line);
    if (i < lookAheads) (void)parser.GetNextMessageName();
  }
  const int32_t size = static_cast<int32_t>(text.size() & 0xFFFFFF);
  const std::string label(ScriptParser::FirstWord(text.substr(0, 16)));
  (void)ScriptParser::GetLabelIndex(text, label);
  parser.Load(text, "fuzz", size % 5);
  parser.JumpToLabel("endif", true);
  parser.JumpToLabel(label, false);
  (void)parser.BackToScript("scene", size);
  (void)parser.BackToScript(size / 2);
  (void)parser.GetPreviousMessageAfterward(size / 3);
  (void)parser.GetNextTalkCharacterName(1);
  (void)parser.GetFirstSceneTextureName();
}

inline void RunFilterCompiler(std::string_view text) {
  try {
    tessalin::Tokenizer(text).Parse(false);
  } catch (const tessalin::ParseException&) {
  }
  try {
    for (const auto& tree : tessalin::FilterCompiler::Parse(text)) (void)tessalin::NodeText(tree);
  } catch (const std::invalid_argument&) {
  }
  static SparseArray<int32_t> bank;
  static const FlagBanks banks{&bank, &bank, &bank, &bank};
  (void)ConditionEvaluator::Evaluate(text, banks.Lookup());
}

// Reads the bytes as each kind of save record; whatever reads must write back to bytes that
// read again to the same bytes.
inline void RunSaveFormat(std::span<const uint8_t> bytes) {
  using manager::SaveFormat;
  auto check = [](const std::vector<uint8_t>& first, auto read) {
    auto again = read(std::span<const uint8_t>(first));
    if (!again) throw std::logic_error("save record does not read back");
    if (SaveFormat::Write(*again) != first) throw std::logic_error("save record changes on a round trip");
  };
  if (auto g = SaveFormat::ReadGlobal(bytes)) {
    check(SaveFormat::Write(*g), [](auto b) { return SaveFormat::ReadGlobal(b); });
  }
  if (auto d = SaveFormat::ReadStory(bytes)) {
    check(SaveFormat::Write(*d), [](auto b) { return SaveFormat::ReadStory(b); });
  }
  if (auto s = SaveFormat::ReadSlots(bytes)) {
    check(SaveFormat::Write(*s), [](auto b) { return SaveFormat::ReadSlots(b); });
  }
  if (auto b = SaveFormat::ReadBattle(bytes)) {
    check(SaveFormat::Write(*b), [](auto x) { return SaveFormat::ReadBattle(x); });
  }
  (void)SaveFormat::KindOf(bytes);
}

// Formulas of "lwrk" lines over a bank that reads every index as its own value.
inline void RunFlagFormula(std::string_view text) {
  FlagLookup lookup = [](const std::string& name, int32_t index) -> std::optional<int32_t> {
    if (name.empty() || name == "lwrk") return index;
    return std::nullopt;
  };
  (void)FlagFormula::CalcFromString(text, lookup);
}

}  // namespace adv::fuzz
