/*
 * Evaluates a condition text such as "lwrk[3] >= 2" to a boolean or to an error message. Evaluate
 * parses the text and hands the first tree to Eval, which computes children before their parents
 * and calls Apply for each node. Flag values come in through a lookup, and FlagBanks offers a
 * search by bank name and index that fits it. Problems found during evaluation travel as
 * ConditionError and become the message of the result.
 */
#include "story/condition_evaluator.h"

#include <charconv>
#include <vector>

#include "base/parse.h"
#include "base/text.h"

namespace adv {
namespace {

using tessalin::NodePtr;
using tessalin::TokenType;

ConditionValue Leaf(const tessalin::ASTNode& node) {
  const std::string value = node.Token.Value.value_or(std::string());
  switch (node.Token.Type) {
    case TokenType::Double:
      if (auto d = base::TryParseDouble(value)) return *d;
      break;
    case TokenType::Long:
      if (auto l = base::TryParseInt64(value)) return *l;
      break;
    case TokenType::ULong: {
      uint64_t u = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), u);
      // The whole text must be used up: from_chars would take "12x" as 12 and stop at the x.
      if (ec == std::errc() && end == value.data() + value.size()) return u;
      break;
    }
    default:
      break;
  }
  throw ConditionError("Bad number: " + value);
}

// Both operands are already computed when this runs. Leaf types ignore them.
ConditionValue Apply(const NodePtr& node, ConditionValue left, ConditionValue right,
                     const FlagLookup& lookup) {
  const TokenType type = node->Token.Type;
  switch (type) {
    case TokenType::Symbol:
    case TokenType::String:
      // Names and quoted texts both become strings, which is how lwrk in "lwrk[3]" reaches the
      // indexer case as a bank name.
      return node->Token.Value.value_or(std::string());
    case TokenType::Double:
    case TokenType::Long:
    case TokenType::ULong:
      return Leaf(*node);
    case TokenType::Bool:
      return base::ToLowerInvariant(node->Token.Value.value_or("")) == "true";
    case TokenType::Null:
      return std::monostate{};
    case TokenType::IndexerNode: {
      const std::string* name = std::get_if<std::string>(&left);
      const int64_t* index = std::get_if<int64_t>(&right);
      // The index must fit 32 bits, as the cast below would otherwise change it. A double or an
      // unsigned index is refused too.
      if (!name || !index || *index < INT32_MIN || *index > INT32_MAX) {
        throw ConditionError("Indexer needs a bank name and an integer index: " + tessalin::NodeText(node));
      }
      // Without a lookup each bank counts as unknown.
      std::optional<int32_t> value = lookup ? lookup(*name, static_cast<int32_t>(*index)) : std::nullopt;
      if (!value) throw ConditionError("Unknown flag bank: " + *name);
      // Widened to the type of Long literals, since >= accepts only that type on both sides.
      return int64_t{*value};
    }
    case TokenType::GreaterThanEquals: {
      const int64_t* a = std::get_if<int64_t>(&left);
      const int64_t* b = std::get_if<int64_t>(&right);
      if (!a || !b) throw ConditionError("Cannot compare as integers: " + tessalin::NodeText(node));
      return *a >= *b;
    }
    case TokenType::And: {
      const bool* a = std::get_if<bool>(&left);
      const bool* b = std::get_if<bool>(&right);
      if (!a || !b) throw ConditionError("Cannot combine as booleans: " + tessalin::NodeText(node));
      // There is no short circuit: the right side was evaluated before, so an unknown bank there
      // throws even when the left side is false.
      return *a && *b;
    }
    case TokenType::Equals:
      if (std::holds_alternative<std::monostate>(left)) {
        throw ConditionError("Equality needs a left value: " + tessalin::NodeText(node));
      }
      // Variants of different types are unequal and nothing is converted: an integer 1 does not
      // equal a double 1.0.
      return left == right;
    default:
      break;
  }
  if (tessalin::IsOperator(type) && !tessalin::IsBooleanOperator(type)) {
    throw ConditionError("If evaluator not supported Arithmetic Operators.");
  }
  if (tessalin::IsBooleanOperator(type)) {
    throw ConditionError("Implement Needed: " + tessalin::NodeText(node));
  }
  throw ConditionError("Not supported: " + tessalin::NodeText(node));
}

}  // namespace

std::optional<int32_t> FlagBanks::GetValueFromName(const std::string& name, int32_t index) const {
  const SparseArray<int32_t>* bank = nullptr;
  // Without a bank name the index is itself the value: 7 gives 7.
  if (name.empty()) return index;
  if (name == "lwrk") {
    bank = lwrk;
  } else if (name == "gwrk") {
    bank = gwrk;
  } else if (name == "lflg") {
    bank = lflg;
  } else if (name == "gflg") {
    bank = gflg;
  }
  // Reached for an unknown name and also for a known bank whose pointer is not set.
  if (!bank) return std::nullopt;
  return bank->Get(index);
}

ConditionValue ConditionEvaluator::Eval(const NodePtr& root, const FlagLookup& lookup) {
  // Post-order walk with explicit stacks, so deep trees cannot exhaust the call stack.
  struct Frame {
    // Points into the tree, so the root must stay alive during the walk.
    const NodePtr* node;
    bool expanded;
  };
  std::vector<Frame> frames{{&root, false}};
  std::vector<ConditionValue> values;
  while (!frames.empty()) {
    Frame frame = frames.back();
    frames.pop_back();
    const NodePtr& node = *frame.node;
    if (!node) {
      // An absent child still yields a value, so each node finds exactly two on the stack.
      values.emplace_back(std::monostate{});
      continue;
    }
    if (!frame.expanded) {
      frames.push_back({frame.node, true});
      // Right goes on first so that Left is evaluated first. The values then lie left below right,
      // which is why right is popped first further down.
      frames.push_back({&node->Right, false});
      frames.push_back({&node->Left, false});
      continue;
    }
    ConditionValue right = std::move(values.back());
    values.pop_back();
    ConditionValue left = std::move(values.back());
    values.pop_back();
    values.push_back(Apply(node, std::move(left), std::move(right), lookup));
  }
  return std::move(values.back());
}

ConditionResult ConditionEvaluator::Evaluate(std::string_view condition, const FlagLookup& lookup) {
  std::vector<NodePtr> trees;
  try {
    trees = tessalin::FilterCompiler::Parse(condition);
  } catch (const std::exception&) {
    return {std::nullopt, "Condition does not compile: " + std::string(condition)};
  }
  if (trees.empty()) return {std::nullopt, "Condition does not compile: " + std::string(condition)};
  try {
    ConditionValue value = Eval(trees.front(), lookup);
    // A number or text is not read as true or false: "lwrk[3]" alone is an error.
    if (const bool* b = std::get_if<bool>(&value)) return {*b, std::string()};
    return {std::nullopt, "Condition is not a boolean: " + tessalin::NodeText(trees.front())};
  } catch (const ConditionError& e) {
    return {std::nullopt, e.what()};
  }
}

}  // namespace adv
