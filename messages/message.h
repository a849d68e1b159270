// Common base and helpers of the generated message classes.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Hand-written members of the message classes show timestamps as base::DateTime.
#include "base/date_time.h"
#include "messages/json.h"
#include "messages/wire.h"

namespace kavro::messages {

// Virtual face of every generated message, for generic code. The generated classes are final and
// their own non-virtual members serve the hot paths.
class Message {
 public:
  virtual ~Message() = default;

  // Full schema name, e.g. "kavro.api.types.master.All".
  virtual std::string_view TypeName() const = 0;
  virtual size_t CalculateSize() const = 0;
  // Computes the sizes afresh, then writes.
  virtual void WriteTo(Writer& output) const = 0;
  // Writes with the sizes cached by the last CalculateSize() of this message.
  virtual void WriteWithCachedSizes(Writer& output) const = 0;
  virtual void MergeFrom(Reader& input) = 0;
  virtual void WriteJson(JsonWriter& json) const = 0;
  virtual std::shared_ptr<Message> CloneMessage() const = 0;
  virtual bool EqualsMessage(const Message& other) const = 0;
  virtual int32_t GetHashCode() const = 0;

  // Proto3 JSON text.
  std::string ToString() const;
  // Exactly CalculateSize() bytes.
  std::string ToBytes() const;
  // Parses bytes into this instance (merging); throws InvalidDataError.
  void MergeFromBytes(std::string_view data);
};

// Messages by full type name, for tools and generic code.
class Registry {
 public:
  using Factory = std::shared_ptr<Message> (*)();
  static void Register(std::string_view fullName, Factory factory);
  // Null when the name is unknown.
  static Factory Find(std::string_view fullName);
  static std::vector<std::string> Names();
};

// Registers every generated enum (oneof cases too) and message member with engine reflection.
// Idempotent; the start-up warm-up of enum names.
void RegisterReflection();

// Hash helpers, combined by exclusive or in the generated GetHashCode().
namespace hash {
inline int32_t Of(int32_t v) { return v; }
inline int32_t Of(uint32_t v) { return static_cast<int32_t>(v); }
inline int32_t Of(int64_t v) { return static_cast<int32_t>(static_cast<uint64_t>(v) ^ (static_cast<uint64_t>(v) >> 32)); }
inline int32_t Of(uint64_t v) { return static_cast<int32_t>(v ^ (v >> 32)); }
inline int32_t Of(bool v) { return v ? 1 : 0; }
inline int32_t Of(float v) {
  if (v == 0.0f) return 0;  // -0.0 equals 0.0
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return static_cast<int32_t>(bits);
}
inline int32_t Of(double v) {
  if (v == 0.0) return 0;
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  return Of(bits);
}
inline int32_t Of(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return static_cast<int32_t>(h);
}
template <class E>
  requires std::is_enum_v<E>
inline int32_t Of(E v) {
  return static_cast<int32_t>(v);
}
template <class M>
inline int32_t Of(const std::shared_ptr<M>& m) {
  return m ? m->GetHashCode() : 0;
}
template <class T>
inline int32_t OfList(const std::vector<T>& list) {
  uint32_t h = 0;
  for (const auto& e : list) h = h * 31u + static_cast<uint32_t>(Of(static_cast<const T&>(e)));
  return static_cast<int32_t>(h);
}
inline int32_t OfList(const std::vector<bool>& list) {
  uint32_t h = 0;
  for (bool e : list) h = h * 31u + (e ? 1u : 0u);
  return static_cast<int32_t>(h);
}
// Order-independent, since map equality ignores order.
template <class Map>
inline int32_t OfMap(const Map& map) {
  uint32_t h = 0;
  for (const auto& [k, v] : map) h += static_cast<uint32_t>(Of(k)) * 31u ^ static_cast<uint32_t>(Of(v));
  return static_cast<int32_t>(h);
}
}  // namespace hash

// Equality helpers.
template <class M>
inline bool MessageEquals(const std::shared_ptr<M>& a, const std::shared_ptr<M>& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->Equals(*b);
}
template <class M>
inline bool MessageListEquals(const std::vector<std::shared_ptr<M>>& a, const std::vector<std::shared_ptr<M>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!MessageEquals(a[i], b[i])) return false;
  return true;
}
template <class M>
inline std::shared_ptr<M> CloneOrNull(const std::shared_ptr<M>& m) {
  return m ? std::make_shared<M>(*m) : nullptr;
}
template <class M>
inline std::vector<std::shared_ptr<M>> CloneList(const std::vector<std::shared_ptr<M>>& list) {
  std::vector<std::shared_ptr<M>> out;
  out.reserve(list.size());
  for (const auto& e : list) out.push_back(CloneOrNull(e));
  return out;
}

// Parses bytes into a new T; throws InvalidDataError on malformed input.
template <class T>
std::shared_ptr<T> ParseAs(std::string_view data) {
  auto m = std::make_shared<T>();
  Reader r(data);
  m->MergeFrom(r);
  return m;
}

}  // namespace kavro::messages
