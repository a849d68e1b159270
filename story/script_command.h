// One parsed line of a story script: the keyword, its parameters and where it came from.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/ordered_map.h"

namespace adv {

class ScriptCommand {
 public:
  // Parameter values are nullable: a message line stores "NAME" even when it has no speaker.
  using Operands = base::OrderedMap<std::string, std::optional<std::string>>;

  ScriptCommand() = default;
  ScriptCommand(int32_t lineNumber, std::string line);

  std::string action;
  std::string subAction;
  int32_t number = 0;
  int32_t lineNumber = 0;
  Operands operand;
  bool async = false;
  std::string line;
  std::string code;

  // The application's data folder followed by "/Resources".
  static std::string resourcesPath;
  // File name without extension -> its path below resourcesPath, without extension.
  static std::map<std::string, std::string> fileList;
  // Development helper: indexes every file below `path` into fileList.
  static void SetFileList(const std::string& path);

  // "[" line number "] " line.
  static std::string MakeCode(int32_t lineNumber, std::string_view line);

  bool IsSet(const std::string& key) const;
  // Key "NUMBER" also parses the value into `number` (a bad value is reported, number kept).
  void Set(const std::string& key, std::optional<std::string> value);
  // Stores when absent; sums two integers; otherwise joins the texts with "+".
  void Add(const std::string& key, const std::string& value);
  bool Unset(const std::string& key);
  // The text value, or nullopt when absent or null.
  std::optional<std::string> Get(const std::string& key) const;
  std::optional<std::string> operator[](const std::string& key) const { return Get(key); }
  // The value split at every `separator`; nullopt when absent or null.
  std::optional<std::vector<std::string>> GetArray(const std::string& key, char32_t separator) const;

  // Typed read for bool, int32_t, float and std::string: the default when absent; a value
  // that does not convert is reported with this record's code and gives the default.
  template <typename T>
  T Get(const std::string& key, T defaultValue) const;

  int32_t GetX(int32_t def) const;
  int32_t GetY(int32_t def) const;
  int32_t GetZ(int32_t def) const;
  int32_t GetIX(int32_t def) const;
  int32_t GetIY(int32_t def) const;
  int32_t GetIZ(int32_t def) const;
  int32_t GetOX(int32_t def) const;
  int32_t GetOY(int32_t def) const;

  // 1 - TP / 256: TP 0 is opaque, 256 fully transparent.
  float GetAlpha() const;
  // "TIME" in milliseconds, returned in seconds; the default is in milliseconds too.
  float GetTime(float defaultMilliseconds) const;
  // "BANK", with an optional "@" that is removed before parsing.
  float GetRotation(float def) const;
  // "ORDER" unless this is a "change" command; otherwise the portrait's current order.
  int32_t GetOrder(int32_t currentOrder) const;
  // Integer value scaled by the asset scale, truncated toward zero.
  int32_t GetPosition(const std::string& key, int32_t def, float assetScale) const;

  // A coordinate with relative ("@") and signed ("<", "^", ">", "_") forms made absolute.
  // A value that is not a number is reported and leaves currentValue.
  int32_t GetAbsolute(const std::string& key, int32_t currentValue) const;
  // The change to apply: GetAbsolute - currentValue.
  int32_t GetLocal(const std::string& key, int32_t currentValue) const;

 private:
  void ReportError(std::string_view message) const;
  template <typename T, typename Parse>
  T ReadConverted(const std::string& key, T defaultValue, Parse parse, std::string_view type) const;
};

template <>
bool ScriptCommand::Get<bool>(const std::string& key, bool defaultValue) const;
template <>
int32_t ScriptCommand::Get<int32_t>(const std::string& key, int32_t defaultValue) const;
template <>
float ScriptCommand::Get<float>(const std::string& key, float defaultValue) const;
template <>
std::string ScriptCommand::Get<std::string>(const std::string& key, std::string defaultValue) const;

inline int32_t ScriptCommand::GetX(int32_t def) const { return Get<int32_t>("X", def); }
inline int32_t ScriptCommand::GetY(int32_t def) const { return Get<int32_t>("Y", def); }
inline int32_t ScriptCommand::GetZ(int32_t def) const { return Get<int32_t>("Z", def); }
inline int32_t ScriptCommand::GetIX(int32_t def) const { return Get<int32_t>("IX", def); }
inline int32_t ScriptCommand::GetIY(int32_t def) const { return Get<int32_t>("IY", def); }
inline int32_t ScriptCommand::GetIZ(int32_t def) const { return Get<int32_t>("IZ", def); }
inline int32_t ScriptCommand::GetOX(int32_t def) const { return Get<int32_t>("OX", def); }
inline int32_t ScriptCommand::GetOY(int32_t def) const { return Get<int32_t>("OY", def); }

}  // namespace adv
