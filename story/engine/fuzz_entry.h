// Bodies of the fuzz targets, shared with the regression test that replays saved inputs.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "story/engine/condition_evaluator.h"
#include "story/engine/filter_compiler.h"
#include "story/engine/script_diagnostics.h"
#include "story/engine/script_parser.h"

namespace adv::fuzz {

inline void RunScriptParser(std::string_view text) {
  // Declared before the parser, so it is destroyed after it.
  ScopedScriptErrorHandler quiet([](std::string_view, std::string_view) {});
  ScriptParser parser;
  parser.Load(text, "fuzz", 0);
  // A template may legitimately expand forever; bound the run.
  for (int i = 0; i < 4000; ++i) {
    auto command = parser.Next();
    if (!command) break;
    (void)command->Get<int32_t>("X", 0);
    (void)command->Get<float>("TIME", 0);
    (void)command->Get<bool>("WAIT", false);
    (void)command->GetAbsolute("X", 100);
    (void)command->GetRotation(0);
    (void)command->GetAlpha();
    // Only "if" commands carry a condition to parse.
    if (command->action == "if") (void)ScriptParser::ParseCondition(command->line);
    // Limits this extra call to the first 64 commands.
    if (i < 64) (void)parser.GetNextMessageName();
  }
  // The mask keeps the size within 24 bits, so the cast cannot give a negative number. The
  // arguments below derive from it, so the same input repeats the same calls.
  const int32_t size = static_cast<int32_t>(text.size() & 0xFFFFFF);
  const std::string label(ScriptParser::FirstWord(text.substr(0, 16)));
  (void)ScriptParser::GetLabelIndex(text, label);
  // The last argument runs from 0 to 4; a text of 12 bytes gives 2.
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
  // Strict tokenizing reports malformed text with ParseException, which is expected here; other
  // exception types leave the function.
  try {
    tessalin::Tokenizer(text).Parse(false);
  } catch (const tessalin::ParseException&) {
  }
  try {
    for (const auto& tree : tessalin::FilterCompiler::Parse(text)) (void)tessalin::NodeText(tree);
  } catch (const std::invalid_argument&) {
  }
  // Lookup() captures the address of banks, which points at bank, so both are static. The bank
  // stays empty.
  static SparseArray<int32_t> bank;
  static const FlagBanks banks{&bank, &bank, &bank, &bank};
  (void)ConditionEvaluator::Evaluate(text, banks.Lookup());
}

}  // namespace adv::fuzz
