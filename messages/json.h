// Proto3 JSON text writer used by the generated ToString().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavro::messages {

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : _out(out) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view name);

  void Int32(int32_t v);
  void Int64(int64_t v);  // quoted, as the proto3 mapping says
  void UInt32(uint32_t v);
  void UInt64(uint64_t v);  // quoted
  void Bool(bool v);
  void Float(float v);
  void Double(double v);
  void String(std::string_view v);
  void Bytes(std::string_view v);  // base64
  // An enum value by its schema name, or by number when it has none.
  void Enum(std::string_view name, int32_t number);
  // google.protobuf.Timestamp as RFC 3339 text in UTC.
  void Timestamp(int64_t seconds, int32_t nanos);

 private:
  void BeforeValue();
  void Quoted(std::string_view v);
  void Raw(std::string_view s) { _out.append(s); }

  std::string& _out;
  // Per open object or array: whether it already holds an item.
  std::vector<bool> _hasItems;
  bool _afterKey = false;
};

}  // namespace kavro::messages
