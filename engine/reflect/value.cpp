/*
 * Builds, reads, compares and converts dynamically typed values. The factories set the kind
 * together with the matching union member and metadata pointer, and the checked accessors test
 * that kind before they touch the payload. The free conversion functions switch on the kind and
 * then read through those accessors, so an accessor's std::logic_error marks a misuse of Value,
 * while a ConversionError marks data that doesn't fit the wanted type. Object text and destruction
 * checks go through hooks looked up along the chain of base types.
 */
#include "engine/reflect/value.h"

#include <cmath>
#include <limits>

#include "base/format.h"
#include "base/parse.h"
#include "base/round.h"
#include "engine/reflect/type_info.h"

namespace engine::reflect {

// The payload shares its room: the kind, the meta pointer and the largest payload, a string.
static_assert(sizeof(Value) == 48);

namespace {

std::string_view KindText(Value::Kind k) {
  switch (k) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return "bool";
    case Value::Kind::Int: return "integer";
    case Value::Kind::Float: return "float";
    case Value::Kind::Double: return "double";
    case Value::Kind::String: return "text";
    case Value::Kind::Enum: return "enumeration";
    case Value::Kind::Object: return "object";
    case Value::Kind::List: return "list";
  }
  return "?";
}

// Throws std::logic_error, which is not a ConversionError, so code that catches failed conversions
// doesn't swallow a wrong accessor call.
[[noreturn]] void Wrong(Value::Kind have, std::string_view want) {
  throw std::logic_error("value is " + std::string(KindText(have)) + ", not " + std::string(want));
}

// Being noreturn, this can end a switch in the converters without a return value after it.
[[noreturn]] void Cannot(const Value& v, std::string_view to) {
  throw InvalidCastError("cannot convert " + std::string(KindText(v.kind())) + " to " +
                         std::string(to));
}

// Rounds half to even and range-checks against [lo, hi].
int64_t RoundedInRange(double d, double lo, double hi, std::string_view to) {
  // Rounding comes before the range check: for int32, 2147483647.4 becomes 2147483647 and passes,
  // while 2147483647.5 rounds to the even 2147483648 and is refused.
  const double r = base::RoundHalfToEven(d);
  // hi + 1 is exact for the int32 and int64 bounds used here.
  if (std::isnan(r) || r < lo || r >= hi + 1.0) throw OverflowError("value too large for " + std::string(to));
  return static_cast<int64_t>(r);
}

}  // namespace

// `info` is kept as a plain pointer, so it must outlive the value and its copies. It may be null;
// ToText then prints the number.
Value Value::Enum(int64_t value, const EnumInfo* info) {
  Value v;
  v._kind = Kind::Enum;
  v._int = value;
  v._meta = info;
  return v;
}

Value Value::Object(std::shared_ptr<void> ptr, const TypeInfo* type) {
  Value v;
  if (!ptr) return v;
  v._kind = Kind::Object;
  // The shared_ptr member of the union isn't alive yet, so it has to be constructed in place;
  // plain assignment would release garbage as if it were an old pointer.
  new (&v._object) std::shared_ptr<void>(std::move(ptr));
  v._meta = type;
  return v;
}

Value Value::List(ListType items) { return SharedList(std::make_shared<ListType>(std::move(items))); }

// The vector is shared, not copied: values made from the same pointer see each other's changes and
// compare equal. A null pointer gives a null value.
Value Value::SharedList(std::shared_ptr<ListType> items) {
  Value v;
  if (!items) return v;
  v._kind = Kind::List;
  new (&v._list) std::shared_ptr<ListType>(std::move(items));
  return v;
}

bool Value::AsBool() const {
  if (_kind != Kind::Bool) Wrong(_kind, "bool");
  return _int != 0;
}

// A Bool also lives in `_int`, yet it is refused here; ConvertToInt64 is the way to get 1 or 0
// from it.
int64_t Value::AsInt() const {
  if (_kind != Kind::Int && _kind != Kind::Enum) Wrong(_kind, "integer");
  return _int;
}

double Value::AsDouble() const {
  if (!IsFloating()) Wrong(_kind, "floating");
  return _double;
}

const std::string& Value::AsString() const {
  if (_kind != Kind::String) Wrong(_kind, "text");
  return _string;
}

const EnumInfo* Value::enum_info() const {
  if (_kind != Kind::Enum) Wrong(_kind, "enumeration");
  return static_cast<const EnumInfo*>(_meta);
}

const std::shared_ptr<void>& Value::object() const {
  if (_kind != Kind::Object) Wrong(_kind, "object");
  return _object;
}

// Null also for an Object that was made without a type, so callers must check even when the kind
// is Object.
const TypeInfo* Value::type() const {
  return _kind == Kind::Object ? static_cast<const TypeInfo*>(_meta) : nullptr;
}

const std::shared_ptr<Value::ListType>& Value::list() const {
  if (_kind != Kind::List) Wrong(_kind, "list");
  return _list;
}

// The first hook found from the dynamic type upwards decides, and hooks further up aren't asked.
// Without a type or a hook the object counts as alive.
bool Value::IsDestroyed() const {
  if (_kind != Kind::Object) return false;
  void* p = _object.get();
  for (const TypeInfo* t = type(); t; t = t->base()) {
    if (t->destroyed_hook()) return t->destroyed_hook()(p);
    // A base may sit at another address inside the object, so the pointer moves in step with the
    // type and the hook gets one that fits its own type.
    p = t->ToBase(p);
  }
  return false;
}

std::string Value::ToText() const {
  switch (_kind) {
    case Kind::Null: return "";
    case Kind::Bool: return _int ? "True" : "False";
    case Kind::Int: return std::to_string(_int);
    // The float was widened when stored. Narrowing it back is exact and gives "0.1" for 0.1f,
    // where the widened double would need many more digits.
    case Kind::Float: return FloatToText(static_cast<float>(_double));
    case Kind::Double: return DoubleToText(_double);
    case Kind::String: return _string;
    case Kind::Enum: {
      const auto* info = static_cast<const EnumInfo*>(_meta);
      if (info) {
        if (const std::string* name = info->NameOf(_int)) return *name;
      }
      return std::to_string(_int);
    }
    case Kind::Object: {
      // Tested before the text hook, so that the hook isn't run on an object that reports itself
      // destroyed.
      if (IsDestroyed()) return "null";
      if (!type()) return "object";
      // The nearest text hook through the bases, else the type name.
      void* p = _object.get();
      for (const TypeInfo* t = type(); t; t = t->base()) {
        if (t->text_hook()) return t->text_hook()(p);
        p = t->ToBase(p);
      }
      // Asks for the type again because the loop has run past the last base; the name is that of
      // the dynamic type.
      return type()->name();
    }
    case Kind::List: return "List";
  }
  return "";
}

bool operator==(const Value& a, const Value& b) {
  using K = Value::Kind;
  if (a.IsNumber() && b.IsNumber()) {
    // Two integers stay in int64, since double can't tell 9007199254740992 from 9007199254740993.
    if (a.IsInt() && b.IsInt()) return a._int == b._int;
    const double x = a.IsInt() ? static_cast<double>(a._int) : a._double;
    const double y = b.IsInt() ? static_cast<double>(b._int) : b._double;
    return x == y;
  }
  if (a._kind != b._kind) return false;
  switch (a._kind) {
    case K::Null: return true;
    case K::Bool: return a._int == b._int;
    case K::String: return a._string == b._string;
    case K::Enum: return a._int == b._int && a._meta == b._meta;
    // The type counts as well as the address, because an object and its first member or base can
    // share one address.
    case K::Object: return a._object.get() == b._object.get() && a._meta == b._meta;
    case K::List: return a._list == b._list;
    // Int, Float and Double never get here; the number branch above has answered for them.
    default: return false;
  }
}

bool ConvertToBool(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Bool: return v.AsBool();
    case Value::Kind::Int:
    case Value::Kind::Enum: return v.AsInt() != 0;
    case Value::Kind::Float:
    // NaN differs from 0 and so converts to true.
    case Value::Kind::Double: return v.AsDouble() != 0;
    case Value::Kind::String: {
      if (auto b = base::TryParseBool(v.AsString())) return *b;
      throw FormatError("\"" + v.AsString() + "\" is not a boolean");
    }
    default: Cannot(v, "bool");
  }
}

int64_t ConvertToInt64(const Value& v) {
  // -2^63 is exact as a double and so is its negation. The int64 maximum is not: it would round up
  // to 2^63 and let that value through.
  constexpr double lo = static_cast<double>(std::numeric_limits<int64_t>::min());
  switch (v.kind()) {
    case Value::Kind::Bool: return v.AsBool() ? 1 : 0;
    case Value::Kind::Int:
    case Value::Kind::Enum: return v.AsInt();
    case Value::Kind::Float:
    case Value::Kind::Double: {
      // 2^63 itself is out of range; compare against it directly.
      const double r = base::RoundHalfToEven(v.AsDouble());
      if (std::isnan(r) || r < lo || r >= -lo) throw OverflowError("value too large for int64");
      return static_cast<int64_t>(r);
    }
    case Value::Kind::String: {
      const std::string& s = v.AsString();
      // "99999999999999999999" fails here but reads as a double made of digits alone, so it
      // overflows. "1.5" and "1e5" are bad text for an integer, as is a word without digits.
      if (auto n = base::TryParseInt64(s)) return *n;
      // Tell a well-formed but too long number from bad text.
      if (base::TryParseDouble(s) && s.find_first_of(".eE,") == std::string::npos &&
          s.find_first_of("0123456789") != std::string::npos) {
        throw OverflowError("\"" + s + "\" is too large for int64");
      }
      throw FormatError("\"" + s + "\" is not an integer");
    }
    default: Cannot(v, "int64");
  }
}

int32_t ConvertToInt32(const Value& v) {
  if (v.IsFloating()) {
    return static_cast<int32_t>(RoundedInRange(v.AsDouble(), std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max(), "int32"));
  }
  // Text "3000000000" fits int64 and is refused by the check below; longer digits already fail
  // inside ConvertToInt64, with a message that names int64.
  const int64_t n = ConvertToInt64(v);
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
    throw OverflowError("value too large for int32");
  }
  return static_cast<int32_t>(n);
}

double ConvertToDouble(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Bool: return v.AsBool() ? 1 : 0;
    case Value::Kind::Int:
    case Value::Kind::Enum: return static_cast<double>(v.AsInt());
    case Value::Kind::Float:
    case Value::Kind::Double: return v.AsDouble();
    case Value::Kind::String: {
      if (auto d = base::TryParseDouble(v.AsString())) return *d;
      throw FormatError("\"" + v.AsString() + "\" is not a number");
    }
    default: Cannot(v, "double");
  }
}

float ConvertToFloat(const Value& v) {
  if (v.IsString()) {
    // Parsed directly as float; going through double and narrowing would round twice.
    if (auto f = base::TryParseFloat(v.AsString())) return *f;
    throw FormatError("\"" + v.AsString() + "\" is not a number");
  }
  return static_cast<float>(ConvertToDouble(v));
}

std::string ConvertToText(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Bool:
    case Value::Kind::Int:
    case Value::Kind::Float:
    case Value::Kind::Double:
    case Value::Kind::String:
    case Value::Kind::Enum: return v.ToText();
    // ToText would give "" for null and "List" for a list, but a binding to text refuses these
    // kinds and objects too.
    default: Cannot(v, "text");
  }
}

bool Truthy(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return false;
    case Value::Kind::Bool: return v.AsBool();
    case Value::Kind::Int:
    case Value::Kind::Enum: return v.AsInt() != 0;
    case Value::Kind::Float:
    case Value::Kind::Double: return v.AsDouble() != 0;
    // Only emptiness counts: "False" and "0" are true here, whereas ConvertToBool turns "False"
    // into false.
    case Value::Kind::String: return !v.AsString().empty();
    case Value::Kind::Object: return !v.IsDestroyed();
    case Value::Kind::List: return true;
  }
  return false;
}

std::string DoubleToText(double d) { return base::ToString(d); }
std::string FloatToText(float f) { return base::ToString(f); }

}  // namespace engine::reflect
