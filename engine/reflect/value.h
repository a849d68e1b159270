// A dynamically typed value for members read and written by name.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::reflect {

class TypeInfo;
class EnumInfo;

// Conversion failures. Typed reads turn FormatError and InvalidCastError into a default;
// OverflowError is meant to reach the caller.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class FormatError : public ConversionError {
 public:
  using ConversionError::ConversionError;
};
class InvalidCastError : public ConversionError {
 public:
  using ConversionError::ConversionError;
};
class OverflowError : public ConversionError {
 public:
  using ConversionError::ConversionError;
};

// Null, bool, 64-bit integer, float, double, text, enumeration, object reference or list.
//
// Objects are held by std::shared_ptr<void> together with the TypeInfo of their dynamic type;
// the pointer may alias into a parent that it keeps alive, or carry no ownership at all (see
// Ref in registry.h). Lists own a shared vector of values; an object whose type has list
// traits behaves as a list too (see IsList in members.h).
class Value {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, Float, Double, String, Enum, Object, List };
  using ListType = std::vector<Value>;

  Value() : _int(0) {}
  Value(std::nullptr_t) : _int(0) {}
  Value(bool b) : _kind(Kind::Bool), _int(b ? 1 : 0) {}
  template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>)
  Value(I i) : _kind(Kind::Int), _int(static_cast<int64_t>(i)) {}
  Value(float f) : _kind(Kind::Float), _double(f) {}
  Value(double d) : _kind(Kind::Double), _double(d) {}
  Value(std::string s) : _kind(Kind::String), _string(std::move(s)) {}
  Value(std::string_view s) : _kind(Kind::String), _string(s) {}
  Value(const char* s) : _kind(Kind::String), _string(s ? s : "") {}
  template <class T>
  Value(T*) = delete;  // no accidental pointer -> bool

  // A moved-from value keeps its kind with an empty payload.
  Value(const Value& other) : _kind(other._kind), _meta(other._meta) { ConstructFrom(other); }
  Value(Value&& other) noexcept : _kind(other._kind), _meta(other._meta) { ConstructFrom(std::move(other)); }
  Value& operator=(const Value& other) {
    if (this == &other) return *this;
    if (_kind == other._kind && _kind == Kind::String) {
      _string = other._string;
    } else {
      Destroy();
      _kind = other._kind;
      ConstructFrom(other);
    }
    _meta = other._meta;
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    if (_kind == other._kind && _kind == Kind::String) {
      _string = std::move(other._string);
    } else {
      Destroy();
      _kind = other._kind;
      ConstructFrom(std::move(other));
    }
    _meta = other._meta;
    return *this;
  }
  ~Value() { Destroy(); }

  static Value Enum(int64_t value, const EnumInfo* info);
  // A null `ptr` gives a null value.
  static Value Object(std::shared_ptr<void> ptr, const TypeInfo* type);
  static Value List(ListType items);
  static Value SharedList(std::shared_ptr<ListType> items);

  Kind kind() const { return _kind; }
  bool IsNull() const { return _kind == Kind::Null; }
  bool IsBool() const { return _kind == Kind::Bool; }
  bool IsInt() const { return _kind == Kind::Int; }
  bool IsFloating() const { return _kind == Kind::Float || _kind == Kind::Double; }
  // Int, Float, Double (not Bool, not Enum).
  bool IsNumber() const { return IsInt() || IsFloating(); }
  bool IsString() const { return _kind == Kind::String; }
  bool IsEnum() const { return _kind == Kind::Enum; }
  bool IsObject() const { return _kind == Kind::Object; }
  bool IsOwnedList() const { return _kind == Kind::List; }

  // Raw accessors; each requires the matching kind (checked: throws std::logic_error).
  bool AsBool() const;
  int64_t AsInt() const;     // Int or Enum
  double AsDouble() const;   // Float or Double
  const std::string& AsString() const;
  const EnumInfo* enum_info() const;  // Enum only
  const std::shared_ptr<void>& object() const;  // Object only
  const TypeInfo* type() const;  // the dynamic type of an Object; null otherwise
  const std::shared_ptr<ListType>& list() const;  // List only

  // The value's ordinary text form: "" for null, "True"/"False", shortest round-trip
  // numbers, the name of an enumeration value (its number when it has no name), an object's
  // type text hook or its type name ("null" when the object reports itself destroyed).
  std::string ToText() const;

  // True for an object whose type reports it destroyed.
  bool IsDestroyed() const;

  // Identity for objects and lists; value for the rest. Int, Float and Double compare by
  // numeric value; an Enum equals an Enum of the same type and number.
  friend bool operator==(const Value& a, const Value& b);

 private:
  // Construct the payload of `_kind` (already set) from `other`'s.
  void ConstructFrom(const Value& other) {
    switch (_kind) {
      case Kind::String: new (&_string) std::string(other._string); break;
      case Kind::Object: new (&_object) std::shared_ptr<void>(other._object); break;
      case Kind::List: new (&_list) std::shared_ptr<ListType>(other._list); break;
      default: _int = other._int; break;
    }
  }
  void ConstructFrom(Value&& other) noexcept {
    switch (_kind) {
      case Kind::String: new (&_string) std::string(std::move(other._string)); break;
      case Kind::Object: new (&_object) std::shared_ptr<void>(std::move(other._object)); break;
      case Kind::List: new (&_list) std::shared_ptr<ListType>(std::move(other._list)); break;
      default: _int = other._int; break;
    }
  }
  void Destroy() noexcept {
    switch (_kind) {
      case Kind::String: _string.~basic_string(); break;
      case Kind::Object: _object.~shared_ptr(); break;
      case Kind::List: _list.~shared_ptr(); break;
      default: break;
    }
  }

  Kind _kind = Kind::Null;
  const void* _meta = nullptr;  // TypeInfo* or EnumInfo*
  // The payload of the kind: Bool, Int and Enum use _int, Float and Double _double.
  union {
    int64_t _int;
    double _double;
    std::string _string;
    std::shared_ptr<void> _object;
    std::shared_ptr<ListType> _list;
  };
};

// Conversions with the binding rules. Each throws FormatError (bad text), InvalidCastError
// (wrong kind) or OverflowError (out of range).
//   bool:   bool; number != 0; text "True"/"False" (any case, white space allowed).
//   int:    integers; floating values rounded half to even; bool 1/0; enum number; text as an
//           optionally signed decimal integer.
//   float:  any number; bool 1/0; enum number; text as a decimal number ("." point).
//   text:   the text form of a number, bool, text or enumeration.
bool ConvertToBool(const Value& v);
int32_t ConvertToInt32(const Value& v);
int64_t ConvertToInt64(const Value& v);
float ConvertToFloat(const Value& v);
double ConvertToDouble(const Value& v);
std::string ConvertToText(const Value& v);

// Lenient truth: null false; bool; numbers and enums != 0; text non-empty; objects true unless
// destroyed; lists true.
bool Truthy(const Value& v);

// Shortest round-trip text of a double / float ("1E+15", "1E-05", "0.1", "NaN", "-Infinity").
std::string DoubleToText(double d);
std::string FloatToText(float f);

}  // namespace engine::reflect
