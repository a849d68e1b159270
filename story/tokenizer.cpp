/*
 * Turns condition text into a flat list of tokens. The constructor converts the UTF-8 input to
 * UTF-16, and Parse calls Next until the text runs out. Next moves the shared cursor _index past
 * one token per call, so token positions and lengths count UTF-16 units, not input bytes.
 * Operators and brackets are told apart by lookahead, quoted text is unescaped, and what remains
 * is read as a word that WordType classifies.
 */
#include <limits>

#include "base/text.h"
#include "story/filter_compiler.h"

namespace adv::tessalin {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The dot is not listed because its meaning depends on how the word began; the word loop in Next
// decides on it.
bool EndsWord(char16_t c) {
  switch (c) {
    case u'(': case u')': case u'{': case u'}': case u'[': case u']':
    case u',': case u'=': case u'!': case u'&': case u'|': case u'"': case u'\'':
    case u'>': case u'<': case u'+': case u'-': case u'*': case u'/': case u'%':
    case u' ': case u'\t': case u'\r': case u'\n':
      return true;
    default:
      return false;
  }
}

// The word is never empty, as Next has already consumed its first character. "12" is a Long, "1.5"
// a Double, "12a" a Symbol and "TRUE" a Bool.
TokenType WordType(std::u16string_view word) {
  bool numeric = true;
  bool point = false;
  for (char16_t c : word) {
    if (c == u'.') {
      point = true;
    } else if (!IsDigit(c)) {
      numeric = false;
      break;
    }
  }
  if (numeric) {
    if (point) return TokenType::Double;
    // Between digit strings of equal length, text order is numeric order, so no parsing is needed
    // that could overflow: "2147483647" is still a Long, "2147483648" a ULong.
    if (word.size() < 10 || (word.size() == 10 && word <= u"2147483647")) return TokenType::Long;
    return TokenType::ULong;
  }
  // "false" is the longest keyword, so longer words skip the lowercase copy.
  if (word.size() <= 5) {
    std::u16string lower(word);
    for (char16_t& c : lower) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    if (lower == u"true" || lower == u"false") return TokenType::Bool;
    if (lower == u"null") return TokenType::Null;
  }
  return TokenType::Symbol;
}

}  // namespace

Tokenizer::Tokenizer(std::string_view text) : _text(base::ToUtf16(text)) {
  // Positions are int32: longer text is cut (far beyond any condition).
  if (_text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2)) {
    // Stopping at half the int32 range also keeps _index plus a small lookahead from overflowing.
    _text.resize(std::numeric_limits<int32_t>::max() / 2);
  }
}

// Reads on from the cursor, so a second call on the same tokenizer returns an empty list.
std::vector<CompilerToken> Tokenizer::Parse(bool errorRecovery) {
  std::vector<CompilerToken> tokens;
  while (auto t = Next(errorRecovery)) tokens.push_back(std::move(*t));
  return tokens;
}

std::optional<CompilerToken> Tokenizer::Next(bool errorRecovery) {
  const int32_t n = static_cast<int32_t>(_text.size());
  while (_index < n && (_text[_index] == u' ' || _text[_index] == u'\t' || _text[_index] == u'\n' ||
                        _text[_index] == u'\r')) {
    ++_index;
  }
  if (_index >= n) return std::nullopt;

  const int32_t start = _index;
  const char16_t c = _text[_index++];
  // Past the end this gives a zero character, which matches no operator. _index already stands
  // after c, so peek(0) is the character following it.
  auto peek = [&](int32_t k) -> char16_t { return _index + k < n ? _text[_index + k] : u'\0'; };
  // The cursor moves before the length is taken: "!=@i" at 0 has _index 1, adds 3 and gets length
  // 4.
  auto token = [&](TokenType type, int32_t extra = 0) {
    _index += extra;
    return CompilerToken{type, std::nullopt, start, _index - start};
  };
  // In recovery the offending character becomes a one-character Symbol; _index is already past it,
  // so Parse still advances.
  auto error = [&](const char* message) {
    if (!errorRecovery) throw ParseException(message, start + 1);
    return CompilerToken{TokenType::Symbol, base::ToUtf8(std::u16string(1, c)), start, 1};
  };

  switch (c) {
    case u'!':
      if (peek(0) == u'~') return token(TokenType::NotRegexp, 1);
      if (peek(0) == u'=') {
        // Longer operators are tested first, otherwise "!=@i" would end as "!=@" and leave the "i"
        // to the next word.
        if (peek(1) == u'@' && peek(2) == u'i') return token(TokenType::NotContainsI, 3);
        if (peek(1) == u'@') return token(TokenType::NotContains, 2);
        if (peek(1) == u'i') return token(TokenType::NotEqualsI, 2);
        return token(TokenType::NotEquals, 1);
      }
      return token(TokenType::Not);
    case u'=':
      if (peek(0) == u'=') {
        if (peek(1) == u'i') return token(TokenType::EqualsI, 2);
        return token(TokenType::Equals, 1);
      }
      if (peek(0) == u'~') return token(TokenType::Regexp, 1);
      if (peek(0) == u'@') {
        if (peek(1) == u'i') return token(TokenType::ContainsI, 2);
        return token(TokenType::Contains, 1);
      }
      if (peek(0) == u'>') return token(TokenType::Lambda, 1);
      return error("Must be '=', '~' or '@' after '='.");
    case u'<':
      if (peek(0) == u'<') return token(TokenType::ShiftLeft, 1);
      if (peek(0) == u'=') return token(TokenType::LessThanEquals, 1);
      return token(TokenType::LessThan);
    case u'>':
      if (peek(0) == u'>') return token(TokenType::ShiftRight, 1);
      if (peek(0) == u'=') return token(TokenType::GreaterThanEquals, 1);
      return token(TokenType::GreaterThan);
    case u'&':
      if (peek(0) == u'&') return token(TokenType::And, 1);
      return error("Must be '&' after '&'.");
    case u'|':
      if (peek(0) == u'|') return token(TokenType::Or, 1);
      return error("Must be '|' after '|'.");
    case u'%': return token(TokenType::Modulo);
    case u'(': return token(TokenType::OpenBracket);
    case u')': return token(TokenType::CloseBracket);
    case u'*': return token(TokenType::Multiply);
    case u'+': return token(TokenType::Plus);
    case u',': return token(TokenType::ArrayDelimiter);
    case u'-': return token(TokenType::Minus);
    case u'.': return token(TokenType::PropertyAccess);
    case u'/': return token(TokenType::Divide);
    case u'[': return token(TokenType::IndexerStart);
    case u']': return token(TokenType::IndexerEnd);
    case u'{': return token(TokenType::ArrayStart);
    case u'}': return token(TokenType::ArrayEnd);
    case u'"':
    case u'\'': {
      std::u16string value;
      while (_index < n) {
        const char16_t ch = _text[_index++];
        if (ch == c) return CompilerToken{TokenType::String, base::ToUtf8(value), start, _index - start};
        if (ch == u'\\') {
          // A backslash keeps the following character only if that is the enclosing quote or
          // another backslash. Before anything else the backslash is dropped and the character is
          // read normally.
          if (_index < n && (_text[_index] == c || _text[_index] == u'\\')) value += _text[_index++];
          continue;
        }
        value += ch;
      }
      // The text ended inside the string; a quote as the very last character is an empty one.
      if (!errorRecovery && start != n - 1) throw ParseException("Unexpected string termination.", n - 1);
      return CompilerToken{TokenType::String, base::ToUtf8(value), start, _index - start};
    }
    // A word starting with a digit keeps its dots, so "1.5" is one token, while "a.b" gives
    // Symbol, PropertyAccess, Symbol. A sign is never part of a number: "-5" gives Minus, then
    // Long.
    default: {
      const bool digitStart = IsDigit(c);
      while (_index < n && !EndsWord(_text[_index]) && (digitStart || _text[_index] != u'.')) ++_index;
      std::u16string_view word(_text.data() + start, static_cast<size_t>(_index - start));
      return CompilerToken{WordType(word), base::ToUtf8(word), start, _index - start};
    }
  }
}

}  // namespace adv::tessalin
