/*
 * Holds the tables and helpers around the tree builder: names, priorities and classes of token
 * types, text forms of tokens and trees, and the entry point that compiles a text. Parse connects
 * a tokenizer to the builder so that tokens are read one at a time, on demand. The classification
 * functions compare enum values as numbers, so they depend on the order in which TokenType is
 * declared. Destroying and printing trees use explicit stacks, so the depth of an expression does
 * not use up the call stack.
 */
#include "story/filter_compiler.h"

#include <utility>

#include "base/text.h"

namespace adv::tessalin {
namespace {

// Indexed by the numeric value of TokenType, so the order must match the enum; the assertion below
// checks only the count.
constexpr std::string_view kTypeNames[] = {
    "UnaryPlus",  "UnaryMinus",   "Plus",         "Minus",          "Multiply",
    "Divide",     "Modulo",       "ShiftLeft",    "ShiftRight",     "Equals",
    "EqualsI",    "NotEquals",    "NotEqualsI",   "Regexp",         "NotRegexp",
    "Contains",   "ContainsI",    "NotContains",  "NotContainsI",   "And",
    "Or",         "Not",          "LessThan",     "GreaterThan",    "LessThanEquals",
    "GreaterThanEquals", "OpenBracket", "CloseBracket", "ArrayStart", "ArrayEnd",
    "ArrayDelimiter", "ArrayNode", "IndexerStart", "IndexerEnd",    "IndexerNode",
    "Lambda",     "LambdaParameter", "PropertyAccess", "InvokeMethod", "Symbol",
    "String",     "Double",       "Long",         "ULong",          "Bool",
    "Null",       "Nop",          "Error",
};
static_assert(std::size(kTypeNames) == 48);

int Ordinal(TokenType t) { return static_cast<int>(t); }

}  // namespace

std::string_view TokenTypeName(TokenType type) {
  const int i = Ordinal(type);
  // A cast can produce a value outside the enum, hence the range check.
  return i >= 0 && i < 48 ? kTypeNames[i] : std::string_view("Unknown");
}

std::optional<uint8_t> Operators::Priority(TokenType type) {
  using T = TokenType;
  switch (type) {
    case T::PropertyAccess:
    case T::InvokeMethod:
      return 10;
    case T::Not:
    case T::UnaryPlus:
    case T::UnaryMinus:
      return 20;
    case T::Multiply:
    case T::Divide:
    case T::Modulo:
      return 21;
    case T::Plus:
    case T::Minus:
      return 22;
    case T::ShiftLeft:
    case T::ShiftRight:
      return 23;
    case T::LessThan:
    case T::GreaterThan:
    case T::LessThanEquals:
    case T::GreaterThanEquals:
      return 30;
    case T::Equals:
    case T::EqualsI:
    case T::NotEquals:
    case T::NotEqualsI:
    case T::Regexp:
    case T::NotRegexp:
    case T::Contains:
    case T::ContainsI:
    case T::NotContains:
    case T::NotContainsI:
      return 40;
    // And and Or share one priority, so "a || b && c" groups from the left as (a || b) && c.
    case T::And:
    case T::Or:
      return 50;
    case T::Lambda:
      return 60;
    // The loosest operator, so a comma in a call separates whole expressions.
    case T::ArrayDelimiter:
      return 70;
    default:
      return std::nullopt;
  }
}

Associativity Operators::AssociativityOf(TokenType type) {
  using T = TokenType;
  switch (type) {
    case T::Not:
    case T::UnaryPlus:
    case T::UnaryMinus:
    case T::Lambda:
      return Associativity::RightToLeft;
    default:
      return Associativity::LeftToRight;
  }
}

bool IsOperator(TokenType type) { return Operators::Priority(type).has_value(); }
bool IsUnaryOperator(TokenType type) {
  return type == TokenType::UnaryPlus || type == TokenType::UnaryMinus || type == TokenType::Not;
}
bool IsBinaryOperator(TokenType type) { return IsOperator(type) && !IsUnaryOperator(type); }
// Takes the operators declared after ShiftRight, except member access and calls, so ArrayDelimiter
// and Lambda count as well.
bool IsBooleanOperator(TokenType type) {
  return IsOperator(type) && Ordinal(type) > Ordinal(TokenType::ShiftRight) &&
         type != TokenType::PropertyAccess && type != TokenType::InvokeMethod;
}
bool IsSymbol(TokenType type) {
  // Covers the range from Symbol to Null, which means names and constants alike.
  return Ordinal(type) >= Ordinal(TokenType::Symbol) && Ordinal(type) <= Ordinal(TokenType::Null);
}
bool IsConstant(TokenType type) {
  return Ordinal(type) >= Ordinal(TokenType::String) && Ordinal(type) <= Ordinal(TokenType::Null);
}

std::string CompilerToken::ToString() const {
  std::string out(TokenTypeName(Type));
  out += ": ";
  // Without a value the text ends in ": ", with the space kept.
  if (Value) out += *Value;
  return out;
}

ASTNode::~ASTNode() {
  std::vector<NodePtr> pending;
  auto take = [&pending](NodePtr& child) {
    // Only a child with no other owner is queued; a shared one just loses this reference and lives
    // on.
    if (child && child.use_count() == 1) pending.push_back(std::move(child));
    child.reset();
  };
  take(Left);
  take(Right);
  while (!pending.empty()) {
    NodePtr node = std::move(pending.back());
    pending.pop_back();
    // The children are taken before the node dies at the end of this pass, so its own destructor
    // finds nothing to descend into.
    take(node->Left);
    take(node->Right);
  }
}

std::string NodeText(const NodePtr& root) {
  std::string out;
  // Each entry is a node and how far its text has been written.
  std::vector<std::pair<const ASTNode*, int>> stack;
  if (root) stack.emplace_back(root.get(), 0);
  while (!stack.empty()) {
    auto& [node, stage] = stack.back();
    if (stage == 0) {
      out += "<";
      // The stage must be advanced before the push, because emplace_back may move the entries and
      // leave node and stage dangling.
      stage = 1;
      if (node->Left) stack.emplace_back(node->Left.get(), 0);
    } else if (stage == 1) {
      out += " ";
      out += node->Token.ToString();
      out += " ";
      stage = 2;
      if (node->Right) stack.emplace_back(node->Right.get(), 0);
    } else {
      out += ">";
      stack.pop_back();
    }
  }
  return out;
}

// The temporary pointer has no control block, so dropping it does not delete the node; NodeText
// only reads through it.
std::string ASTNode::ToString() const {
  // NodeText works on shared pointers; wrap this node without owning it.
  return NodeText(NodePtr(NodePtr(), const_cast<ASTNode*>(this)));
}

// The base is initialized first, so text is still intact there before it is moved into _text.
ParseException::ParseException(std::string text, int32_t index)
    : std::runtime_error(text + ", Position: " + std::to_string(index)),
      _text(std::move(text)),
      _index(index) {}

std::vector<NodePtr> FilterCompiler::Parse(std::string_view text) {
  Tokenizer tokenizer(text);
  // With recovery on, bad characters arrive as Symbol tokens, so what fails here is the building
  // of the trees.
  auto trees = ASTBuilder::Generate([&tokenizer] { return tokenizer.Next(true); });
  if (!trees) throw std::invalid_argument("Value cannot be null.");
  return std::move(*trees);
}

}  // namespace adv::tessalin
