// Evaluates the conditions of "if" lines: comparisons "==" and ">=" between flag references
// (bank[index]) and integer constants, joined by "&&".
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "story/filter_compiler.h"
#include "story/sparse_array.h"

namespace adv {

// None, text, 64-bit float, 64-bit signed, 64-bit unsigned or boolean.
using ConditionValue = std::variant<std::monostate, std::string, double, int64_t, uint64_t, bool>;

// Value of a flag reference; nullopt when the name denotes no bank.
using FlagLookup = std::function<std::optional<int32_t>(const std::string& name, int32_t index)>;

// The four flag banks; a missing bank reads as no value.
struct FlagBanks {
  const SparseArray<int32_t>* lflg = nullptr;
  const SparseArray<int32_t>* lwrk = nullptr;
  const SparseArray<int32_t>* gflg = nullptr;
  const SparseArray<int32_t>* gwrk = nullptr;

  // "lwrk", "gwrk", "lflg" and "gflg" read their bank; the empty name is the index itself.
  std::optional<int32_t> GetValueFromName(const std::string& name, int32_t index) const;
  FlagLookup Lookup() const {
    return [this](const std::string& name, int32_t index) { return GetValueFromName(name, index); };
  }
};

class ConditionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ConditionResult {
  std::optional<bool> value;  // nullopt on failure
  std::string error;
};

class ConditionEvaluator {
 public:
  // Value of a tree: children first, then the node. Throws ConditionError.
  static ConditionValue Eval(const tessalin::NodePtr& node, const FlagLookup& lookup);
  // Compiles `condition` and evaluates its first tree, which must give a boolean.
  static ConditionResult Evaluate(std::string_view condition, const FlagLookup& lookup);
};

}  // namespace adv
