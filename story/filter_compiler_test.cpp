/*
 * Checks the filter compiler from both ends: whole texts are compiled and compared by tree shape,
 * and the tokenizer is run alone for types, lengths, positions and error messages. Shape and
 * Shapes turn trees into short strings, so a table row can state the expected nesting in one line.
 * Other tests cover inputs that cannot be built, the printed forms, a very deep tree and the
 * classification of token types.
 */
#include "story/filter_compiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace adv::tessalin {
namespace {

// Compact tree form: Type:value for leaves, Type(left,right) otherwise, "-" when absent.
std::string Shape(const NodePtr& n) {
  // An absent child shows as "-", which keeps it apart from a Nop node, shown as "Nop:".
  if (!n) return "-";
  // Only leaves show their value, so an operator with children is compared by type and nesting
  // alone.
  if (!n->Left && !n->Right) {
    return std::string(TokenTypeName(n->Token.Type)) + ":" + n->Token.Value.value_or("");
  }
  // Recursive, so it suits only the small trees of these tables; the deep test uses NodeText.
  return std::string(TokenTypeName(n->Token.Type)) + "(" + Shape(n->Left) + "," + Shape(n->Right) + ")";
}

std::vector<std::string> Shapes(std::string_view text) {
  std::vector<std::string> out;
  for (const NodePtr& n : FilterCompiler::Parse(text)) out.push_back(Shape(n));
  return out;
}

// The rows fix precedence, associativity and the repair of incomplete text. For example, "-1" is a
// unary node, "(-1)" is a Minus with a Nop on the left, and "lflg[3" is closed as if the bracket
// were there.
TEST(FilterCompilerTest, TreeShapes) {
  struct Case {
    const char* text;
    std::vector<std::string> trees;
  } cases[] = {
      {"lflg[3]==1", {"Equals(IndexerNode(Symbol:lflg,Long:3),Long:1)"}},
      {"lflg[3] == 1 && lwrk[0] >= 2",
       {"And(Equals(IndexerNode(Symbol:lflg,Long:3),Long:1),"
        "GreaterThanEquals(IndexerNode(Symbol:lwrk,Long:0),Long:2))"}},
      {"a b", {"Symbol:a", "Symbol:b"}},
      {"-1", {"UnaryMinus(Long:1,-)"}},
      {"(-1)", {"Minus(Nop:,Long:1)"}},
      {"a ==", {"Equals(Symbol:a,-)"}},
      {"f()", {"InvokeMethod(Symbol:f,Nop:)"}},
      {"f(x, y)", {"InvokeMethod(Symbol:f,ArrayDelimiter(Symbol:x,Symbol:y))"}},
      {"a.b(1)", {"InvokeMethod(PropertyAccess(Symbol:a,Symbol:b),Long:1)"}},
      {"'it\\'s'", {"String:it's"}},
      {"\"a\\\"b\\\\c\\d\"", {"String:a\"b\\cd"}},
      {"\"open", {"String:open"}},
      {"2147483647", {"Long:2147483647"}},
      {"2147483648", {"ULong:2147483648"}},
      {"0000000001", {"Long:0000000001"}},
      {"1.5", {"Double:1.5"}},
      {"a.5", {"PropertyAccess(Symbol:a,Long:5)"}},
      {"TRUE", {"Bool:TRUE"}},
      {"Null", {"Null:Null"}},
      {"a = b", {"Symbol:a", "Symbol:=", "Symbol:b"}},
      {"a & b | c", {"Symbol:a", "Symbol:&", "Symbol:b", "Symbol:|", "Symbol:c"}},
      {"", {"Nop:*ERROR*"}},
      {" \t\r\n", {"Nop:*ERROR*"}},
      {"lflg[3", {"IndexerNode(Symbol:lflg,Long:3)"}},
      {"a[b[1", {"IndexerNode(Symbol:a,IndexerNode(Symbol:b,Long:1))"}},
      {"1 + 2 * 3", {"Plus(Long:1,Multiply(Long:2,Long:3))"}},
      {"1 - 2 - 3", {"Minus(Minus(Long:1,Long:2),Long:3)"}},
      {"1 << 2 < 3", {"LessThan(ShiftLeft(Long:1,Long:2),Long:3)"}},
      {"a || b && c", {"And(Or(Symbol:a,Symbol:b),Symbol:c)"}},
      {"!a && b", {"And(Not(Symbol:a,-),Symbol:b)"}},
      {"- -a", {"UnaryMinus(UnaryMinus(Symbol:a,-),-)"}},
      {"x => y => z", {"Lambda(Symbol:x,Lambda(Symbol:y,Symbol:z))"}},
      {"{1, 2, 3}", {"ArrayNode(ArrayDelimiter(Long:1,ArrayDelimiter(Long:2,Long:3)),Nop:)"}},
      {"{1,}", {"ArrayNode(Long:1,Nop:)"}},
      {"{}", {"ArrayNode:{"}},
      {"{1", {"ArrayNode(Long:1,Nop:)"}},
      {"a =~ 'x' || b !=@i c", {"Or(Regexp(Symbol:a,String:x),NotContainsI(Symbol:b,Symbol:c))"}},
  };
  for (const Case& k : cases) {
    // Comparing whole vectors also checks how many trees a text gives: "a = b" gives three,
    // because the lone "=" becomes a Symbol between two others.
    EXPECT_EQ(Shapes(k.text), k.trees) << k.text;
  }
}

TEST(FilterCompilerTest, BuildFailuresMakeParseFail) {
  // These fail in the builder, not in the tokenizer: an index of more than one value, closing
  // marks without an opening one, and an indexer without an index.
  for (const char* text : {"lflg[1 + 2]", ")", "a)", "a]", "}", "[]"}) {
    EXPECT_THROW(FilterCompiler::Parse(text), std::invalid_argument) << text;
    // Repeats the input through the overload that takes a finished token list, which reports the
    // failure as nullopt instead of throwing.
    Tokenizer tokenizer(text);
    EXPECT_FALSE(ASTBuilder::Generate(tokenizer.Parse(true)).has_value()) << text;
  }
}

TEST(FilterCompilerTest, ErrorNodeAndTextForms) {
  auto trees = FilterCompiler::Parse("");
  ASSERT_EQ(trees.size(), 1u);
  // The error node belongs to no character, hence position -1 and length 0.
  EXPECT_EQ(trees[0]->Token.Position, -1);
  EXPECT_EQ(trees[0]->Token.Length, 0);
  EXPECT_EQ(trees[0]->ToString(), "< Nop: *ERROR* >");
  auto eq = FilterCompiler::Parse("a == 1");
  // Two spaces follow "Equals:" because the token text already ends in one when there is no value,
  // and the node text adds another.
  EXPECT_EQ(eq[0]->ToString(), "<< Symbol: a > Equals:  < Long: 1 >>");
  EXPECT_EQ((CompilerToken{TokenType::Symbol, "x", 0, 1}).ToString(), "Symbol: x");
  EXPECT_EQ(NodeText(nullptr), "");
}

// Each minus follows another operator or the start, so all are unary and nest to a depth of
// 200000. Building, printing and destroying the tree must all work without recursion.
TEST(FilterCompilerTest, DeepInputDoesNotExhaustTheStack) {
  std::string text(200000, '-');
  text += "1";
  auto trees = FilterCompiler::Parse(text);
  ASSERT_EQ(trees.size(), 1u);
  // Every node writes at least its angle brackets, so the text must be longer than the number of
  // signs.
  EXPECT_EQ(NodeText(trees[0]).size() > 200000, true);
}

// Operators that begin alike are listed together, such as "!", "!=", "!=@" and "!=@i", to show
// that the longest match wins.
TEST(TokenizerTest, OperatorsAndPositions) {
  struct Case {
    const char* text;
    TokenType type;
    int32_t length;
  } cases[] = {
      {"!~", TokenType::NotRegexp, 2},     {"!=@i", TokenType::NotContainsI, 4},
      {"!=@", TokenType::NotContains, 3},  {"!=i", TokenType::NotEqualsI, 3},
      {"!=", TokenType::NotEquals, 2},     {"!", TokenType::Not, 1},
      {"==i", TokenType::EqualsI, 3},      {"==", TokenType::Equals, 2},
      {"=~", TokenType::Regexp, 2},        {"=@i", TokenType::ContainsI, 3},
      {"=@", TokenType::Contains, 2},      {"=>", TokenType::Lambda, 2},
      {"<<", TokenType::ShiftLeft, 2},     {"<=", TokenType::LessThanEquals, 2},
      {"<", TokenType::LessThan, 1},       {">>", TokenType::ShiftRight, 2},
      {">=", TokenType::GreaterThanEquals, 2}, {">", TokenType::GreaterThan, 1},
      {"&&", TokenType::And, 2},           {"||", TokenType::Or, 2},
      {"%", TokenType::Modulo, 1},         {"'", TokenType::String, 1},
  };
  for (const Case& k : cases) {
    // The two leading spaces make the expected position 2, so a tokenizer that counted from the
    // token itself would fail.
    Tokenizer t(std::string("  ") + k.text);
    auto tokens = t.Parse(false);
    // A single token proves that a longer operator was not split into parts.
    ASSERT_EQ(tokens.size(), 1u) << k.text;
    EXPECT_EQ(tokens[0].Type, k.type) << k.text;
    EXPECT_EQ(tokens[0].Position, 2) << k.text;
    EXPECT_EQ(tokens[0].Length, k.length) << k.text;
  }
  // Positions count UTF-16 units.
  auto tokens = Tokenizer("\xE3\x81\x82\xF0\x9F\x98\x80 x").Parse(false);
  ASSERT_EQ(tokens.size(), 2u);
  // The first character takes one UTF-16 unit and the second a surrogate pair, which makes 3; the
  // space is unit 3, so x is at 4.
  EXPECT_EQ(tokens[0].Length, 3);
  EXPECT_EQ(tokens[1].Position, 4);
  EXPECT_EQ(tokens[1].Value, "x");
}

// For a lone sign the position is that of the character after it, even past the end: "&" reports
// 1. The open string reports its last character, so "'abc" gives 3.
TEST(TokenizerTest, ErrorsWithoutRecovery) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"a = b", "Must be '=', '~' or '@' after '='., Position: 3"},
      {"&", "Must be '&' after '&'., Position: 1"},
      {"x |y", "Must be '|' after '|'., Position: 3"},
      {"'abc", "Unexpected string termination., Position: 3"},
  };
  for (const Case& k : cases) {
    Tokenizer t(k.text);
    try {
      t.Parse(false);
      // Reached only when no exception was thrown.
      ADD_FAILURE() << k.text;
    } catch (const ParseException& e) {
      EXPECT_STREQ(e.what(), k.message);
    }
  }
}

// Checks the edges of the enum ranges: ShiftRight lies just outside the boolean operators, and
// Symbol is a symbol but not yet a constant.
TEST(TokenizerTest, Classification) {
  EXPECT_TRUE(IsBooleanOperator(TokenType::ArrayDelimiter));
  EXPECT_TRUE(IsBooleanOperator(TokenType::Lambda));
  EXPECT_FALSE(IsBooleanOperator(TokenType::ShiftRight));
  EXPECT_FALSE(IsBooleanOperator(TokenType::InvokeMethod));
  // Brackets have no priority, which is what makes a type an operator.
  EXPECT_FALSE(IsOperator(TokenType::OpenBracket));
  EXPECT_TRUE(IsBinaryOperator(TokenType::PropertyAccess));
  EXPECT_FALSE(IsBinaryOperator(TokenType::Not));
  EXPECT_TRUE(IsSymbol(TokenType::Symbol));
  EXPECT_FALSE(IsConstant(TokenType::Symbol));
  EXPECT_TRUE(IsConstant(TokenType::Null));
  EXPECT_EQ(TokenTypeName(TokenType::Error), "Error");
}

}  // namespace
}  // namespace adv::tessalin
