#include "tools/protoc-gen-kavro/wire_code.h"

#include "tools/protoc-gen-kavro/cpp_names.h"
#include "tools/protoc-gen-kavro/options.h"

namespace kavro::gen {

bool IsVarint(Kind k) { return k == Kind::I32 || k == Kind::I64 || k == Kind::U32 || k == Kind::U64 || k == Kind::Bool || k == Kind::Enum; }

int WireOf(Kind k) {
  if (IsVarint(k)) return 0;
  if (k == Kind::Float) return 5;
  if (k == Kind::Double) return 1;
  return 2;
}

uint32_t Tag(int number, int wire) { return (static_cast<uint32_t>(number) << 3) | static_cast<uint32_t>(wire); }

size_t TagSize(int number) {
  uint64_t v = Tag(number, 0);
  size_t n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

std::string ReadExpr(const Field& f) {
  switch (f.kind) {
    case Kind::I32: return "r.ReadInt32()";
    case Kind::I64: return "r.ReadInt64()";
    case Kind::U32: return "r.ReadUInt32()";
    case Kind::U64: return "r.ReadUInt64()";
    case Kind::Bool: return "r.ReadBool()";
    case Kind::Float: return "r.ReadFloat()";
    case Kind::Double: return "r.ReadDouble()";
    case Kind::Enum: return "r.ReadEnum<" + f.type + ">()";
    default: throw GenError("no read expression");
  }
}

std::string WriteCall(const Field& f, const std::string& v) {
  switch (f.kind) {
    case Kind::I32: return "w.WriteInt32(" + v + ")";
    case Kind::I64: return "w.WriteInt64(" + v + ")";
    case Kind::U32: return "w.WriteUInt32(" + v + ")";
    case Kind::U64: return "w.WriteUInt64(" + v + ")";
    case Kind::Bool: return "w.WriteBool(" + v + ")";
    case Kind::Float: return "w.WriteFloat(" + v + ")";
    case Kind::Double: return "w.WriteDouble(" + v + ")";
    case Kind::Enum: return "w.WriteEnum(" + v + ")";
    case Kind::String:
    case Kind::Bytes: return "w.WriteString(" + v + ")";
    default: throw GenError("no write call");
  }
}

std::string SizeExpr(const Field& f, const std::string& v) {
  switch (f.kind) {
    case Kind::I32: return "::kavro::messages::Int32Size(" + v + ")";
    case Kind::I64: return "::kavro::messages::Int64Size(" + v + ")";
    case Kind::U32:
    case Kind::U64: return "::kavro::messages::VarintSize(" + v + ")";
    case Kind::Bool: return "1";
    case Kind::Float: return "4";
    case Kind::Double: return "8";
    case Kind::Enum: return "::kavro::messages::Int32Size(static_cast<int32_t>(" + v + "))";
    case Kind::String:
    case Kind::Bytes: return "::kavro::messages::LengthDelimitedSize(" + v + ".size())";
    default: throw GenError("no size expression");
  }
}

std::string PresentExpr(const Field& f, const std::string& v) {
  switch (f.kind) {
    case Kind::Bool: return v;
    case Kind::Float: return v + " != 0.0f";
    case Kind::Double: return v + " != 0.0";
    case Kind::Enum: return "static_cast<int32_t>(" + v + ") != 0";
    case Kind::String:
    case Kind::Bytes: return "!" + v + ".empty()";
    case Kind::Message: return "static_cast<bool>(" + v + ")";
    case Kind::Wrapper: return v + ".has_value()";
    case Kind::Map: return "!" + v + ".empty()";
    default: return v + " != 0";
  }
}

std::string JsonCall(const Field& f, const std::string& v) {
  switch (f.kind) {
    case Kind::I32: return "j.Int32(" + v + ")";
    case Kind::I64: return "j.Int64(" + v + ")";
    case Kind::U32: return "j.UInt32(" + v + ")";
    case Kind::U64: return "j.UInt64(" + v + ")";
    case Kind::Bool: return "j.Bool(" + v + ")";
    case Kind::Float: return "j.Float(" + v + ")";
    case Kind::Double: return "j.Double(" + v + ")";
    case Kind::String: return "j.String(" + v + ")";
    case Kind::Bytes: return "j.Bytes(" + v + ")";
    case Kind::Enum: return "j.Enum(EnumSchemaName(" + v + "), static_cast<int32_t>(" + v + "))";
    case Kind::Message: return "if (" + v + ") " + v + "->WriteJson(j); else j.BeginObject(), j.EndObject()";
    default: throw GenError("no json call");
  }
}

std::string DefaultInit(const Field& f) {
  if (f.repeated || f.kind == Kind::Map || f.kind == Kind::Wrapper || f.kind == Kind::String ||
      f.kind == Kind::Bytes || f.kind == Kind::Message)
    return "";
  if (f.kind == Kind::Enum) return " = " + f.type + "{}";
  if (f.kind == Kind::Bool) return " = false";
  return " = 0";
}

std::string StorageType(const Field& f) {
  if (f.kind == Kind::Message) {
    return f.repeated ? "std::vector<std::shared_ptr<" + f.type + ">>" : "std::shared_ptr<" + f.type + ">";
  }
  if (f.repeated) return "std::vector<" + f.type + ">";
  return f.type;
}

}  // namespace kavro::gen
