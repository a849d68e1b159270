/*
 * Turns a stream of tokens into syntax trees by the shunting-yard method: operands wait on a value
 * stack, operators on another, and applying an operator replaces its operands with one node.
 * Generate passes the tokens to Feed one by one, then calls Finish to close what is still open;
 * Finish moves the result out, so a builder serves one run. Opening marks of indexers and arrays
 * sit among the values, where the closing token looks for them. One text can give several trees,
 * because two adjacent operands end an expression. Exceptions thrown on the way leave Generate as
 * nullopt.
 */
#include "story/engine/filter_compiler.h"

namespace adv::tessalin {
namespace {

using T = TokenType;

NodePtr MakeNode(CompilerToken token, NodePtr left = nullptr, NodePtr right = nullptr) {
  return std::make_shared<ASTNode>(std::move(token), std::move(left), std::move(right));
}

// Fills an operand slot with a real node, whereas nullptr on the value stack means the operand is
// absent from the tree.
NodePtr NopNode(int32_t position) {
  return MakeNode(CompilerToken{T::Nop, std::string(), position, 0});
}

bool IsMarker(const NodePtr& node) {
  return node && (node->Token.Type == T::IndexerStart || node->Token.Type == T::ArrayStart);
}

// The shunting-yard state of one Generate call.
class Builder {
 public:
  void Feed(CompilerToken t) {
    // A sign is unary at the start or after an operator. An opening bracket is not an operator, so
    // the sign in "(-1)" stays Minus and later gets a Nop as its left operand.
    if ((t.Type == T::Plus || t.Type == T::Minus) && (!prev_ || IsOperator(prev_->Type))) {
      t.Type = t.Type == T::Plus ? T::UnaryPlus : T::UnaryMinus;
    }
    // Two operands in a row: the first ends its expression.
    if (IsSymbol(t.Type) && prev_ && IsSymbol(prev_->Type)) {
      while (!ops_.empty()) ApplyTop();
      // For "a b" this stores a as a finished tree, and b then starts the next one.
      if (!values_.empty()) {
        result_.push_back(std::move(values_.back()));
        values_.pop_back();
      }
      prev_.reset();
    }
    CompilerToken current = t;
    // Inside braces a comma is kept as a value for AssembleArray to find. Elsewhere it is the
    // loosest operator, so "f(x, y)" gets both arguments as one ArrayDelimiter node.
    if (inArray_ && t.Type == T::ArrayDelimiter) {
      t.Value = ",";
      values_.push_back(MakeNode(t));
    } else {
      if (t.Type == T::ArrayEnd) {
        inArray_ = false;
      } else if (t.Type == T::ArrayStart) {
        inArray_ = true;
      }
      // Remembers that a binary operator still lacks its right operand, which Finish needs to know
      // for "a ==".
      if (t.IsOperator() && t.Type != T::UnaryPlus && t.IsBinaryOperator()) waiting_ = true;

      if (t.IsSymbol() || t.Type == T::ArrayStart || t.Type == T::IndexerStart) {
        values_.push_back(MakeNode(t));
        waiting_ = false;
      } else if (t.Type == T::ArrayEnd) {
        AssembleArray(t.Position);
      } else if (t.Type == T::IndexerEnd) {
        // The previous token becomes IndexerNode, so that a following "(" is taken as a call.
        current = AssembleIndexer(t.Position);
      } else if (t.Type == T::CloseBracket) {
        const bool emptyPair = prev_ && prev_->Type == T::OpenBracket;
        while (!ops_.empty() && ops_.back().Type != T::OpenBracket) ApplyTop();
        if (ops_.empty()) throw ParseException("Unmatched ')'.", t.Position);
        ops_.pop_back();
        // "f()" has no argument to pop, so a Nop takes its place; otherwise the call would take f
        // as its argument.
        if (emptyPair && !ops_.empty() && ops_.back().Type == T::InvokeMethod) {
          values_.push_back(NopNode(t.Position));
        }
      } else {
        PushOperator(t);
      }
    }
    prev_ = std::move(current);
  }

  std::vector<NodePtr> Finish() {
    if (ops_.empty() && values_.empty()) {
      return {MakeNode(CompilerToken{T::Nop, std::string("*ERROR*"), -1, 0})};
    }
    // Gives "a ==" an absent right operand, so that a stays on the left.
    if (waiting_) values_.push_back(nullptr);
    // Close open indexers and arrays, the bottom-most marker deciding which comes next.
    for (;;) {
      const ASTNode* bottom = nullptr;
      for (auto it = values_.rbegin(); it != values_.rend(); ++it) {
        if (IsMarker(*it)) bottom = it->get();
      }
      // Each pass removes a marker or throws, so the loop ends. For "a[b[1" the first pass builds
      // b[1] and the second uses it as the index of a.
      if (!bottom) break;
      if (bottom->Token.Type == T::IndexerStart) {
        AssembleIndexer(bottom->Token.Position);
      } else {
        AssembleArray(bottom->Token.Position);
      }
    }
    while (!ops_.empty()) {
      // An unclosed "(" is dropped without an error.
      if (ops_.back().Type == T::OpenBracket) {
        ops_.pop_back();
        continue;
      }
      // With one value left, that value becomes the left operand: "== 1" gives Equals with 1 on
      // the left and nothing on the right.
      if (values_.size() == 1) values_.push_back(nullptr);
      ApplyTop();
    }
    // Nothing left to close the text with (a lone "(").
    if (values_.empty()) throw ParseException("Expression expected.", -1);
    result_.push_back(std::move(values_.back()));
    return std::move(result_);
  }

 private:
  void PushOperator(const CompilerToken& t) {
    CompilerToken o = t;
    if (t.Type == T::OpenBracket) {
      // A bracket after a name or an indexer is a call and goes on as an operator; any other
      // bracket only groups.
      if (!prev_ || (prev_->Type != T::Symbol && prev_->Type != T::PropertyAccess &&
                     prev_->Type != T::IndexerNode)) {
        ops_.push_back(t);
        return;
      }
      o = CompilerToken{T::InvokeMethod, std::string("("), t.Position, t.Length};
    }
    const auto po = Operators::Priority(o.Type);
    if (!po) throw ParseException("Unexpected token.", o.Position);
    // Applies waiting operators that must come before the new one; lower numbers bind tighter. In
    // "1 + 2 * 3" the 21 of Multiply is below the 22 of Plus, so Plus waits. Equal priorities
    // apply at once for left-to-right operators, giving (1 - 2) - 3, but wait for right-to-left
    // ones, so "x => y => z" nests to the right.
    while (!ops_.empty() && ops_.back().Type != T::OpenBracket) {
      const CompilerToken& top = ops_.back();
      const uint8_t pt = Operators::Priority(top.Type).value_or(0);
      if (Operators::AssociativityOf(top.Type) == Associativity::LeftToRight) {
        if (*po < pt) break;
      } else if (pt >= *po) {
        break;
      }
      ApplyTop();
    }
    ops_.push_back(o);
    if (o.Type == T::InvokeMethod) {
      // The bracket above the call keeps operators in the arguments from applying the call too
      // early.
      ops_.push_back(CompilerToken{T::OpenBracket, std::string("("), o.Position, o.Length});
    }
    // ApplyTop pops two values for any operator, so a unary one gets a dummy left value, which is
    // discarded there.
    if (o.IsUnaryOperator()) values_.push_back(NopNode(o.Position));
  }

  NodePtr PopValue(int32_t position) {
    if (values_.empty()) return NopNode(position);
    NodePtr v = std::move(values_.back());
    values_.pop_back();
    return v;
  }

  // Must be called with a non-empty operator stack. The right operand was pushed last, so it is
  // popped first; a unary operator stores its operand in Left.
  void ApplyTop() {
    CompilerToken op = std::move(ops_.back());
    ops_.pop_back();
    NodePtr right = PopValue(op.Position);
    NodePtr left = PopValue(op.Position);
    if (op.IsUnaryOperator()) {
      values_.push_back(MakeNode(std::move(op), std::move(right)));
    } else {
      values_.push_back(MakeNode(std::move(op), std::move(left), std::move(right)));
    }
  }

  // Expects the index on top and its marker right below it. Operators inside the brackets are not
  // applied first, so "lflg[1 + 2]" finds 1 where the marker should be and throws.
  CompilerToken AssembleIndexer(int32_t position) {
    const size_t n = values_.size();
    if (n == 0) throw ParseException("Indexer should be one token.", position);
    const NodePtr& index = values_[n - 1];
    if (!index || index->Token.Type == T::IndexerStart) {
      throw ParseException("Indexer should be one token.", index ? index->Token.Position : position);
    }
    if (n < 2 || !values_[n - 2] || values_[n - 2]->Token.Type != T::IndexerStart) {
      throw ParseException("Indexer should be one token.",
                           n >= 2 && values_[n - 2] ? values_[n - 2]->Token.Position : index->Token.Position);
    }
    NodePtr indexNode = std::move(values_[n - 1]);
    // Copied because the resize below destroys the marker node.
    const CompilerToken marker = values_[n - 2]->Token;
    values_.resize(n - 2);
    NodePtr object;
    if (!values_.empty()) {
      object = std::move(values_.back());
      values_.pop_back();
    }
    CompilerToken token{T::IndexerNode, std::string("["), marker.Position, marker.Length};
    values_.push_back(MakeNode(token, std::move(object), std::move(indexNode)));
    return token;
  }

  void AssembleArray(int32_t position) {
    const size_t n = values_.size();
    if (!ops_.empty() && n >= 2 && values_[n - 1] && values_[n - 2]) {
      const int32_t po = ops_.back().Position;
      // Applies the last operator only if it stands between the two top values, as in "{1 + 2}".
      // In "a == {1}" the operator comes before the brace and must wait for the whole array.
      if (po < values_[n - 1]->Token.Position && po >= values_[n - 2]->Token.Position) ApplyTop();
    }
    size_t marker = values_.size();
    while (marker > 0) {
      --marker;
      if (values_[marker] && values_[marker]->Token.Type == T::ArrayStart) break;
      if (marker == 0) throw ParseException("Array should be closed.", position);
    }
    if (values_.empty()) throw ParseException("Array should be closed.", position);

    auto isDelimiter = [](const NodePtr& v) {
      // A delimiter with children is already a finished node and counts as an element.
      return v && v->Token.Type == T::ArrayDelimiter && !v->Left && !v->Right;
    };
    NodePtr single;     // the only element so far
    NodePtr chain;      // delimiter chain, once a delimiter was seen
    bool needsLeft = false;
    bool any = false;
    // Walks from the last element to the first, so each delimiter can take everything on its
    // right: "{1, 2, 3}" becomes 1 joined to the pair of 2 and 3.
    for (size_t i = values_.size(); i-- > marker + 1;) {
      NodePtr item = std::move(values_[i]);
      const bool first = i == values_.size() - 1;
      if (isDelimiter(item)) {
        if (first) continue;  // a trailing delimiter before "}"
        NodePtr link = MakeNode(item->Token, nullptr, chain ? std::move(chain) : std::move(single));
        chain = std::move(link);
        needsLeft = true;
        any = true;
        continue;
      }
      any = true;
      if (chain && needsLeft) {
        chain->Left = std::move(item);
        needsLeft = false;
      } else if (chain || single) {
        // Two elements without a delimiter between them.
        CompilerToken made{T::ArrayDelimiter, std::string(","), item ? item->Token.Position : position, 0};
        chain = MakeNode(made, std::move(item), chain ? std::move(chain) : std::move(single));
      } else {
        single = std::move(item);
      }
    }
    const CompilerToken markerToken = values_[marker]->Token;
    values_.resize(marker);
    CompilerToken token{T::ArrayNode, std::string("{"), markerToken.Position, markerToken.Length};
    // "{}" gives a node without children, while a filled array has its elements in Left and a Nop
    // in Right.
    if (!any) {
      values_.push_back(MakeNode(token));
    } else {
      values_.push_back(MakeNode(token, chain ? std::move(chain) : std::move(single), NopNode(markerToken.Position)));
    }
  }

  std::vector<CompilerToken> ops_;
  std::vector<NodePtr> values_;  // nullptr stands for an absent operand
  std::vector<NodePtr> result_;
  // The token before the current one; it decides between unary and binary signs and between call
  // and group.
  std::optional<CompilerToken> prev_;
  bool inArray_ = false;
  bool waiting_ = false;
};

}  // namespace

// The token source runs inside the try block, so an exception from the tokenizer also gives
// nullopt, and trees finished earlier are lost.
std::optional<std::vector<NodePtr>> ASTBuilder::Generate(const TokenSource& tokens) {
  try {
    Builder builder;
    while (auto t = tokens()) builder.Feed(std::move(*t));
    return builder.Finish();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::vector<NodePtr>> ASTBuilder::Generate(const std::vector<CompilerToken>& tokens) {
  size_t i = 0;
  // Captures the index and the tokens by reference, which is enough because the source is used
  // only during this call.
  return Generate([&]() -> std::optional<CompilerToken> {
    if (i >= tokens.size()) return std::nullopt;
    return tokens[i++];
  });
}

}  // namespace adv::tessalin
