// Naming rules of the generated classes.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace kavro::gen {

// Field name to property name: first letter, letters after an underscore or a digit upper case,
// underscores dropped, everything else kept ("params_value_level2" -> "ParamsValueLevel2").
inline std::string PropertyName(std::string_view name) {
  std::string out;
  bool upper = true;
  for (char c : name) {
    if (c == '_') {
      upper = true;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      out += c;
      upper = true;
      continue;
    }
    out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return out;
}

inline std::string LowerFirst(std::string s) {
  if (!s.empty()) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  return s;
}

inline std::string Normalized(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Enum value name: the leading run spelling the enum's own name (ignoring case and underscores)
// is dropped with the underscore after it; the rest is converted letter by letter: a letter
// starting a word or after a digit is upper case, one after a lower-case letter is kept, any
// other is lower case ("TAG_TYPE_ADMIRAL_3" of TagType -> "Admiral3", "UpRight" stays).
inline std::string EnumValueName(std::string_view enumName, std::string_view valueName) {
  std::string prefix = Normalized(enumName);
  std::string_view rest = valueName;
  size_t i = 0, matched = 0;
  while (i < valueName.size() && matched < prefix.size()) {
    char c = valueName[i];
    if (c == '_') {
      ++i;
      continue;
    }
    if (std::tolower(static_cast<unsigned char>(c)) != prefix[matched]) break;
    ++i;
    ++matched;
  }
  if (matched == prefix.size()) {
    while (i < valueName.size() && valueName[i] == '_') ++i;
    if (i < valueName.size()) rest = valueName.substr(i);
  }
  std::string out;
  bool wordStart = true;
  char prev = 0;
  for (char c : rest) {
    if (c == '_') {
      wordStart = true;
      prev = c;
      continue;
    }
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      if (wordStart || std::isdigit(static_cast<unsigned char>(prev))) {
        out += static_cast<char>(std::toupper(u));
      } else if (std::islower(static_cast<unsigned char>(prev))) {
        out += c;
      } else {
        out += static_cast<char>(std::tolower(u));
      }
    } else {
      out += c;
    }
    wordStart = false;
    prev = c;
  }
  if (!out.empty() && std::isdigit(static_cast<unsigned char>(out[0]))) out = "_" + out;
  return out;
}

}  // namespace kavro::gen
