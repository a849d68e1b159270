/*
 * Builds expression trees from filter tokens with two stacks, one for operators and one for
 * operands. Feed takes the tokens in order and Finish closes whatever is still open, so unfinished
 * text can still give a tree. Round brackets wait on the operator stack, while the start markers
 * of indexers and arrays wait among the operands until their end token folds them into a node. Two
 * operands in a row end an expression, which is why the result is a list of trees. Errors are
 * thrown inside and leave Generate as an empty optional.
 */
#include "story/filter_compiler.h"

namespace adv::tessalin {
namespace {

using T = TokenType;

NodePtr MakeNode(CompilerToken token, NodePtr left = nullptr, NodePtr right = nullptr) {
  return std::make_shared<ASTNode>(std::move(token), std::move(left), std::move(right));
}

// A filler for an operand that was never written. Unlike nullptr it is a real node with a
// position.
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
    // A sign with nothing before it, or with an operator before it, has no left operand and
    // becomes unary: the minus in "-b", but not the one in "a - b".
    if ((t.Type == T::Plus || t.Type == T::Minus) && (!_prev || IsOperator(_prev->Type))) {
      t.Type = t.Type == T::Plus ? T::UnaryPlus : T::UnaryMinus;
    }
    // Two operands in a row: the first ends its expression.
    if (IsSymbol(t.Type) && _prev && IsSymbol(_prev->Type)) {
      while (!_ops.empty()) ApplyTop();
      // For "a b" the tree of a moves to the results here, and b starts the next one.
      if (!_values.empty()) {
        _result.push_back(std::move(_values.back()));
        _values.pop_back();
      }
      _prev.reset();
    }
    CompilerToken current = t;
    if (_inArray && t.Type == T::ArrayDelimiter) {
      // Inside an array a delimiter is kept as a leaf among the operands. AssembleArray links the
      // elements later.
      t.Value = ",";
      _values.push_back(MakeNode(t));
    } else {
      if (t.Type == T::ArrayEnd) {
        _inArray = false;
      } else if (t.Type == T::ArrayStart) {
        _inArray = true;
      }
      // Remembers that a right operand is due. After "a >=" nothing clears the flag, and Finish
      // supplies nullptr for it.
      if (t.IsOperator() && t.Type != T::UnaryPlus && t.IsBinaryOperator()) _waiting = true;

      if (t.IsSymbol() || t.Type == T::ArrayStart || t.Type == T::IndexerStart) {
        _values.push_back(MakeNode(t));
        _waiting = false;
      } else if (t.Type == T::ArrayEnd) {
        AssembleArray(t.Position);
      } else if (t.Type == T::IndexerEnd) {
        // Stored as the previous token, the finished IndexerNode lets PushOperator read a "("
        // after "x[1]" as a call.
        current = AssembleIndexer(t.Position);
      } else if (t.Type == T::CloseBracket) {
        const bool emptyPair = _prev && _prev->Type == T::OpenBracket;
        while (!_ops.empty() && _ops.back().Type != T::OpenBracket) ApplyTop();
        if (_ops.empty()) throw ParseException("Unmatched ')'.", t.Position);
        _ops.pop_back();
        // A call takes two operands, the callee and its argument. For "f()" the Nop fills the
        // argument's place; without it ApplyTop would take f as the right operand.
        if (emptyPair && !_ops.empty() && _ops.back().Type == T::InvokeMethod) {
          _values.push_back(NopNode(t.Position));
        }
      } else {
        PushOperator(t);
      }
    }
    _prev = std::move(current);
  }

  // To be called once, after the last token, since it moves the results out.
  std::vector<NodePtr> Finish() {
    if (_ops.empty() && _values.empty()) {
      // No tokens, or just "()", is not a failure: the caller gets a single Nop tree.
      return {MakeNode(CompilerToken{T::Nop, std::string("*ERROR*"), -1, 0})};
    }
    if (_waiting) _values.push_back(nullptr);
    // Close open indexers and arrays, the bottom-most marker deciding which comes next.
    for (;;) {
      // Scanning from the top and overwriting leaves the bottom-most marker. Each pass turns one
      // marker into a node or throws, so the loop ends. "a[1" becomes the same node as "a[1]".
      const ASTNode* bottom = nullptr;
      for (auto it = _values.rbegin(); it != _values.rend(); ++it) {
        if (IsMarker(*it)) bottom = it->get();
      }
      if (!bottom) break;
      if (bottom->Token.Type == T::IndexerStart) {
        AssembleIndexer(bottom->Token.Position);
      } else {
        AssembleArray(bottom->Token.Position);
      }
    }
    while (!_ops.empty()) {
      if (_ops.back().Type == T::OpenBracket) {
        // A bracket that was never closed is dropped, so "(a" gives a.
        _ops.pop_back();
        continue;
      }
      // The operand that is missing is the right one. Without this null on top, ApplyTop would
      // take the only value as the right operand.
      if (_values.size() == 1) _values.push_back(nullptr);
      ApplyTop();
    }
    // Nothing left to close the text with (a lone "(").
    if (_values.empty()) throw ParseException("Expression expected.", -1);
    _result.push_back(std::move(_values.back()));
    return std::move(_result);
  }

 private:
  // Applies the waiting operators that bind tighter than the new one, then pushes it. An open
  // bracket stops this, so operators outside it stay untouched.
  void PushOperator(const CompilerToken& t) {
    CompilerToken o = t;
    if (t.Type == T::OpenBracket) {
      if (!_prev || (_prev->Type != T::Symbol && _prev->Type != T::PropertyAccess &&
                     _prev->Type != T::IndexerNode)) {
        _ops.push_back(t);
        return;
      }
      o = CompilerToken{T::InvokeMethod, std::string("("), t.Position, t.Length};
    }
    const auto po = Operators::Priority(o.Type);
    if (!po) throw ParseException("Unexpected token.", o.Position);
    while (!_ops.empty() && _ops.back().Type != T::OpenBracket) {
      const CompilerToken& top = _ops.back();
      const uint8_t pt = Operators::Priority(top.Type).value_or(0);
      if (Operators::AssociativityOf(top.Type) == Associativity::LeftToRight) {
        // A smaller number binds tighter: a new 3 over a waiting 5 leaves the 5 on the stack. On
        // equal numbers a left-to-right operator is applied first, giving (a op b) op c.
        if (*po < pt) break;
      } else if (pt >= *po) {
        // Here equal numbers stop the loop as well, so right-to-left operators group as a op (b op
        // c).
        break;
      }
      ApplyTop();
    }
    _ops.push_back(o);
    if (o.Type == T::InvokeMethod) {
      // The bracket goes above the call, so ")" takes away the bracket alone and the call stays
      // until its priority applies it.
      _ops.push_back(CompilerToken{T::OpenBracket, std::string("("), o.Position, o.Length});
    }
    // Stands in for the left operand, so ApplyTop can pop two values for each operator.
    if (o.IsUnaryOperator()) _values.push_back(NopNode(o.Position));
  }

  NodePtr PopValue(int32_t position) {
    if (_values.empty()) return NopNode(position);
    NodePtr v = std::move(_values.back());
    _values.pop_back();
    return v;
  }

  // Needs a non-empty operator stack. Missing operands become Nop nodes and do not throw.
  void ApplyTop() {
    CompilerToken op = std::move(_ops.back());
    _ops.pop_back();
    NodePtr right = PopValue(op.Position);
    NodePtr left = PopValue(op.Position);
    if (op.IsUnaryOperator()) {
      // The operand of a unary operator ends up as the Left child; the Nop popped as its left side
      // is discarded.
      _values.push_back(MakeNode(std::move(op), std::move(right)));
    } else {
      _values.push_back(MakeNode(std::move(op), std::move(left), std::move(right)));
    }
  }

  // Folds the top of the stack, object, marker, index, into one node. Waiting operators are not
  // applied first, so "a[1+2]" has two values behind the marker and throws, as does "a[]".
  CompilerToken AssembleIndexer(int32_t position) {
    const size_t n = _values.size();
    if (n == 0) throw ParseException("Indexer should be one token.", position);
    const NodePtr& index = _values[n - 1];
    if (!index || index->Token.Type == T::IndexerStart) {
      throw ParseException("Indexer should be one token.", index ? index->Token.Position : position);
    }
    if (n < 2 || !_values[n - 2] || _values[n - 2]->Token.Type != T::IndexerStart) {
      throw ParseException("Indexer should be one token.",
                           n >= 2 && _values[n - 2] ? _values[n - 2]->Token.Position : index->Token.Position);
    }
    NodePtr indexNode = std::move(_values[n - 1]);
    const CompilerToken marker = _values[n - 2]->Token;
    _values.resize(n - 2);
    // Stays null when nothing precedes the bracket, as in "[1]".
    NodePtr object;
    if (!_values.empty()) {
      object = std::move(_values.back());
      _values.pop_back();
    }
    CompilerToken token{T::IndexerNode, std::string("["), marker.Position, marker.Length};
    _values.push_back(MakeNode(token, std::move(object), std::move(indexNode)));
    return token;
  }

  void AssembleArray(int32_t position) {
    const size_t n = _values.size();
    if (!_ops.empty() && n >= 2 && _values[n - 1] && _values[n - 2]) {
      const int32_t po = _ops.back().Position;
      // Applies an operator that stands between the last two values. In "{a+1}" the plus lies
      // between a and 1; in "x = {a, b}" the equals sign lies before both and has to wait.
      if (po < _values[n - 1]->Token.Position && po >= _values[n - 2]->Token.Position) ApplyTop();
    }
    size_t marker = _values.size();
    while (marker > 0) {
      --marker;
      if (_values[marker] && _values[marker]->Token.Type == T::ArrayStart) break;
      if (marker == 0) throw ParseException("Array should be closed.", position);
    }
    // With no values the loop above does not run at all, so this check guards the read of the
    // marker below.
    if (_values.empty()) throw ParseException("Array should be closed.", position);

    auto isDelimiter = [](const NodePtr& v) {
      return v && v->Token.Type == T::ArrayDelimiter && !v->Left && !v->Right;
    };
    NodePtr single;     // the only element so far
    NodePtr chain;      // delimiter chain, once a delimiter was seen
    bool needsLeft = false;
    bool any = false;
    // Goes from the last element back to the marker, so the chain nests to the right: {a, b, c}
    // becomes (a , (b , c)). A link whose element is missing keeps a null Left.
    for (size_t i = _values.size(); i-- > marker + 1;) {
      NodePtr item = std::move(_values[i]);
      const bool first = i == _values.size() - 1;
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
    // Copied before the resize, which drops the marker.
    const CompilerToken markerToken = _values[marker]->Token;
    _values.resize(marker);
    CompilerToken token{T::ArrayNode, std::string("{"), markerToken.Position, markerToken.Length};
    if (!any) {
      _values.push_back(MakeNode(token));
    } else {
      // A filled array has its element or chain on the Left and a Nop on the Right; an empty one
      // has no children.
      _values.push_back(MakeNode(token, chain ? std::move(chain) : std::move(single), NopNode(markerToken.Position)));
    }
  }

  std::vector<CompilerToken> _ops;
  std::vector<NodePtr> _values;  // nullptr stands for an absent operand
  std::vector<NodePtr> _result;
  std::optional<CompilerToken> _prev;
  bool _inArray = false;
  bool _waiting = false;
};

}  // namespace

std::optional<std::vector<NodePtr>> ASTBuilder::Generate(const TokenSource& tokens) {
  // The token source runs inside the try as well, so an exception it throws also gives none.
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
  return Generate([&]() -> std::optional<CompilerToken> {
    if (i >= tokens.size()) return std::nullopt;
    return tokens[i++];
  });
}

}  // namespace adv::tessalin
