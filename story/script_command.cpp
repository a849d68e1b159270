/*
 * Keeps the parameters of one script line as text and converts them each time a typed value is
 * asked for. Set and Add fill the operand map; the bool, integer and float reads share
 * ReadConverted, and the helpers for time, alpha, order and position build on those reads.
 * GetAbsolute parses its own small coordinate syntax, and GetLocal derives the change from it.
 * Failed conversions go to InvokeScriptError together with the line's code. SetFileList is
 * separate: it fills the static fileList, measuring paths from resourcesPath, which must therefore
 * be set first.
 */
#include "story/script_command.h"

#include <filesystem>
#include <system_error>

#include "base/format.h"
#include "base/int32.h"
#include "base/parse.h"
#include "base/round.h"
#include "base/text.h"
#include "story/script_diagnostics.h"

namespace adv {

std::string ScriptCommand::resourcesPath = "Resources";
std::map<std::string, std::string> ScriptCommand::fileList;

namespace {

std::string BadValueText(const std::string& key, const std::optional<std::string>& value,
                         std::string_view type) {
  if (!value) return "Cannot convert a null value of " + key + " to " + std::string(type) + ".";
  return "Input string was not in a correct format: cannot convert \"" + *value + "\" of " + key +
         " to " + std::string(type) + ".";
}

}  // namespace

ScriptCommand::ScriptCommand(int32_t n, std::string l)
    : lineNumber(n), line(std::move(l)) {
  // Reads the member, because the parameter l has already been moved from.
  code = MakeCode(n, line);
}

std::string ScriptCommand::MakeCode(int32_t n, std::string_view l) {
  std::string out = "[";
  out += std::to_string(n);
  out += "] ";
  out += l;
  return out;
}

void ScriptCommand::ReportError(std::string_view message) const { InvokeScriptError(message, code); }

// Also true for a key stored with a null value, which Get cannot tell from an absent one.
bool ScriptCommand::IsSet(const std::string& key) const { return operand.contains(key); }

void ScriptCommand::Set(const std::string& key, std::optional<std::string> value) {
  if (key == "NUMBER") {
    std::optional<int32_t> n = value ? base::TryParseInt32(*value) : std::nullopt;
    if (n) {
      number = *n;
    } else {
      ReportError(BadValueText(key, value, "an integer"));
    }
  }
  // Runs even after a failed parse, so number can still be 3 while the operand reads "three". The
  // move comes last because the parse above needs the value.
  operand.insert_or_assign(key, std::move(value));
}

void ScriptCommand::Add(const std::string& key, const std::string& value) {
  std::optional<std::string>* stored = operand.get(key);
  if (!stored) {
    operand.insert_or_assign(key, std::optional<std::string>(value));
    return;
  }
  const std::string old = stored->value_or("");
  // A stored null is never taken as a number; it joins as empty text, so adding "5" to it gives
  // "+5".
  auto a = stored->has_value() ? base::TryParseInt32(old) : std::nullopt;
  auto b = base::TryParseInt32(value);
  if (a && b) {
    *stored = std::to_string(base::WrapAdd(*a, *b));
  } else {
    *stored = old + "+" + value;
  }
}

bool ScriptCommand::Unset(const std::string& key) { return operand.erase(key); }

std::optional<std::string> ScriptCommand::Get(const std::string& key) const {
  const std::optional<std::string>* v = operand.get(key);
  if (!v) return std::nullopt;
  return *v;
}

std::optional<std::vector<std::string>> ScriptCommand::GetArray(const std::string& key,
                                                                char32_t separator) const {
  auto v = Get(key);
  if (!v) return std::nullopt;
  return base::Split(*v, separator);
}

// An absent key gives the default silently, while a null or unparsable value is reported first.
// The parser returns an optional, so a parsed false or 0 counts as a success.
template <typename T, typename Parse>
T ScriptCommand::ReadConverted(const std::string& key, T defaultValue, Parse parse,
                               std::string_view type) const {
  const std::optional<std::string>* v = operand.get(key);
  if (!v) return defaultValue;
  if (v->has_value()) {
    if (auto parsed = parse(**v)) return *parsed;
  }
  ReportError(BadValueText(key, *v, type));
  return defaultValue;
}

// The general Get<T> has no definition, so a type without a specialisation here fails to link.
template <>
bool ScriptCommand::Get<bool>(const std::string& key, bool defaultValue) const {
  return ReadConverted(key, defaultValue, [](const std::string& s) { return base::TryParseBool(s); }, "a boolean");
}

template <>
int32_t ScriptCommand::Get<int32_t>(const std::string& key, int32_t defaultValue) const {
  return ReadConverted(key, defaultValue, [](const std::string& s) { return base::TryParseInt32(s); }, "an integer");
}

template <>
float ScriptCommand::Get<float>(const std::string& key, float defaultValue) const {
  return ReadConverted(key, defaultValue, [](const std::string& s) { return base::TryParseFloat(s); }, "a float");
}

template <>
std::string ScriptCommand::Get<std::string>(const std::string& key, std::string defaultValue) const {
  const std::optional<std::string>* v = operand.get(key);
  if (!v) return defaultValue;
  // A null value reads as empty text.
  return v->value_or(std::string());
}

// TP 64 gives 0.75. The result is not clamped, so a TP above 256 turns negative.
float ScriptCommand::GetAlpha() const { return 1.0f - Get<float>("TP", 0.0f) / 256.0f; }

float ScriptCommand::GetTime(float defaultMilliseconds) const {
  return Get<float>("TIME", defaultMilliseconds) / 1000.0f;
}

// Here "@" is merely dropped and does not make the value relative as in GetAbsolute: "@-45.5"
// gives -45.5. Text without "@" takes the plain read at the end, which also handles an absent or
// null value.
float ScriptCommand::GetRotation(float def) const {
  auto text = Get("BANK");
  if (text) {
    size_t at = text->find('@');
    if (at != std::string::npos) {
      std::string rest = *text;
      rest.erase(at, 1);
      if (auto f = base::TryParseFloat(rest)) return *f;
      ReportError(BadValueText("BANK", text, "a float"));
      return def;
    }
  }
  return Get<float>("BANK", def);
}

// An ORDER that does not parse gives 0, not currentOrder.
int32_t ScriptCommand::GetOrder(int32_t currentOrder) const {
  if (IsSet("ORDER") && subAction != "change") return Get<int32_t>("ORDER", 0);
  return currentOrder;
}

int32_t ScriptCommand::GetPosition(const std::string& key, int32_t def, float assetScale) const {
  // An absent key returns def unscaled: with def 5 and scale 0.5 the result stays 5.
  if (!IsSet(key)) return def;
  const int32_t v = Get<int32_t>(key, def);
  return base::SaturatingToInt32(static_cast<float>(v) * assetScale);
}

int32_t ScriptCommand::GetAbsolute(const std::string& key, int32_t currentValue) const {
  const std::optional<std::string>* stored = operand.get(key);
  if (!stored) return currentValue;
  std::string text = stored->value_or(std::string());
  // Empty or null text means 0, unlike an absent key, which keeps currentValue.
  if (text.empty()) return 0;

  bool relative = false;
  // The "@" may stand before or after the sign, so "@<20" and "<@20" mean the same.
  if (size_t at = text.find('@'); at != std::string::npos) {
    text.erase(at, 1);
    relative = true;
  }
  auto parse = [&](const std::string& s) -> std::optional<int32_t> {
    auto n = base::TryParseInt32(s);
    // Reports the text as written, not the remainder left after "@" and the sign are stripped.
    if (!n) ReportError(BadValueText(key, *stored, "an integer"));
    return n;
  };

  if (!text.empty() && (text[0] == '<' || text[0] == '^')) {
    const std::string rest = text.substr(1);
    // A bare sign mirrors the current value, 100 to -100, with or without "@".
    if (rest.empty()) return base::WrapNeg(currentValue);
    auto n = parse(rest);
    if (!n) return currentValue;
    // With a current value of 100, "<@20" gives 100 - 20 = 80, while "<20" gives -20 whatever the
    // current value is.
    return relative ? base::WrapSub(currentValue, *n) : base::WrapNeg(*n);
  }
  if (!text.empty() && (text[0] == '>' || text[0] == '_')) {
    text.erase(0, 1);
    if (text.empty()) return currentValue;
  }
  auto n = parse(text);
  if (!n) return currentValue;
  return relative ? base::WrapAdd(currentValue, *n) : *n;
}

// With a current value of 100, "20" gives -80 and "@20" gives 20. An absent key or a bad number
// gives 0.
int32_t ScriptCommand::GetLocal(const std::string& key, int32_t currentValue) const {
  return base::WrapSub(GetAbsolute(key, currentValue), currentValue);
}

void ScriptCommand::SetFileList(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path base = fs::path(resourcesPath);
  // The error_code overloads keep a missing or unreadable folder from throwing: the walk ends and
  // the entries found so far stay. Directory order is unspecified, so which of two files with the
  // same name comes first is not fixed.
  for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path& file = it->path();
    const std::string fileName = file.filename().string();
    std::string extension = file.extension().string();
    std::string stem = file.stem().string();
    // std::filesystem treats ".db" as a stem without an extension, which the filter below would
    // miss.
    if (!fileName.empty() && fileName[0] == '.' && extension.empty()) {
      // A dot file: its whole name is the extension.
      extension = fileName;
      stem.clear();
    }
    if (extension == ".meta" || extension == ".DS_Store" || extension == ".db") continue;
    std::string dir = file.parent_path().lexically_relative(base).generic_string();
    // The relative path is empty when none can be formed and "." for a file directly in
    // resourcesPath; both fall back to the folder's own path.
    if (dir.empty() || dir == ".") dir = file.parent_path().generic_string();
    // The first file of a name wins; later ones are ignored.
    fileList.try_emplace(stem, dir + "/" + stem);
  }
}

}  // namespace adv
