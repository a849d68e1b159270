// The integer formulas of "lwrk" lines ("lwrk[0] = lwrk[0] + 2 * 3") and the VALUE of the flag
// commands. Steps keep single precision: every intermediate result passes through its text form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "story/condition_evaluator.h"

namespace adv {

class FlagFormula {
 public:
  // Operand, operator, operand, ...; characters that fit neither are dropped.
  static std::vector<std::string> GetFormulaListFromString(std::string_view text);
  // One step over two operands read as flag references or integers; nullopt when an operand
  // is neither. "/" truncates toward zero and gives 0 for a zero divisor; an unknown operator
  // gives the lowest single-precision value.
  static std::optional<float> Calc(std::string_view value1, std::string_view op, std::string_view value2,
                                   const FlagLookup& lookup);
  // "*" and "/" first, then "+" and "-", each level left to right; nullopt when the formula
  // cannot be evaluated (an empty formula, an operand that is no number, a lone reference).
  static std::optional<float> CalcFromFormulaList(std::vector<std::string> list, const FlagLookup& lookup);
  static std::optional<float> CalcFromString(std::string_view text, const FlagLookup& lookup);

  // VALUE of a flag command: "true" and "false" in any case give 1 and 0, otherwise a decimal
  // 32-bit integer; nullopt for anything else.
  static std::optional<int32_t> ParseFlagValue(std::optional<std::string_view> text);
  // The text between the first and the second "=" of a line (the rest without a second one);
  // nullopt when the line has no "=".
  static std::optional<std::string_view> FormulaText(std::string_view line);
};

}  // namespace adv
