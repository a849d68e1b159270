#include "tools/protoc-gen-kavro/generator.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/protoc-gen-kavro/names.h"

namespace kavro::gen {

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::OneofDescriptor;
using google::protobuf::ServiceDescriptor;
using google::protobuf::compiler::GeneratorContext;

namespace {

struct GenError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- options -------------------------------------------------------------------------------

struct Partial {
  std::string include;      // header included inside the class body
  std::vector<std::string> uses;  // headers included at the top of the file holding the class
  std::string keyField;     // list message: row field that is the key
  std::string keyType;      // optional explicit key type
  std::vector<std::pair<std::string, std::string>> bases;  // extra base classes and their headers
};

struct Options {
  std::map<std::string, int> chunks;
  std::map<std::string, Partial> partials;
  std::string root;  // folder the include= paths are relative to
  bool registry = false;
  std::set<std::string> keyedRows;  // full names of the rows of keyed lists
};

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

void ReadPartials(const std::string& path, Options& opts) {
  std::ifstream in(path);
  if (!in) throw GenError("cannot read partials file " + path);
  std::string line;
  while (std::getline(in, line)) {
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string name, word;
    if (!(words >> name)) continue;
    Partial& p = opts.partials[name];
    while (words >> word) {
      auto eq = word.find('=');
      if (eq == std::string::npos) throw GenError("bad partials entry: " + word);
      std::string k = word.substr(0, eq), v = word.substr(eq + 1);
      if (k == "include") {
        p.include = v;
      } else if (k == "uses") {
        p.uses.push_back(v);
      } else if (k == "base") {
        auto at = v.find('@');
        if (at == std::string::npos || at == 0 || at + 1 == v.size())
          throw GenError("bad partials entry: base=<class>@<header>: " + word);
        std::string cls = v.substr(0, at);
        if (cls.rfind("::", 0) != 0) cls = "::" + cls;
        p.bases.emplace_back(cls, v.substr(at + 1));
        p.uses.push_back(v.substr(at + 1));
      } else if (k == "keyed") {
        auto colon = v.find(':');
        p.keyField = v.substr(0, colon);
        if (colon != std::string::npos) p.keyType = v.substr(colon + 1);
      } else {
        throw GenError("unknown partials key: " + k);
      }
    }
  }
}

Options ParseOptions(const std::string& parameter) {
  Options opts;
  if (parameter.empty()) return opts;
  for (const auto& item : Split(parameter, ',')) {
    auto eq = item.find('=');
    std::string k = item.substr(0, eq);
    std::string v = eq == std::string::npos ? "" : item.substr(eq + 1);
    if (k == "registry") {
      opts.registry = true;
    } else if (k == "chunks") {
      auto colon = v.rfind('@');
      if (colon == std::string::npos) throw GenError("chunks=<file>@<n>");
      opts.chunks[v.substr(0, colon)] = std::max(1, std::stoi(v.substr(colon + 1)));
    } else if (k == "partials") {
      ReadPartials(v, opts);
    } else if (k == "root") {
      opts.root = v;
    } else if (!k.empty()) {
      throw GenError("unknown parameter " + k);
    }
  }
  return opts;
}

// ---- names ---------------------------------------------------------------------------------

std::string Namespace(const std::string& package) {
  if (package == "google.protobuf") return "kavro::wkt";
  std::string out;
  for (char c : package) out += c == '.' ? std::string("::") : std::string(1, static_cast<char>(std::tolower(c)));
  return out;
}

std::string Qualified(const Descriptor* d) { return "::" + Namespace(d->file()->package()) + "::" + d->name(); }
std::string Qualified(const EnumDescriptor* e) { return "::" + Namespace(e->file()->package()) + "::" + e->name(); }

std::string StripProto(const std::string& name) {
  return name.size() > 6 && name.substr(name.size() - 6) == ".proto" ? name.substr(0, name.size() - 6) : name;
}
std::string HeaderName(const FileDescriptor* f) { return StripProto(f->name()) + ".msg.h"; }
// The file's enumerations and the names of its classes, for headers that only name them.
std::string DeclarationsName(const FileDescriptor* f) { return StripProto(f->name()) + ".msg_fwd.h"; }

std::string CppString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Members every generated class has; a field named like one of them gets a trailing underscore.
const std::set<std::string> kMessageMembers = {
    "Clone",     "Equals",        "GetHashCode",   "ToString",   "CalculateSize",  "WriteTo",
    "MergeFrom", "Parse",         "TypeName",      "ToBytes",    "WriteJson",      "CachedSize",
    "CloneMessage", "EqualsMessage", "MergeFromBytes", "WriteWithCachedSizes"};
// Members of the keyed-list base, on keyed lists only; GetKey on their rows only.
const std::set<std::string> kKeyedListMembers = {"Count", "GetItems", "begin", "end"};
const std::set<std::string> kKeyedRowMembers = {"GetKey"};

// Names of the member functions a hand-written fragment declares (bodies, comments and
// literals skipped): the identifiers directly followed by "(".
std::set<std::string> DeclaredNames(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw GenError("cannot read hand-written members " + path);
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string text = buf.str();
  std::string flat;  // the text outside comments, literals and braces
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      flat += ' ';
      continue;
    }
    if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
      flat += ' ';
      continue;
    }
    if (c == '"' || c == '\'') {
      for (++i; i < text.size() && text[i] != c; ++i)
        if (text[i] == '\\') ++i;
      flat += ' ';
      continue;
    }
    if (c == '{') ++depth;
    if (depth == 0) flat += c;
    if (c == '}' && depth > 0) --depth;
  }
  std::set<std::string> names;
  for (size_t i = 0; i < flat.size();) {
    if (std::isalpha(static_cast<unsigned char>(flat[i])) || flat[i] == '_') {
      size_t start = i;
      while (i < flat.size() && (std::isalnum(static_cast<unsigned char>(flat[i])) || flat[i] == '_')) ++i;
      size_t j = i;
      while (j < flat.size() && std::isspace(static_cast<unsigned char>(flat[j]))) ++j;
      if (j < flat.size() && flat[j] == '(') names.insert(flat.substr(start, i - start));
    } else {
      ++i;
    }
  }
  return names;
}

// ---- field model ---------------------------------------------------------------------------

enum class Kind { I32, I64, U32, U64, Bool, Float, Double, String, Bytes, Enum, Message, Wrapper, Map };

struct Field {
  const FieldDescriptor* d;
  std::string prop;    // property name
  std::string member;  // private storage
  Kind kind;
  bool repeated = false;
  std::string type;  // element type (C++)
  int oneof = -1;    // index into Msg::oneofs
};

struct Oneof {
  std::string prop;  // "Lock"
  std::vector<int> fields;
};

struct Msg {
  const Descriptor* d;
  std::string name;
  std::vector<Field> fields;
  std::vector<Oneof> oneofs;
  Partial partial;
  bool keyedRow = false;  // a row of a keyed list
  std::string listBase;  // GrpcArray<...> base when keyed
  std::string keyBase;   // IGrpcArrayKey<...> base when a keyed row
  std::string keyExpr;   // GetKey body
  std::string keyType;
  std::string rowType;
  std::string itemsMember;
};

bool IsWrapper(const Descriptor* d) { return d->full_name() == "google.protobuf.Int32Value"; }

Field MakeField(const Msg& msg, const FieldDescriptor* f) {
  Field x;
  x.d = f;
  x.prop = PropertyName(f->name());
  if (x.prop == msg.name || kMessageMembers.count(x.prop) ||
      (!msg.partial.keyField.empty() && kKeyedListMembers.count(x.prop)) ||
      (msg.keyedRow && kKeyedRowMembers.count(x.prop)))
    x.prop += "_";
  x.member = "_" + LowerFirst(x.prop);
  x.repeated = f->is_repeated();
  if (f->has_optional_keyword()) throw GenError(f->full_name() + ": proto3 optional is not supported");
  if (f->is_map()) {
    const Descriptor* e = f->message_type();
    if (e->field(0)->type() != FieldDescriptor::TYPE_STRING || e->field(1)->type() != FieldDescriptor::TYPE_STRING)
      throw GenError(f->full_name() + ": only map<string, string> is supported");
    x.kind = Kind::Map;
    x.repeated = false;
    x.type = "::kavro::messages::StringMap";
    return x;
  }
  switch (f->type()) {
    case FieldDescriptor::TYPE_INT32: x.kind = Kind::I32; x.type = "int32_t"; break;
    case FieldDescriptor::TYPE_INT64: x.kind = Kind::I64; x.type = "int64_t"; break;
    case FieldDescriptor::TYPE_UINT32: x.kind = Kind::U32; x.type = "uint32_t"; break;
    case FieldDescriptor::TYPE_UINT64: x.kind = Kind::U64; x.type = "uint64_t"; break;
    case FieldDescriptor::TYPE_BOOL: x.kind = Kind::Bool; x.type = "bool"; break;
    case FieldDescriptor::TYPE_FLOAT: x.kind = Kind::Float; x.type = "float"; break;
    case FieldDescriptor::TYPE_DOUBLE: x.kind = Kind::Double; x.type = "double"; break;
    case FieldDescriptor::TYPE_STRING: x.kind = Kind::String; x.type = "std::string"; break;
    case FieldDescriptor::TYPE_BYTES: x.kind = Kind::Bytes; x.type = "std::string"; break;
    case FieldDescriptor::TYPE_ENUM: x.kind = Kind::Enum; x.type = Qualified(f->enum_type()); break;
    case FieldDescriptor::TYPE_MESSAGE:
      if (IsWrapper(f->message_type()) && msg.d->file()->package() != "google.protobuf") {
        if (x.repeated || f->real_containing_oneof())
          throw GenError(f->full_name() + ": Int32Value in a list or oneof is not supported");
        x.kind = Kind::Wrapper;
        x.type = "std::optional<int32_t>";
      } else {
        x.kind = Kind::Message;
        x.type = Qualified(f->message_type());
      }
      break;
    default:
      throw GenError(f->full_name() + ": unsupported field type");
  }
  return x;
}

Msg MakeMsg(const Descriptor* d, const Options& opts) {
  Msg m;
  m.d = d;
  m.name = d->name();
  auto it = opts.partials.find(d->full_name());
  if (it != opts.partials.end()) m.partial = it->second;
  m.keyedRow = opts.keyedRows.count(d->full_name()) > 0;
  for (int i = 0; i < d->nested_type_count(); ++i)
    if (!d->nested_type(i)->options().map_entry())
      throw GenError(d->full_name() + ": nested messages are not supported");
  if (d->enum_type_count()) throw GenError(d->full_name() + ": nested enums are not supported");
  for (int i = 0; i < d->real_oneof_decl_count(); ++i) {
    Oneof o;
    o.prop = PropertyName(d->oneof_decl(i)->name());
    m.oneofs.push_back(o);
  }
  for (int i = 0; i < d->field_count(); ++i) {
    Field f = MakeField(m, d->field(i));
    if (auto* o = d->field(i)->real_containing_oneof()) {
      f.oneof = o->index();
      m.oneofs[f.oneof].fields.push_back(i);
    }
    m.fields.push_back(f);
  }
  if (!m.partial.include.empty()) {
    // A hand-written member named like a generated one would be hidden or ambiguous: refuse it.
    std::string path = opts.root.empty() ? m.partial.include : opts.root + "/" + m.partial.include;
    std::set<std::string> written = DeclaredNames(path);
    for (const auto& f : m.fields) {
      std::vector<std::string> generated{f.prop, "Set" + f.prop};
      if (f.kind == Kind::Message && !f.repeated) generated.push_back("Mutable" + f.prop);
      for (const auto& g : generated)
        if (written.count(g))
          throw GenError(d->full_name() + "." + f.d->name() + ": the generated member " + g +
                         " clashes with a hand-written member in " + m.partial.include);
    }
  }
  return m;
}

// ---- per-kind code -------------------------------------------------------------------------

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

// Size of one value without its tag.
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

// Condition under which a singular field outside a oneof is written (and hashed, merged, shown).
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

// ---- emitters ------------------------------------------------------------------------------

struct Out {
  std::string s;
  Out& operator<<(const std::string& t) {
    s += t;
    return *this;
  }
  Out& operator<<(const char* t) {
    s += t;
    return *this;
  }
  Out& operator<<(long long v) {
    s += std::to_string(v);
    return *this;
  }
  Out& operator<<(int v) { return *this << static_cast<long long>(v); }
  Out& operator<<(size_t v) { return *this << static_cast<long long>(v); }
  Out& operator<<(uint32_t v) { return *this << static_cast<long long>(v); }
};

class FileGen {
 public:
  FileGen(const FileDescriptor* file, const Options& opts, const std::map<std::string, Msg>& all)
      : _file(file), _opts(opts) {
    _ns = Namespace(file->package());
    for (int i = 0; i < file->message_type_count(); ++i) _msgs.push_back(&all.at(file->message_type(i)->full_name()));
  }

  std::string Header();
  std::string Declarations();
  std::vector<std::string> Sources(int chunks);
  std::vector<size_t> Partition(int chunks);
  std::string RegisterFunction() const { return "Register_" + Ident(StripProto(_file->name())); }
  std::string ReflectFunction() const { return "RegisterReflection_" + Ident(StripProto(_file->name())); }
  std::vector<std::string> Reflection(int chunks);

 private:
  static std::string Ident(std::string s) {
    for (char& c : s)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
  }
  void EnumDecl(Out& o, const EnumDescriptor* e);
  void EnumDefs(Out& o, const EnumDescriptor* e);
  void ClassDecl(Out& o, const Msg& m);
  void ClassDefs(Out& o, const Msg& m);
  void Accessors(Out& o, const Msg& m, const Field& f);
  void ParseCase(Out& o, const Msg& m, const Field& f);
  void SizeOf(Out& o, const Msg& m, const Field& f);
  void WriteOf(Out& o, const Msg& m, const Field& f);
  void ServiceDecl(Out& o, const ServiceDescriptor* s);
  void ServiceDefs(Out& o, const ServiceDescriptor* s);
  std::string CaseEnum(const Msg& m, const Field& f) const {
    return m.oneofs[f.oneof].prop + "OneofCase::" + f.prop;
  }
  std::string CaseMember(const Msg& m, const Field& f) const {
    return "_" + LowerFirst(m.oneofs[f.oneof].prop) + "Case";
  }

  const FileDescriptor* _file;
  const Options& _opts;
  std::string _ns;
  std::vector<const Msg*> _msgs;
};

void FileGen::EnumDecl(Out& o, const EnumDescriptor* e) {
  o << "enum class " << e->name() << " : int32_t {\n";
  for (int i = 0; i < e->value_count(); ++i) {
    o << "  " << EnumValueName(e->name(), e->value(i)->name()) << " = " << e->value(i)->number() << ",\n";
  }
  o << "};\n";
  o << "// Name in code (\"UnmatchSessionKey\"); empty for a number the enum does not name.\n";
  o << "std::string_view EnumName(" << e->name() << " value);\n";
  o << "// Name in the schema (\"ERROR_CODE_UNMATCH_SESSION_KEY\"); empty for an unnamed number.\n";
  o << "std::string_view EnumSchemaName(" << e->name() << " value);\n";
  o << "// Accepts the code name or the schema name.\n";
  o << "bool EnumTryParse(std::string_view name, " << e->name() << "& value);\n\n";
}

void FileGen::EnumDefs(Out& o, const EnumDescriptor* e) {
  std::set<int> seen;
  o << "std::string_view EnumName(" << e->name() << " value) {\n  switch (static_cast<int32_t>(value)) {\n";
  for (int i = 0; i < e->value_count(); ++i) {
    if (!seen.insert(e->value(i)->number()).second) continue;
    o << "    case " << e->value(i)->number() << ": return " << CppString(EnumValueName(e->name(), e->value(i)->name()))
      << ";\n";
  }
  o << "    default: return {};\n  }\n}\n\n";
  seen.clear();
  o << "std::string_view EnumSchemaName(" << e->name() << " value) {\n  switch (static_cast<int32_t>(value)) {\n";
  for (int i = 0; i < e->value_count(); ++i) {
    if (!seen.insert(e->value(i)->number()).second) continue;
    o << "    case " << e->value(i)->number() << ": return " << CppString(e->value(i)->name()) << ";\n";
  }
  o << "    default: return {};\n  }\n}\n\n";
  o << "bool EnumTryParse(std::string_view name, " << e->name() << "& value) {\n";
  for (int i = 0; i < e->value_count(); ++i) {
    o << "  if (name == " << CppString(EnumValueName(e->name(), e->value(i)->name())) << " || name == "
      << CppString(e->value(i)->name()) << ") {\n    value = static_cast<" << e->name() << ">("
      << e->value(i)->number() << ");\n    return true;\n  }\n";
  }
  o << "  return false;\n}\n\n";
}

void FileGen::Accessors(Out& o, const Msg& m, const Field& f) {
  const std::string& P = f.prop;
  o << "  static constexpr int " << P << "FieldNumber = " << f.d->number() << ";\n";
  if (f.kind == Kind::Map) {
    o << "  " << f.type << "& " << P << "() { return " << f.member << "; }\n";
    o << "  const " << f.type << "& " << P << "() const { return " << f.member << "; }\n";
    return;
  }
  if (f.repeated) {
    std::string t = StorageType(f);
    // A keyed list's rows handed out for change drop the list's key index.
    std::string touch = !m.listBase.empty() && f.member == m.itemsMember ? "TouchItems(); " : "";
    o << "  " << t << "& " << P << "() { " << touch << "return " << f.member << "; }\n";
    o << "  const " << t << "& " << P << "() const { return " << f.member << "; }\n";
    return;
  }
  std::string clearOthers;
  if (f.oneof >= 0) clearOthers = "Clear" + m.oneofs[f.oneof].prop + "(); ";
  std::string select = f.oneof >= 0 ? " " + CaseMember(m, f) + " = " + CaseEnum(m, f) + ";" : "";
  switch (f.kind) {
    case Kind::Message:
      o << "  const std::shared_ptr<" << f.type << ">& " << P << "() const { return " << f.member << "; }\n";
      if (f.oneof >= 0) {
        o << "  void Set" << P << "(std::shared_ptr<" << f.type << "> value) { " << clearOthers << "if (value) { "
          << f.member << " = std::move(value);" << select << " } }\n";
      } else {
        o << "  void Set" << P << "(std::shared_ptr<" << f.type << "> value) { " << f.member
          << " = std::move(value); }\n";
      }
      o << "  " << f.type << "& Mutable" << P << "();\n";
      break;
    case Kind::Wrapper:
      o << "  std::optional<int32_t> " << P << "() const { return " << f.member << "; }\n";
      o << "  void Set" << P << "(std::optional<int32_t> value) { " << f.member << " = value; }\n";
      break;
    case Kind::String:
    case Kind::Bytes:
      o << "  const std::string& " << P << "() const { return " << f.member << "; }\n";
      o << "  void Set" << P << "(std::string value) { " << clearOthers << f.member << " = std::move(value);" << select
        << " }\n";
      break;
    default:
      o << "  " << f.type << " " << P << "() const { return " << f.member << "; }\n";
      o << "  void Set" << P << "(" << f.type << " value) { " << clearOthers << f.member << " = value;" << select
        << " }\n";
  }
}

void FileGen::ClassDecl(Out& o, const Msg& m) {
  o << "class " << m.name << " final : public ::kavro::messages::Message";
  if (!m.listBase.empty()) o << ", public " << m.listBase;
  if (!m.keyBase.empty()) o << ", public " << m.keyBase;
  for (const auto& b : m.partial.bases) o << ", public " << b.first;
  o << " {\n public:\n";
  o << "  static constexpr std::string_view kTypeName = " << CppString(m.d->full_name()) << ";\n\n";
  for (const auto& one : m.oneofs) {
    o << "  enum class " << one.prop << "OneofCase : int32_t {\n    None = 0,\n";
    for (int i : one.fields) o << "    " << m.fields[i].prop << " = " << m.fields[i].d->number() << ",\n";
    o << "  };\n";
  }
  o << "  " << m.name << "();\n";
  o << "  " << m.name << "(const " << m.name << "& other);\n";
  o << "  " << m.name << "& operator=(const " << m.name << "& other);\n";
  o << "  " << m.name << "(" << m.name << "&&) = default;\n";
  o << "  " << m.name << "& operator=(" << m.name << "&&) = default;\n";
  o << "  ~" << m.name << "() override;\n\n";
  for (const auto& f : m.fields) Accessors(o, m, f);
  for (const auto& one : m.oneofs) {
    o << "  " << one.prop << "OneofCase " << one.prop << "Case() const { return _" << LowerFirst(one.prop)
      << "Case; }\n";
    o << "  void Clear" << one.prop << "();\n";
  }
  o << "\n";
  // Out of line: an inline body would instantiate the shared_ptr machinery of every class in
  // every file that includes the header.
  o << "  std::shared_ptr<" << m.name << "> Clone() const;\n";
  o << "  bool Equals(const " << m.name << "& other) const;\n";
  o << "  friend bool operator==(const " << m.name << "& a, const " << m.name << "& b) { return a.Equals(b); }\n";
  o << "  int32_t GetHashCode() const override;\n";
  o << "  size_t CalculateSize() const override;\n";
  o << "  void WriteTo(::kavro::messages::Writer& w) const override;\n";
  o << "  void WriteWithCachedSizes(::kavro::messages::Writer& w) const override;\n";
  o << "  void MergeFrom(::kavro::messages::Reader& r) override;\n";
  o << "  void MergeFrom(const " << m.name << "& other);\n";
  o << "  void WriteJson(::kavro::messages::JsonWriter& j) const override;\n";
  o << "  std::string_view TypeName() const override { return kTypeName; }\n";
  o << "  std::shared_ptr<::kavro::messages::Message> CloneMessage() const override;\n";
  o << "  bool EqualsMessage(const ::kavro::messages::Message& other) const override;\n";
  o << "  // Throws ::kavro::messages::InvalidDataError on malformed input.\n";
  o << "  static std::shared_ptr<" << m.name << "> Parse(std::string_view data);\n";
  o << "  size_t CachedSize() const { return _kvCachedSize; }\n";
  if (!m.keyBase.empty()) o << "  " << m.keyType << " GetKey() const override { return " << m.keyExpr << "; }\n";
  if (!m.listBase.empty()) {
    o << "\n protected:\n  const std::vector<std::shared_ptr<" << m.rowType
      << ">>& GetItems() const override { return " << m.itemsMember << "; }\n";
  }
  if (!m.partial.include.empty()) {
    o << "\n  // Hand-written members.\n#include " << CppString(m.partial.include) << "\n";
  }
  o << "\n private:\n";
  for (const auto& f : m.fields) o << "  " << StorageType(f) << " " << f.member << DefaultInit(f) << ";\n";
  for (const auto& one : m.oneofs)
    o << "  " << one.prop << "OneofCase _" << LowerFirst(one.prop) << "Case = " << one.prop << "OneofCase::None;\n";
  o << "  mutable size_t _kvCachedSize = 0;\n";
  o << "};\n\n";
}

void FileGen::ParseCase(Out& o, const Msg& m, const Field& f) {
  int n = f.d->number();
  std::string select;
  if (f.oneof >= 0) select = " " + CaseMember(m, f) + " = " + CaseEnum(m, f) + ";";
  std::string clear = f.oneof >= 0 ? "Clear" + m.oneofs[f.oneof].prop + "(); " : "";
  if (f.kind == Kind::Map) {
    o << "      case " << Tag(n, 2) << ": {\n        std::string key, value;\n        r.ReadStringMapEntry(key, value);\n"
      << "        ::kavro::messages::MapSet(" << f.member << ", std::move(key), std::move(value));\n        break;\n      }\n";
    return;
  }
  if (f.repeated) {
    if (f.kind == Kind::Message) {
      o << "      case " << Tag(n, 2) << ": {\n        auto e = std::make_shared<" << f.type
        << ">();\n        r.ReadMessage(*e);\n        " << f.member << ".push_back(std::move(e));\n        break;\n      }\n";
    } else if (f.kind == Kind::String || f.kind == Kind::Bytes) {
      o << "      case " << Tag(n, 2) << ": r.ReadString(" << f.member << ".emplace_back()); break;\n";
    } else {
      o << "      case " << Tag(n, WireOf(f.kind)) << ": " << f.member << ".push_back(" << ReadExpr(f) << "); break;\n";
      if (IsVarint(f.kind)) {
        o << "      case " << Tag(n, 2) << ": r.ReadPackedVarint(" << f.member << "); break;\n";
      } else {
        o << "      case " << Tag(n, 2) << ": r.ReadPacked(" << f.member
          << ", [](::kavro::messages::Reader& r) { return " << ReadExpr(f) << "; }); break;\n";
      }
    }
    return;
  }
  switch (f.kind) {
    case Kind::Message:
      if (f.oneof >= 0) {
        o << "      case " << Tag(n, 2) << ": {\n        auto e = std::make_shared<" << f.type << ">();\n        if ("
          << CaseMember(m, f) << " == " << CaseEnum(m, f) << " && " << f.member << ") e->MergeFrom(*" << f.member
          << ");\n        r.ReadMessage(*e);\n        " << clear << f.member << " = std::move(e);" << select
          << "\n        break;\n      }\n";
      } else {
        o << "      case " << Tag(n, 2) << ":\n        if (!" << f.member << ") " << f.member << " = std::make_shared<"
          << f.type << ">();\n        r.ReadMessage(*" << f.member << ");\n        break;\n";
      }
      break;
    case Kind::Wrapper:
      o << "      case " << Tag(n, 2) << ": r.ReadInt32Wrapper(" << f.member << "); break;\n";
      break;
    case Kind::String:
    case Kind::Bytes:
      if (f.oneof >= 0) {
        o << "      case " << Tag(n, 2) << ": {\n        std::string v;\n        r.ReadString(v);\n        " << clear
          << f.member << " = std::move(v);" << select << "\n        break;\n      }\n";
      } else {
        o << "      case " << Tag(n, 2) << ": r.ReadString(" << f.member << "); break;\n";
      }
      break;
    default:
      if (f.oneof >= 0) {
        o << "      case " << Tag(n, WireOf(f.kind)) << ": {\n        auto v = " << ReadExpr(f) << ";\n        " << clear
          << f.member << " = v;" << select << "\n        break;\n      }\n";
      } else {
        o << "      case " << Tag(n, WireOf(f.kind)) << ": " << f.member << " = " << ReadExpr(f) << "; break;\n";
      }
  }
}

void FileGen::SizeOf(Out& o, const Msg& m, const Field& f) {
  int n = f.d->number();
  size_t ts = TagSize(n);
  const std::string& v = f.member;
  if (f.kind == Kind::Map) {
    o << "  for (const auto& [k, v] : " << v << ") {\n    size_t e = ::kavro::messages::StringMapEntrySize(k, v);\n"
      << "    n += " << ts << " + ::kavro::messages::LengthDelimitedSize(e);\n  }\n";
    return;
  }
  if (f.repeated) {
    if (f.kind == Kind::Message) {
      o << "  for (size_t i = 0; i < " << v << ".size(); ++i) {\n    ::kavro::messages::PrefetchRow(" << v
        << ", i);\n    const auto& e = " << v << "[i];\n    size_t s = e ? e->CalculateSize() : 0;\n    n += " << ts
        << " + ::kavro::messages::LengthDelimitedSize(s);\n  }\n";
    } else if (f.kind == Kind::String || f.kind == Kind::Bytes) {
      o << "  for (const auto& e : " << v << ") n += " << ts << " + ::kavro::messages::LengthDelimitedSize(e.size());\n";
    } else {
      o << "  if (!" << v << ".empty()) {\n    size_t d = 0;\n";
      if (f.kind == Kind::Float || f.kind == Kind::Double || f.kind == Kind::Bool) {
        o << "    d = " << v << ".size() * " << SizeExpr(f, "") << ";\n";
      } else {
        o << "    for (auto e : " << v << ") d += " << SizeExpr(f, "e") << ";\n";
      }
      o << "    n += " << ts << " + ::kavro::messages::LengthDelimitedSize(d);\n  }\n";
    }
    return;
  }
  std::string cond = f.oneof >= 0 ? CaseMember(m, f) + " == " + CaseEnum(m, f) : PresentExpr(f, v);
  switch (f.kind) {
    case Kind::Message:
      o << "  if (" << cond << ") n += " << ts << " + ::kavro::messages::LengthDelimitedSize(" << v
        << " ? " << v << "->CalculateSize() : 0);\n";
      break;
    case Kind::Wrapper:
      o << "  if (" << cond << ") n += " << ts << " + 1 + ::kavro::messages::Int32WrapperSize(*" << v << ");\n";
      break;
    default:
      o << "  if (" << cond << ") n += " << ts << " + " << SizeExpr(f, v) << ";\n";
  }
}

void FileGen::WriteOf(Out& o, const Msg& m, const Field& f) {
  int n = f.d->number();
  const std::string& v = f.member;
  if (f.kind == Kind::Map) {
    o << "  for (const auto& [k, v] : " << v << ") w.WriteStringMapEntry(" << Tag(n, 2) << ", k, v);\n";
    return;
  }
  if (f.repeated) {
    if (f.kind == Kind::Message) {
      o << "  for (size_t i = 0; i < " << v << ".size(); ++i) {\n    ::kavro::messages::PrefetchRow(" << v
        << ", i);\n    const auto& e = " << v << "[i];\n    w.WriteTag(" << Tag(n, 2) << ");\n    if (e) {\n"
        << "      w.WriteVarint(e->CachedSize());\n      e->WriteWithCachedSizes(w);\n    } else {\n"
        << "      w.WriteVarint(0);\n    }\n  }\n";
    } else if (f.kind == Kind::String || f.kind == Kind::Bytes) {
      o << "  for (const auto& e : " << v << ") {\n    w.WriteTag(" << Tag(n, 2) << ");\n    w.WriteString(e);\n  }\n";
    } else {
      o << "  if (!" << v << ".empty()) {\n    size_t d = 0;\n";
      if (f.kind == Kind::Float || f.kind == Kind::Double || f.kind == Kind::Bool) {
        o << "    d = " << v << ".size() * " << SizeExpr(f, "") << ";\n";
      } else {
        o << "    for (auto e : " << v << ") d += " << SizeExpr(f, "e") << ";\n";
      }
      o << "    w.WriteTag(" << Tag(n, 2) << ");\n    w.WriteVarint(d);\n    for (auto e : " << v << ") "
        << WriteCall(f, "e") << ";\n  }\n";
    }
    return;
  }
  std::string cond = f.oneof >= 0 ? CaseMember(m, f) + " == " + CaseEnum(m, f) : PresentExpr(f, v);
  switch (f.kind) {
    case Kind::Message:
      o << "  if (" << cond << ") {\n    w.WriteTag(" << Tag(n, 2) << ");\n    if (" << v << ") {\n      w.WriteVarint(" << v
        << "->CachedSize());\n      " << v << "->WriteWithCachedSizes(w);\n    } else {\n      w.WriteVarint(0);\n    }\n  }\n";
      break;
    case Kind::Wrapper:
      o << "  if (" << cond << ") {\n    w.WriteTag(" << Tag(n, 2) << ");\n    w.WriteInt32Wrapper(*" << v << ");\n  }\n";
      break;
    default:
      o << "  if (" << cond << ") {\n    w.WriteTag(" << Tag(n, WireOf(f.kind)) << ");\n    " << WriteCall(f, v)
        << ";\n  }\n";
  }
}

void FileGen::ClassDefs(Out& o, const Msg& m) {
  const std::string& C = m.name;
  o << "// ---- " << C << "\n\n";
  o << C << "::" << C << "() = default;\n" << C << "::~" << C << "() = default;\n\n";
  o << "std::shared_ptr<" << C << "> " << C << "::Clone() const { return std::make_shared<" << C << ">(*this); }\n";
  o << "std::shared_ptr<::kavro::messages::Message> " << C << "::CloneMessage() const { return Clone(); }\n";
  o << "std::shared_ptr<" << C << "> " << C << "::Parse(std::string_view data) { return ::kavro::messages::ParseAs<"
    << C << ">(data); }\n\n";
  // Copy: deep clone of the generated fields; hand-written members start fresh.
  o << C << "::" << C << "(const " << C << "& other) : ::kavro::messages::Message()";
  if (!m.listBase.empty()) o << ", " << m.listBase << "()";
  if (!m.keyBase.empty()) o << ", " << m.keyBase << "()";
  for (const auto& b : m.partial.bases) o << ", " << b.first << "()";
  o << " {\n  *this = other;\n}\n\n";
  o << C << "& " << C << "::operator=(const " << C << "& other) {\n  if (this == &other) return *this;\n";
  for (const auto& f : m.fields) {
    if (f.kind == Kind::Message) {
      o << "  " << f.member << " = ::kavro::messages::" << (f.repeated ? "CloneList" : "CloneOrNull") << "(other."
        << f.member << ");\n";
    } else {
      o << "  " << f.member << " = other." << f.member << ";\n";
    }
  }
  for (const auto& one : m.oneofs) o << "  _" << LowerFirst(one.prop) << "Case = other._" << LowerFirst(one.prop) << "Case;\n";
  o << "  return *this;\n}\n\n";

  for (const auto& f : m.fields) {
    if (f.kind == Kind::Message && !f.repeated) {
      o << f.type << "& " << C << "::Mutable" << f.prop << "() {\n";
      if (f.oneof >= 0) {
        o << "  if (" << CaseMember(m, f) << " != " << CaseEnum(m, f) << " || !" << f.member << ") Set" << f.prop
          << "(std::make_shared<" << f.type << ">());\n";
      } else {
        o << "  if (!" << f.member << ") " << f.member << " = std::make_shared<" << f.type << ">();\n";
      }
      o << "  return *" << f.member << ";\n}\n\n";
    }
  }
  for (const auto& one : m.oneofs) {
    o << "void " << C << "::Clear" << one.prop << "() {\n";
    for (int i : one.fields) {
      const Field& f = m.fields[i];
      if (f.kind == Kind::Message) {
        o << "  " << f.member << ".reset();\n";
      } else if (f.kind == Kind::String || f.kind == Kind::Bytes) {
        o << "  " << f.member << ".clear();\n";
      } else {
        o << "  " << f.member << DefaultInit(f).substr(1) << ";\n";
      }
    }
    o << "  _" << LowerFirst(one.prop) << "Case = " << one.prop << "OneofCase::None;\n}\n\n";
  }

  // Equality in declaration order.
  o << "bool " << C << "::Equals(const " << C << "& other) const {\n  if (this == &other) return true;\n";
  for (const auto& f : m.fields) {
    if (f.kind == Kind::Message) {
      o << "  if (!::kavro::messages::" << (f.repeated ? "MessageListEquals" : "MessageEquals") << "(" << f.member
        << ", other." << f.member << ")) return false;\n";
    } else if (f.kind == Kind::Map) {
      o << "  if (!::kavro::messages::MapEquals(" << f.member << ", other." << f.member << ")) return false;\n";
    } else {
      o << "  if (" << f.member << " != other." << f.member << ") return false;\n";
    }
  }
  for (const auto& one : m.oneofs)
    o << "  if (_" << LowerFirst(one.prop) << "Case != other._" << LowerFirst(one.prop) << "Case) return false;\n";
  o << "  return true;\n}\n\n";
  o << "bool " << C << "::EqualsMessage(const ::kavro::messages::Message& other) const {\n  auto* o = dynamic_cast<const "
    << C << "*>(&other);\n  return o && Equals(*o);\n}\n\n";

  // Hash.
  o << "int32_t " << C << "::GetHashCode() const {\n  int32_t h = 1;\n";
  for (const auto& f : m.fields) {
    if (f.repeated) {
      o << "  h ^= ::kavro::messages::hash::OfList(" << f.member << ");\n";
    } else if (f.kind == Kind::Map) {
      o << "  h ^= ::kavro::messages::hash::OfMap(" << f.member << ");\n";
    } else if (f.kind == Kind::Wrapper) {
      o << "  if (" << f.member << ") h ^= ::kavro::messages::hash::Of(*" << f.member << ");\n";
    } else {
      std::string cond = f.oneof >= 0 ? CaseMember(m, f) + " == " + CaseEnum(m, f) : PresentExpr(f, f.member);
      o << "  if (" << cond << ") h ^= ::kavro::messages::hash::Of(" << f.member << ");\n";
    }
  }
  for (const auto& one : m.oneofs) o << "  h ^= static_cast<int32_t>(_" << LowerFirst(one.prop) << "Case);\n";
  o << "  return h;\n}\n\n";

  // Size and write, in field-number order.
  std::vector<const Field*> byNumber;
  for (const auto& f : m.fields) byNumber.push_back(&f);
  std::sort(byNumber.begin(), byNumber.end(), [](const Field* a, const Field* b) { return a->d->number() < b->d->number(); });
  o << "size_t " << C << "::CalculateSize() const {\n  size_t n = 0;\n";
  for (const Field* f : byNumber) SizeOf(o, m, *f);
  o << "  _kvCachedSize = n;\n  return n;\n}\n\n";
  o << "void " << C << "::WriteTo(::kavro::messages::Writer& w) const {\n  CalculateSize();\n  WriteWithCachedSizes(w);\n}\n\n";
  o << "void " << C << "::WriteWithCachedSizes(::kavro::messages::Writer& w) const {\n";
  if (byNumber.empty()) o << "  (void)w;\n";
  for (const Field* f : byNumber) WriteOf(o, m, *f);
  o << "}\n\n";

  // Parse.
  o << "void " << C << "::MergeFrom(::kavro::messages::Reader& r) {\n  while (uint32_t tag = r.ReadTag()) {\n    switch (tag) {\n";
  for (const auto& f : m.fields) ParseCase(o, m, f);
  o << "      default: r.SkipField(tag); break;\n    }\n  }\n}\n\n";

  // Merge from another instance.
  o << "void " << C << "::MergeFrom(const " << C << "& other) {\n";
  if (m.fields.empty()) {
    o << "  (void)other;\n";
  } else {
    // The self-merge copy lives on the heap: a stack copy of a message with hand-written caches
    // makes GCC's optimizer warn about the (empty) caches' destructors.
    o << "  if (&other == this) {\n    const auto copy = std::make_unique<" << C
      << ">(other);\n    MergeFrom(*copy);\n    return;\n  }\n";
  }
  for (const auto& f : m.fields) {
    if (f.oneof >= 0) continue;
    const std::string& v = f.member;
    if (f.kind == Kind::Map) {
      o << "  for (const auto& [k, v] : other." << v << ") ::kavro::messages::MapAdd(" << v << ", k, v);\n";
    } else if (f.repeated) {
      o << "  " << v << ".insert(" << v << ".end(), other." << v << ".begin(), other." << v << ".end());\n";
    } else if (f.kind == Kind::Message) {
      o << "  if (other." << v << ") Mutable" << f.prop << "().MergeFrom(*other." << v << ");\n";
    } else if (f.kind == Kind::Wrapper) {
      o << "  if (other." << v << " && (!" << v << " || *other." << v << " != 0)) " << v << " = other." << v << ";\n";
    } else {
      o << "  if (" << PresentExpr(f, "other." + v) << ") " << v << " = other." << v << ";\n";
    }
  }
  for (const auto& one : m.oneofs) {
    o << "  switch (other._" << LowerFirst(one.prop) << "Case) {\n";
    for (int i : one.fields) {
      const Field& f = m.fields[i];
      o << "    case " << CaseEnum(m, f) << ": Set" << f.prop << "(other." << f.member << "); break;\n";
    }
    o << "    default: break;\n  }\n";
  }
  o << "}\n\n";

  // JSON text.
  o << "void " << C << "::WriteJson(::kavro::messages::JsonWriter& j) const {\n";
  if (m.d->full_name() == "google.protobuf.Timestamp") {
    o << "  j.Timestamp(_seconds, _nanos);\n}\n\n";
    return;
  }
  if (m.d->full_name() == "google.protobuf.Int32Value") {
    o << "  j.Int32(_value);\n}\n\n";
    return;
  }
  o << "  j.BeginObject();\n";
  for (const auto& f : m.fields) {
    std::string key = "j.Key(" + CppString(f.d->json_name()) + ");";
    const std::string& v = f.member;
    if (f.kind == Kind::Map) {
      o << "  if (!" << v << ".empty()) {\n    " << key << "\n    j.BeginObject();\n    for (const auto& [k, v] : " << v
        << ") {\n      j.Key(k);\n      j.String(v);\n    }\n    j.EndObject();\n  }\n";
    } else if (f.repeated) {
      std::string call = f.kind == Kind::Message ? JsonCall(f, "e") : JsonCall(f, "e");
      o << "  if (!" << v << ".empty()) {\n    " << key << "\n    j.BeginArray();\n    for (const auto& e : " << v
        << ") { " << call << "; }\n    j.EndArray();\n  }\n";
    } else if (f.kind == Kind::Wrapper) {
      o << "  if (" << v << ") {\n    " << key << "\n    j.Int32(*" << v << ");\n  }\n";
    } else {
      std::string cond = f.oneof >= 0 ? CaseMember(m, f) + " == " + CaseEnum(m, f) : PresentExpr(f, v);
      o << "  if (" << cond << ") {\n    " << key << "\n    " << JsonCall(f, v) << ";\n  }\n";
    }
  }
  o << "  j.EndObject();\n}\n\n";
}

// ---- services ------------------------------------------------------------------------------

void FileGen::ServiceDecl(Out& o, const ServiceDescriptor* s) {
  const std::string& S = s->name();
  o << "class " << S << " {\n public:\n";
  o << "  static constexpr std::string_view ServiceName = " << CppString(s->full_name()) << ";\n\n";
  for (int i = 0; i < s->method_count(); ++i) {
    auto* md = s->method(i);
    o << "  static const ::kavro::messages::Method& " << md->name() << "Method();\n";
  }
  o << "  // Every call of the service, in service order.\n";
  o << "  static const std::vector<const ::kavro::messages::Method*>& Methods();\n\n";
  o << "  // Call stubs over a call invoker.\n";
  o << "  class " << S << "Client {\n   public:\n";
  o << "    explicit " << S << "Client(std::shared_ptr<::kavro::messages::ICallInvoker> invoker);\n";
  o << "    virtual ~" << S << "Client();\n";
  o << "    const std::shared_ptr<::kavro::messages::ICallInvoker>& CallInvoker() const { return _invoker; }\n\n";
  for (int i = 0; i < s->method_count(); ++i) {
    auto* md = s->method(i);
    if (md->client_streaming() || md->server_streaming()) throw GenError(md->full_name() + ": streaming calls are not supported");
    std::string Q = Qualified(md->input_type()), A = Qualified(md->output_type());
    o << "    virtual std::shared_ptr<" << A << "> " << md->name() << "(const " << Q
      << "& request, std::optional<::kavro::messages::Metadata> headers = std::nullopt, std::optional<::kavro::messages::Deadline> deadline = std::nullopt, ::engine::CancellationToken cancellationToken = {});\n";
    o << "    virtual std::shared_ptr<" << A << "> " << md->name() << "(const " << Q
      << "& request, const ::kavro::messages::CallOptions& options);\n";
    o << "    virtual ::engine::Task<std::shared_ptr<" << A << ">> " << md->name() << "Async(const " << Q
      << "& request, std::optional<::kavro::messages::Metadata> headers = std::nullopt, std::optional<::kavro::messages::Deadline> deadline = std::nullopt, ::engine::CancellationToken cancellationToken = {});\n";
    o << "    virtual ::engine::Task<std::shared_ptr<" << A << ">> " << md->name() << "Async(const " << Q
      << "& request, const ::kavro::messages::CallOptions& options);\n";
  }
  auto client = _opts.partials.find(s->full_name() + "." + S + "Client");
  if (client != _opts.partials.end() && !client->second.include.empty())
    o << "\n    // Hand-written members.\n#include " << CppString(client->second.include) << "\n";
  o << "\n   private:\n    std::shared_ptr<::kavro::messages::ICallInvoker> _invoker;\n  };\n";
  auto holder = _opts.partials.find(s->full_name());
  if (holder != _opts.partials.end() && !holder->second.include.empty())
    o << "\n  // Hand-written members.\n#include " << CppString(holder->second.include) << "\n";
  o << "};\n\n";
}

void FileGen::ServiceDefs(Out& o, const ServiceDescriptor* s) {
  const std::string& S = s->name();
  for (int i = 0; i < s->method_count(); ++i) {
    auto* md = s->method(i);
    o << "const ::kavro::messages::Method& " << S << "::" << md->name() << "Method() {\n"
      << "  static const ::kavro::messages::Method method{" << CppString("/" + s->full_name() + "/" + md->name()) << ", "
      << CppString(s->full_name()) << ", " << CppString(md->name()) << ", " << CppString(md->input_type()->full_name())
      << ", " << CppString(md->output_type()->full_name()) << "};\n  return method;\n}\n\n";
  }
  o << "const std::vector<const ::kavro::messages::Method*>& " << S << "::Methods() {\n  static const std::vector<const ::kavro::messages::Method*> methods{";
  for (int i = 0; i < s->method_count(); ++i) o << (i ? ", " : "") << "&" << s->method(i)->name() << "Method()";
  o << "};\n  return methods;\n}\n\n";
  std::string CC = S + "::" + S + "Client";
  o << CC << "::" << S << "Client(std::shared_ptr<::kavro::messages::ICallInvoker> invoker) : _invoker(std::move(invoker)) {}\n";
  o << CC << "::~" << S << "Client() = default;\n\n";
  for (int i = 0; i < s->method_count(); ++i) {
    auto* md = s->method(i);
    std::string Q = Qualified(md->input_type()), A = Qualified(md->output_type());
    const std::string& N = md->name();
    o << "std::shared_ptr<" << A << "> " << CC << "::" << N << "(const " << Q
      << "& request, std::optional<::kavro::messages::Metadata> headers, std::optional<::kavro::messages::Deadline> deadline, ::engine::CancellationToken cancellationToken) {\n"
      << "  return " << N << "(request, ::kavro::messages::CallOptions{std::move(headers), deadline, std::move(cancellationToken)});\n}\n\n";
    o << "std::shared_ptr<" << A << "> " << CC << "::" << N << "(const " << Q << "& request, const ::kavro::messages::CallOptions& options) {\n"
      << "  return " << A << "::Parse(_invoker->BlockingUnaryCall(" << N << "Method(), std::nullopt, options, request.ToBytes()));\n}\n\n";
    o << "::engine::Task<std::shared_ptr<" << A << ">> " << CC << "::" << N << "Async(const " << Q
      << "& request, std::optional<::kavro::messages::Metadata> headers, std::optional<::kavro::messages::Deadline> deadline, ::engine::CancellationToken cancellationToken) {\n"
      << "  return " << N << "Async(request, ::kavro::messages::CallOptions{std::move(headers), deadline, std::move(cancellationToken)});\n}\n\n";
    o << "::engine::Task<std::shared_ptr<" << A << ">> " << CC << "::" << N << "Async(const " << Q << "& request, const ::kavro::messages::CallOptions& options) {\n"
      << "  return ::kavro::messages::AwaitUnaryCall<" << A << ">(_invoker->AsyncUnaryCall(" << N
      << "Method(), std::nullopt, options, request.ToBytes()), options.cancellationToken);\n}\n\n";
  }
}

// ---- files ---------------------------------------------------------------------------------

std::string FileGen::Header() {
  Out o;
  o << "// Generated by protoc-gen-kavro from " << _file->name() << ". Do not edit.\n#pragma once\n\n";
  o << "#include <cstdint>\n#include <memory>\n#include <optional>\n#include <string>\n#include <string_view>\n#include <vector>\n\n";
  o << "#include \"messages/message.h\"\n";
  bool maps = false, keyed = false;
  for (const Msg* m : _msgs) {
    for (const auto& f : m->fields) maps |= f.kind == Kind::Map;
    keyed |= !m->listBase.empty() || !m->keyBase.empty();
  }
  if (maps) o << "#include \"messages/string_map.h\"\n";
  if (keyed) o << "#include \"messages/grpc_array.h\"\n";
  if (_file->service_count()) o << "#include \"messages/call_invoker.h\"\n";
  // Headers the hand-written members of this file's classes use.
  std::set<std::string> uses;
  for (const Msg* m : _msgs) uses.insert(m->partial.uses.begin(), m->partial.uses.end());
  for (int i = 0; i < _file->service_count(); ++i) {
    const ServiceDescriptor* s = _file->service(i);
    for (const std::string& name : {s->full_name(), s->full_name() + "." + s->name() + "Client"}) {
      auto it = _opts.partials.find(name);
      if (it != _opts.partials.end()) uses.insert(it->second.uses.begin(), it->second.uses.end());
    }
  }
  for (const std::string& u : uses) o << "#include " << (u.front() == '<' ? u : CppString(u)) << "\n";
  // A file of services only names the messages of the files it imports: their declarations do.
  for (int i = 0; i < _file->dependency_count(); ++i) {
    const FileDescriptor* dep = _file->dependency(i);
    o << "#include " << CppString(_msgs.empty() ? DeclarationsName(dep) : HeaderName(dep)) << "\n";
  }
  o << "#include " << CppString(DeclarationsName(_file)) << "\n";
  o << "\nnamespace " << _ns << " {\n\n";
  for (const Msg* m : _msgs) ClassDecl(o, *m);
  for (int i = 0; i < _file->service_count(); ++i) ServiceDecl(o, _file->service(i));
  o << "// Registers this file's messages by full name.\nvoid " << RegisterFunction() << "();\n";
  o << "// Registers this file's enums and message members with engine reflection.\nvoid " << ReflectFunction() << "();\n\n";
  o << "}  // namespace " << _ns << "\n";
  return o.s;
}

std::string FileGen::Declarations() {
  Out o;
  o << "// Generated by protoc-gen-kavro from " << _file->name() << ". Do not edit.\n";
  o << "// The enumerations and the class names of " << HeaderName(_file) << ", which defines the classes.\n";
  o << "#pragma once\n\n#include <cstdint>\n#include <string_view>\n\nnamespace " << _ns << " {\n\n";
  for (int i = 0; i < _file->enum_type_count(); ++i) EnumDecl(o, _file->enum_type(i));
  for (const Msg* m : _msgs) o << "class " << m->name << ";\n";
  o << "\n}  // namespace " << _ns << "\n";
  return o.s;
}

// Assigns items of the given sizes, in order, to `chunks` runs of about equal total size (a
// very large item can leave a run empty).
std::vector<size_t> Spread(const std::vector<size_t>& weight, int chunks) {
  size_t total = 0;
  for (size_t w : weight) total += w;
  std::vector<size_t> part(weight.size());
  size_t done = 0, c = 0;
  for (size_t i = 0; i < weight.size(); ++i) {
    while (c + 1 < static_cast<size_t>(chunks) && done >= total * (c + 1) / chunks) ++c;
    part[i] = c;
    done += weight[i];
  }
  return part;
}

// Cuts generated definitions after each closing brace at the start of a line: bodies are
// indented, so every piece holds whole definitions.
void AppendDefinitions(std::vector<std::string>& pieces, const std::string& text) {
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find("\n}\n\n", from);
    end = end == std::string::npos ? text.size() : end + 4;
    pieces.push_back(text.substr(from, end - from));
    from = end;
  }
}

// Messages in file order, spread by the size of their code (the reflection tables follow the
// same split).
std::vector<size_t> FileGen::Partition(int chunks) {
  std::vector<size_t> weight;
  for (const Msg* m : _msgs) {
    Out o;
    ClassDefs(o, *m);
    weight.push_back(o.s.size());
  }
  return Spread(weight, chunks);
}

// A large file's definitions are spread over `chunks` sources by size, so that no part takes
// much longer to compile than the others (one message's members may land in several parts).
std::vector<std::string> FileGen::Sources(int chunks) {
  std::vector<std::string> pieces;
  for (int i = 0; i < _file->enum_type_count(); ++i) {
    Out o;
    EnumDefs(o, _file->enum_type(i));
    AppendDefinitions(pieces, o.s);
  }
  for (const Msg* m : _msgs) {
    Out o;
    ClassDefs(o, *m);
    AppendDefinitions(pieces, o.s);
  }
  for (int i = 0; i < _file->service_count(); ++i) {
    Out o;
    ServiceDefs(o, _file->service(i));
    AppendDefinitions(pieces, o.s);
  }
  {
    Out o;
    o << "void " << RegisterFunction() << "() {\n";
    for (const Msg* m : _msgs)
      o << "  ::kavro::messages::Registry::Register(" << m->name << "::kTypeName, [] { return std::static_pointer_cast<::kavro::messages::Message>(std::make_shared<"
        << m->name << ">()); });\n";
    o << "}\n\n";
    pieces.push_back(o.s);
  }
  std::vector<size_t> weight;
  for (const auto& piece : pieces) weight.push_back(piece.size());
  const std::vector<size_t> part = Spread(weight, chunks);
  std::vector<Out> outs(chunks);
  for (int c = 0; c < chunks; ++c) {
    outs[c] << "// Generated by protoc-gen-kavro from " << _file->name() << ". Do not edit.\n";
    outs[c] << "#include " << CppString(HeaderName(_file)) << "\n";
    if (_msgs.empty())
      for (int i = 0; i < _file->dependency_count(); ++i)
        outs[c] << "#include " << CppString(HeaderName(_file->dependency(i))) << "\n";
    outs[c] << "\nnamespace " << _ns << " {\n\n";
  }
  for (size_t i = 0; i < pieces.size(); ++i) outs[part[i]] << pieces[i];
  std::vector<std::string> result;
  for (auto& o : outs) {
    o << "}  // namespace " << _ns << "\n";
    result.push_back(o.s);
  }
  return result;
}

// Reflection as data: per message a constant table of its members (name, kind, plain accessor
// functions) read by engine::reflect::RegisterTypes. Split like the message code.
std::vector<std::string> FileGen::Reflection(int chunks) {
  const std::string fn = ReflectFunction();
  std::vector<Out> outs(chunks);
  const std::vector<size_t> part = Partition(chunks);
  for (int c = 0; c < chunks; ++c) {
    Out& o = outs[c];
    o << "// Generated by protoc-gen-kavro from " << _file->name() << ". Do not edit.\n";
    o << "#include " << CppString(HeaderName(_file)) << "\n#include \"engine/reflect/table.h\"\n";
    bool maps = false;
    for (size_t i = 0; i < _msgs.size(); ++i)
      if (part[i] == static_cast<size_t>(c))
        for (const auto& f : _msgs[i]->fields) maps |= f.kind == Kind::Map;
    if (maps) o << "#include \"messages/reflection.h\"\n";
    o << "\nnamespace " << _ns << " {\nnamespace {\n\nnamespace r = ::engine::reflect;\nusing K = r::FieldKind;\n\n";
  }
  auto chunkOf = [&](size_t i) { return part[i]; };
  auto enumEntries = [&](const std::vector<std::pair<std::string, int>>& values) {
    std::string list;
    for (const auto& [name, number] : values)
      list += (list.empty() ? "" : ", ") + std::string("{") + std::to_string(number) + ", " + CppString(name) + "}";
    return list;
  };
  // Enumerations, oneof cases included, in the first part.
  std::vector<std::string> enumTables;
  {
    Out& o = outs[0];
    for (int i = 0; i < _file->enum_type_count(); ++i) {
      const EnumDescriptor* e = _file->enum_type(i);
      std::vector<std::pair<std::string, int>> values;
      for (int k = 0; k < e->value_count(); ++k) values.emplace_back(EnumValueName(e->name(), e->value(k)->name()), e->value(k)->number());
      std::string var = "kEnum_" + e->name();
      o << "constexpr r::EnumValueEntry " << var << "[] = {" << enumEntries(values) << "};\n";
      enumTables.push_back("{&typeid(" + e->name() + "), " + CppString(e->name()) + ", " + var + "}");
    }
    for (const Msg* m : _msgs) {
      for (const auto& one : m->oneofs) {
        std::vector<std::pair<std::string, int>> values{{"None", 0}};
        for (int i : one.fields) values.emplace_back(m->fields[i].prop, m->fields[i].d->number());
        std::string var = "kEnum_" + m->name + "_" + one.prop;
        o << "constexpr r::EnumValueEntry " << var << "[] = {" << enumEntries(values) << "};\n";
        enumTables.push_back("{&typeid(" + m->name + "::" + one.prop + "OneofCase), " +
                             CppString(m->name + "." + one.prop + "OneofCase") + ", " + var + "}");
      }
    }
    if (!enumTables.empty()) {
      o << "constexpr r::EnumTable kEnums[] = {\n";
      for (const auto& t : enumTables) o << "    " << t << ",\n";
      o << "};\n\n";
    }
  }
  std::vector<std::set<std::string>> opsDone(chunks);
  std::vector<std::vector<std::string>> typeTables(chunks);
  for (size_t i = 0; i < _msgs.size(); ++i) {
    const Msg& m = *_msgs[i];
    Out& o = outs[chunkOf(i)];
    const std::string& M = m.name;
    const std::string self = "static_cast<const " + M + "*>(p)";
    const std::string mut = "static_cast<" + M + "*>(p)";
    // Element operations of the lists of enumerations and messages.
    for (const auto& f : m.fields) {
      if (!f.repeated || (f.kind != Kind::Enum && f.kind != Kind::Message)) continue;
      std::string id = "kList_" + Ident(f.type);
      if (!opsDone[chunkOf(i)].insert(id).second) continue;
      std::string V = StorageType(f);
      std::string cl = "static_cast<const " + V + "*>(l)", ml = "static_cast<" + V + "*>(l)";
      o << "constexpr r::ListOps " << id << "{&typeid(" << V << "), K::" << (f.kind == Kind::Enum ? "Enum" : "Object")
        << ", &typeid(" << f.type << "),\n    [](const void* l) -> size_t { return " << cl << "->size(); },\n";
      if (f.kind == Kind::Enum) {
        o << "    [](const void* l, size_t i) -> int64_t { return static_cast<int64_t>((*" << cl << ")[i]); },\n"
          << "    [](void* l, size_t i, int64_t v) { " << ml << "->at(i) = static_cast<" << f.type << ">(v); },\n"
          << "    nullptr, nullptr};\n";
      } else {
        o << "    nullptr, nullptr,\n"
          << "    [](const void* l, size_t i) -> std::shared_ptr<void> { return (*" << cl << ")[i]; },\n"
          << "    [](void* l, size_t i, std::shared_ptr<void> v) { " << ml << "->at(i) = std::static_pointer_cast<" << f.type
          << ">(std::move(v)); }};\n";
      }
    }
    std::vector<std::string> rows;
    for (const auto& f : m.fields) {
      std::string name = CppString(f.prop);
      const std::string& P = f.prop;
      std::string row;
      if (f.kind == Kind::Map) {
        row = "{" + name + ", K::Map, {.container = [](void* p) -> void* { return &" + mut + "->" + P +
              "(); }}, {}, nullptr, K::Any, nullptr, &::kavro::messages::StringMapType}";
      } else if (f.repeated) {
        std::string container = "{.container = [](void* p) -> void* { return &" + mut + "->" + P + "(); }}";
        if (f.kind == Kind::Enum || f.kind == Kind::Message) {
          row = "{" + name + ", K::List, " + container + ", {}, nullptr, K::Any, &kList_" + Ident(f.type) + "}";
        } else {
          std::string element;
          switch (f.kind) {
            case Kind::I32: element = "Int32"; break;
            case Kind::I64: element = "Int64"; break;
            case Kind::U32: element = "UInt32"; break;
            case Kind::U64: element = "UInt64"; break;
            case Kind::Bool: element = "Bool"; break;
            case Kind::Float: element = "Float"; break;
            case Kind::Double: element = "Double"; break;
            default: element = "String"; break;
          }
          row = "{" + name + ", K::List, " + container + ", {}, nullptr, K::" + element + "}";
        }
      } else if (f.kind == Kind::Message) {
        row = "{" + name + ", K::Object, {.object = [](const void* p) -> std::shared_ptr<void> { return " + self + "->" + P +
              "(); }}, {}, &typeid(" + f.type + ")}";
      } else if (f.kind == Kind::Wrapper) {
        row = "{" + name + ", K::Any, {.value = [](const void* p) -> r::Value { auto v = " + self + "->" + P +
              "(); return v ? r::Value(static_cast<int64_t>(*v)) : r::Value(); }}}";
      } else if (f.kind == Kind::String || f.kind == Kind::Bytes) {
        row = "{" + name + ", K::String, {.s = [](const void* p) -> const std::string& { return " + self + "->" + P +
              "(); }}, {.s = [](void* p, std::string v) { " + mut + "->Set" + P + "(std::move(v)); }}}";
      } else if (f.kind == Kind::Bool || f.kind == Kind::Float || f.kind == Kind::Double) {
        std::string u = f.kind == Kind::Bool ? "b" : f.kind == Kind::Float ? "f" : "d";
        std::string k = f.kind == Kind::Bool ? "Bool" : f.kind == Kind::Float ? "Float" : "Double";
        row = "{" + name + ", K::" + k + ", {." + u + " = [](const void* p) -> " + f.type + " { return " + self + "->" + P +
              "(); }}, {." + u + " = [](void* p, " + f.type + " v) { " + mut + "->Set" + P + "(v); }}}";
      } else {
        std::string k = f.kind == Kind::I32 ? "Int32" : f.kind == Kind::I64 ? "Int64" : f.kind == Kind::U32 ? "UInt32"
                        : f.kind == Kind::U64 ? "UInt64" : "Enum";
        row = "{" + name + ", K::" + k + ", {.i = [](const void* p) -> int64_t { return static_cast<int64_t>(" + self + "->" + P +
              "()); }}, {.i = [](void* p, int64_t v) { " + mut + "->Set" + P + "(static_cast<" + f.type + ">(v)); }}";
        row += f.kind == Kind::Enum ? ", &typeid(" + f.type + ")}" : "}";
      }
      rows.push_back(row);
    }
    for (const auto& one : m.oneofs)
      rows.push_back("{" + CppString(one.prop + "Case") + ", K::Enum, {.i = [](const void* p) -> int64_t { return static_cast<int64_t>(" +
                     self + "->" + one.prop + "Case()); }}, {}, &typeid(" + M + "::" + one.prop + "OneofCase)}");
    if (!m.listBase.empty())
      rows.push_back("{\"Count\", K::Int32, {.i = [](const void* p) -> int64_t { return " + self + "->Count(); }}}");
    std::string fields = "{}";
    if (!rows.empty()) {
      fields = "kFields_" + M;
      o << "constexpr r::FieldTable " << fields << "[] = {\n";
      for (const auto& row : rows) o << "    " << row << ",\n";
      o << "};\n";
    }
    std::string table = "{&typeid(" + M + "), " + CppString(m.d->full_name()) + ", " + fields +
                        ", [](const void* p) { return " + self + "->ToString(); }";
    if (!m.listBase.empty()) {
      bool isEnum = m.keyType != "int32_t" && m.keyType != "int64_t";
      std::string key = isEnum ? "static_cast<" + m.keyType + ">(k)" : "static_cast<" + m.keyType + ">(k)";
      table += ", {K::" + std::string(m.keyType == "int64_t" ? "Int64" : "Int32") +
               ", [](void* p, int64_t k) -> std::shared_ptr<void> { return (*" + mut + ")[" + key + "]; }, &typeid(" +
               m.rowType + ")}";
    }
    typeTables[chunkOf(i)].push_back(table + "}");
    o << "\n";
  }
  std::vector<std::string> result;
  for (int c = 0; c < chunks; ++c) {
    Out& o = outs[c];
    if (!typeTables[c].empty()) {
      o << "constexpr r::TypeTable kTypes[] = {\n";
      for (const auto& t : typeTables[c]) o << "    " << t << ",\n";
      o << "};\n\n";
    }
    o << "}  // namespace\n\n";
    if (c == 0)
      for (int k = 1; k < chunks; ++k) o << "void " << fn << "_" << k << "();\n";
    o << "void " << fn << (c ? "_" + std::to_string(c) : "") << "() {\n";
    if (c == 0 && !enumTables.empty()) o << "  r::RegisterEnums(kEnums);\n";
    if (!typeTables[c].empty()) o << "  r::RegisterTypes(kTypes);\n";
    if (c == 0)
      for (int k = 1; k < chunks; ++k) o << "  " << fn << "_" << k << "();\n";
    o << "}\n\n}  // namespace " << _ns << "\n";
    result.push_back(o.s);
  }
  return result;
}

void WriteFile(GeneratorContext* ctx, const std::string& name, const std::string& content) {
  std::unique_ptr<google::protobuf::io::ZeroCopyOutputStream> out(ctx->Open(name));
  google::protobuf::io::CodedOutputStream cos(out.get());
  cos.WriteRaw(content.data(), static_cast<int>(content.size()));
}

std::string KeyCppType(const Field& f) {
  switch (f.kind) {
    case Kind::I32: return "int32_t";
    case Kind::I64: return "int64_t";
    case Kind::Enum: return f.type;
    default: throw GenError(f.d->full_name() + ": a key must be an integer or an enum");
  }
}

// Resolves keyed lists: the list derives from GrpcArray, its row from IGrpcArrayKey.
void ResolveKeys(std::map<std::string, Msg>& all) {
  for (auto& [name, list] : all) {
    if (list.partial.keyField.empty()) continue;
    const Field* items = nullptr;
    for (const auto& f : list.fields)
      if (f.d->name() == "items") items = &f;
    if (!items || !items->repeated || items->kind != Kind::Message)
      throw GenError(name + ": a keyed list needs a repeated message field items");
    auto rowIt = all.find(items->d->message_type()->full_name());
    if (rowIt == all.end()) throw GenError(name + ": row type is not generated in this run");
    Msg& row = rowIt->second;
    const Field* key = nullptr;
    for (const auto& f : row.fields)
      if (f.d->name() == list.partial.keyField) key = &f;
    if (!key || key->repeated) throw GenError(name + ": row has no singular field " + list.partial.keyField);
    std::string keyType = list.partial.keyType.empty() ? KeyCppType(*key) : list.partial.keyType;
    if (keyType == "int64") keyType = "int64_t";
    if (keyType == "int32") keyType = "int32_t";
    std::string expr = keyType == KeyCppType(*key) ? key->member : "static_cast<" + keyType + ">(" + key->member + ")";
    if (!row.keyBase.empty() && (row.keyType != keyType || row.keyExpr != expr))
      throw GenError(row.d->full_name() + ": keyed by two different keys");
    row.keyType = keyType;
    row.keyExpr = expr;
    row.keyBase = "::kavro::messages::IGrpcArrayKey<" + keyType + ">";
    list.rowType = items->type;
    list.itemsMember = items->member;
    list.keyType = keyType;
    list.listBase = "::kavro::messages::GrpcArray<" + items->type + ", " + keyType + ">";
    // The list's own key fields, if any, are not GetKey: clear keyType use for the list.
  }
}

}  // namespace

bool Generator::Generate(const FileDescriptor* file, const std::string& parameter, GeneratorContext* context,
                         std::string* error) const {
  return GenerateAll({file}, parameter, context, error);
}

bool Generator::GenerateAll(const std::vector<const FileDescriptor*>& files, const std::string& parameter,
                            GeneratorContext* context, std::string* error) const {
  try {
    Options opts = ParseOptions(parameter);
    for (const auto& [name, p] : opts.partials)
      if (!p.include.empty() && p.include.rfind("messages/", 0) != 0)
        throw GenError("partials: " + name + ": include=" + p.include +
                       " is outside messages/; the declarations of hand-written members belong to the message "
                       "layer (messages/partials/), their definitions to the library above");
    for (const auto& [name, p] : opts.partials)
      for (const auto& b : p.bases)
        if (b.second.rfind("messages/", 0) != 0)
          throw GenError("partials: " + name + ": base=" + b.first + "@" + b.second +
                         " is outside messages/; a base class of a message belongs to the message layer");
    for (const FileDescriptor* file : files)
      for (int i = 0; i < file->message_type_count(); ++i) {
        const Descriptor* d = file->message_type(i);
        auto p = opts.partials.find(d->full_name());
        if (p == opts.partials.end() || p->second.keyField.empty()) continue;
        const FieldDescriptor* items = d->FindFieldByName("items");
        if (items && items->message_type()) opts.keyedRows.insert(items->message_type()->full_name());
      }
    std::map<std::string, Msg> all;
    for (const FileDescriptor* file : files) {
      if (file->syntax() != FileDescriptor::SYNTAX_PROTO3) throw GenError(file->name() + ": only proto3 is supported");
      for (int i = 0; i < file->message_type_count(); ++i)
        all.emplace(file->message_type(i)->full_name(), MakeMsg(file->message_type(i), opts));
    }
    std::set<std::string> services;
    for (const FileDescriptor* file : files)
      for (int i = 0; i < file->service_count(); ++i) {
        services.insert(file->service(i)->full_name());
        services.insert(file->service(i)->full_name() + "." + file->service(i)->name() + "Client");
      }
    for (const auto& [name, p] : opts.partials)
      if (!all.count(name) && !services.count(name)) throw GenError("partials names an unknown message " + name);
    ResolveKeys(all);
    std::vector<std::string> registers, reflects;
    for (const FileDescriptor* file : files) {
      FileGen gen(file, opts, all);
      std::string base = StripProto(file->name());
      WriteFile(context, base + ".msg.h", gen.Header());
      WriteFile(context, base + ".msg_fwd.h", gen.Declarations());
      auto it = opts.chunks.find(file->name());
      int chunks = it == opts.chunks.end() ? 1 : it->second;
      auto sources = gen.Sources(chunks);
      for (int c = 0; c < chunks; ++c)
        WriteFile(context, base + (c ? ".msg." + std::to_string(c) + ".cpp" : ".msg.cpp"), sources[c]);
      auto reflection = gen.Reflection(chunks);
      for (int c = 0; c < chunks; ++c)
        WriteFile(context, base + (c ? ".msg_reflect." + std::to_string(c) + ".cpp" : ".msg_reflect.cpp"), reflection[c]);
      registers.push_back("::" + Namespace(file->package()) + "::" + gen.RegisterFunction());
      reflects.push_back("::" + Namespace(file->package()) + "::" + gen.ReflectFunction());
    }
    if (opts.registry) {
      Out o;
      o << "// Generated by protoc-gen-kavro. Do not edit.\n";
      for (const FileDescriptor* file : files) o << "#include " << CppString(HeaderName(file)) << "\n";
      o << "\nnamespace kavro::messages {\n\nvoid RegisterGeneratedTypes() {\n";
      for (const auto& r : registers) o << "  " << r << "();\n";
      o << "}\n\nvoid RegisterReflection() {\n  static const bool once = [] {\n";
      // Dependencies first: a file's members find the enumerations of the files it imports.
      std::vector<std::string> ordered;
      std::set<const FileDescriptor*> done;
      std::function<void(const FileDescriptor*)> visit = [&](const FileDescriptor* file) {
        if (!done.insert(file).second) return;
        for (int i = 0; i < file->dependency_count(); ++i) visit(file->dependency(i));
        auto at = std::find(files.begin(), files.end(), file);
        if (at != files.end()) ordered.push_back(reflects[at - files.begin()]);
      };
      for (const FileDescriptor* file : files) visit(file);
      for (const auto& r : ordered) o << "    " << r << "();\n";
      o << "    return true;\n  }();\n  (void)once;\n}\n\n}  // namespace kavro::messages\n";
      WriteFile(context, "registry.msg.cpp", o.s);
    }
    return true;
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
}

}  // namespace kavro::gen
