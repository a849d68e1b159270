// A small compiler for filter expressions such as lflg[3] == 1 && lwrk[0] >= 2: a tokenizer
// with error recovery and an operator-precedence builder of syntax trees.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace adv::tessalin {

enum class TokenType : int32_t {
  UnaryPlus = 0,
  UnaryMinus = 1,
  Plus = 2,
  Minus = 3,
  Multiply = 4,
  Divide = 5,
  Modulo = 6,
  ShiftLeft = 7,
  ShiftRight = 8,
  Equals = 9,
  EqualsI = 10,
  NotEquals = 11,
  NotEqualsI = 12,
  Regexp = 13,
  NotRegexp = 14,
  Contains = 15,
  ContainsI = 16,
  NotContains = 17,
  NotContainsI = 18,
  And = 19,
  Or = 20,
  Not = 21,
  LessThan = 22,
  GreaterThan = 23,
  LessThanEquals = 24,
  GreaterThanEquals = 25,
  OpenBracket = 26,
  CloseBracket = 27,
  ArrayStart = 28,
  ArrayEnd = 29,
  ArrayDelimiter = 30,
  ArrayNode = 31,
  IndexerStart = 32,
  IndexerEnd = 33,
  IndexerNode = 34,
  Lambda = 35,
  LambdaParameter = 36,
  PropertyAccess = 37,
  InvokeMethod = 38,
  Symbol = 39,
  String = 40,
  Double = 41,
  Long = 42,
  ULong = 43,
  Bool = 44,
  Null = 45,
  Nop = 46,
  Error = 47,
};

// Declared for completeness; the compiler does not use it.
enum class SyntaxType : int32_t { Constant = 0, Operator = 1, Keyword = 2, Argument = 3, Identifier = 4, String = 5, Error = 6 };

enum class Associativity : int32_t { LeftToRight = 0, RightToLeft = 1 };

std::string_view TokenTypeName(TokenType type);

// Classification of token types.
bool IsOperator(TokenType type);
bool IsUnaryOperator(TokenType type);
bool IsBinaryOperator(TokenType type);
bool IsBooleanOperator(TokenType type);
bool IsSymbol(TokenType type);
bool IsConstant(TokenType type);

struct Operators {
  // Lower binds tighter; nullopt for a type that is no operator.
  static std::optional<uint8_t> Priority(TokenType type);
  static Associativity AssociativityOf(TokenType type);
};

struct CompilerToken {
  TokenType Type = TokenType::Nop;
  // Text of names, numbers and strings; nullopt for tokens of fixed text.
  std::optional<std::string> Value;
  // Index of the first character and characters covered, in UTF-16 units.
  int32_t Position = 0;
  int32_t Length = 0;

  bool IsOperator() const { return tessalin::IsOperator(Type); }
  bool IsUnaryOperator() const { return tessalin::IsUnaryOperator(Type); }
  bool IsBinaryOperator() const { return tessalin::IsBinaryOperator(Type); }
  bool IsBooleanOperator() const { return tessalin::IsBooleanOperator(Type); }
  bool IsSymbol() const { return tessalin::IsSymbol(Type); }
  bool IsConstant() const { return tessalin::IsConstant(Type); }
  // "Type: Value".
  std::string ToString() const;
};

struct ASTNode;
using NodePtr = std::shared_ptr<ASTNode>;

struct ASTNode {
  ASTNode() = default;
  explicit ASTNode(CompilerToken token, NodePtr left = nullptr, NodePtr right = nullptr)
      : Token(std::move(token)), Left(std::move(left)), Right(std::move(right)) {}
  // Frees deep trees without deep recursion.
  ~ASTNode();
  ASTNode(const ASTNode&) = delete;
  ASTNode& operator=(const ASTNode&) = delete;

  CompilerToken Token;
  NodePtr Left;   // absent for operands
  NodePtr Right;  // absent for operands and unary operators

  // "<left token right>", absent children as empty text.
  std::string ToString() const;
};
using IASTNode = ASTNode;

// Text form of a node; empty text for an absent node.
std::string NodeText(const NodePtr& node);

class ParseException : public std::runtime_error {
 public:
  ParseException(std::string text, int32_t index);
  const std::string& Text() const { return _text; }
  int32_t Index() const { return _index; }

 private:
  std::string _text;
  int32_t _index;
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text);
  // The next token, or nullopt at the end. Without recovery, errors throw ParseException;
  // with it, the offending character becomes a Symbol token.
  std::optional<CompilerToken> Next(bool errorRecovery);
  // Every remaining token.
  std::vector<CompilerToken> Parse(bool errorRecovery);

 private:
  std::u16string _text;
  int32_t _index = 0;
};

class ASTBuilder {
 public:
  using TokenSource = std::function<std::optional<CompilerToken>()>;
  // The trees of the tokens, or nullopt when building failed.
  static std::optional<std::vector<NodePtr>> Generate(const TokenSource& tokens);
  static std::optional<std::vector<NodePtr>> Generate(const std::vector<CompilerToken>& tokens);
};

class FilterCompiler {
 public:
  // The trees of `text` (normally one), tokenized with error recovery. Throws
  // std::invalid_argument when the trees cannot be built.
  static std::vector<NodePtr> Parse(std::string_view text);
};

}  // namespace adv::tessalin
