/*
 * Splits a formula into a list that alternates operand and operator, then folds that list down to
 * a single number. CalcFromString() joins the two halves: CalcFromFormulaList() keeps replacing an
 * operand, operator, operand triple by the text of its Calc() result. Flag values come in through
 * the lookup the caller passes, and nothing is kept between calls.
 */
#include "story/flag_formula.h"

#include <limits>

#include "base/format.h"
#include "base/int32.h"
#include "base/parse.h"
#include "base/text.h"
#include "story/script_parser.h"

namespace adv {
namespace {

bool IsOperandChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '[' || c == ']';
}
bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }
// The white space of the pattern class \s on single bytes.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::optional<int32_t> ReadOperand(std::string_view text, const FlagLookup& lookup) {
  FlagReference ref = ScriptParser::ParseCondition(text);
  if (!ref.valid) return std::nullopt;
  return lookup(ref.name, ref.index);
}

}  // namespace

std::vector<std::string> FlagFormula::GetFormulaListFromString(std::string_view text) {
  std::vector<std::string> list;
  size_t i = 0;
  // "(.*)" stops at a line break; the rest of the text is not part of the formula.
  const size_t end = std::min(text.size(), text.find('\n'));
  while (i < end && IsSpace(text[i])) ++i;
  size_t start = i;
  while (i < end && IsOperandChar(text[i])) ++i;
  // The first operand is added even when it is empty, which keeps operators on odd indexes: "-7"
  // gives "", "-", "7".
  list.emplace_back(text.substr(start, i - start));
  for (; i < end; ++i) {
    if (!IsOperator(text[i])) continue;
    list.emplace_back(1, text[i]);
    ++i;
    while (i < end && IsSpace(text[i])) ++i;
    start = i;
    while (i < end && IsOperandChar(text[i])) ++i;
    list.emplace_back(text.substr(start, i - start));
    while (i < end && IsSpace(text[i])) ++i;
    // The for loop advances once more, so step back first; otherwise "2*3+4" would lose its "+".
    --i;
  }
  return list;
}

std::optional<float> FlagFormula::Calc(std::string_view value1, std::string_view op, std::string_view value2,
                                       const FlagLookup& lookup) {
  auto a = ReadOperand(value1, lookup);
  auto b = ReadOperand(value2, lookup);
  if (!a || !b) return std::nullopt;
  int32_t result;
  if (op == "+") {
    result = base::WrapAdd(*a, *b);
  } else if (op == "-") {
    result = base::WrapSub(*a, *b);
  } else if (op == "*") {
    result = base::WrapMul(*a, *b);
  } else if (op == "/") {
    // Zero is tested before CheckedDiv(), whose optional result is read without a check.
    result = *b == 0 ? 0 : *base::CheckedDiv(*a, *b);
  } else {
    return std::numeric_limits<float>::lowest();
  }
  return static_cast<float>(result);
}

std::optional<float> FlagFormula::CalcFromFormulaList(std::vector<std::string> list, const FlagLookup& lookup) {
  auto reduce = [&](char first, char second) -> bool {
    while (list.size() > 1) {
      size_t at = 0;
      // Operators sit on odd indexes, so an at of 0 can mean that no operator of this level is
      // left.
      for (size_t i = 1; i < list.size(); i += 2) {
        if (list[i].size() == 1 && (list[i][0] == first || list[i][0] == second)) {
          at = i;
          break;
        }
      }
      if (at == 0) return true;
      if (at + 1 >= list.size()) return false;
      auto value = Calc(list[at - 1], list[at], list[at + 1], lookup);
      if (!value) return false;
      // [2, +, 3, *, 4] becomes [2, +, 12] in the first pass and [14] in the second. Each round
      // drops two entries, so the loop ends.
      list[at - 1] = base::ToString(*value);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(at), list.begin() + static_cast<std::ptrdiff_t>(at) + 2);
    }
    return true;
  };
  if (list.empty() || !reduce('*', '/') || !reduce('+', '-')) return std::nullopt;
  // Entries are left over when the list holds an operator of neither level.
  if (list.size() != 1) return std::nullopt;
  return base::TryParseFloat(list.front());
}

std::optional<float> FlagFormula::CalcFromString(std::string_view text, const FlagLookup& lookup) {
  return CalcFromFormulaList(GetFormulaListFromString(text), lookup);
}

std::optional<int32_t> FlagFormula::ParseFlagValue(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string lower = base::ToLowerInvariant(*text);
  if (lower == "true") return 1;
  if (lower == "false") return 0;
  return base::TryParseInt32(*text);
}

std::optional<std::string_view> FlagFormula::FormulaText(std::string_view line) {
  size_t first = line.find('=');
  if (first == std::string_view::npos) return std::nullopt;
  size_t second = line.find('=', first + 1);
  // In "lwrk[0] = 2 = 3" the signs are at 8 and 12, so 12 - 8 - 1 = 3 characters are taken. The
  // view points into line and must not outlive its text.
  return line.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
}

}  // namespace adv
