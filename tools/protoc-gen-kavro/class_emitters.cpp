// The enumerations and message classes of a file: declarations, accessors, parse, size, write,
// and the other members every class has.
#include "tools/protoc-gen-kavro/file_gen.h"

#include "tools/protoc-gen-kavro/wire_code.h"

namespace kavro::gen {

// Emits the C++ source text of enumerations and message classes, choosing the code for a field by
// its kind and by whether it is a map, repeated or in a oneof. ClassDecl writes the class body and
// calls Accessors for the fields; ClassDefs writes the member definitions and calls SizeOf,
// WriteOf and ParseCase. The emitted serialization has two passes: CalculateSize stores a size in
// each message, then WriteWithCachedSizes uses those sizes as length prefixes. SizeOf and WriteOf
// must therefore agree on which fields are present and how many bytes they take.
void FileGen::EnumDecl(Out& o, const EnumDescriptor* e) {
  o << "enum class " << e->name() << " : int32_t {\n";
  // Aliases, several names for one number, are all declared, as C++ enumerators may share a value.
  // EnumDefs has to filter them for its switches.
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

// Defines the three functions that EnumDecl declares. The two name lookups switch on the number,
// while parsing compares text.
void FileGen::EnumDefs(Out& o, const EnumDescriptor* e) {
  std::set<int> seen;
  o << "std::string_view EnumName(" << e->name() << " value) {\n  switch (static_cast<int32_t>(value)) {\n";
  for (int i = 0; i < e->value_count(); ++i) {
    // Two case labels with one number would not compile, so the first declared name wins: with A =
    // 1 and then B = 1, the value 1 is named A.
    if (!seen.insert(e->value(i)->number()).second) continue;
    o << "    case " << e->value(i)->number() << ": return " << CppString(EnumValueName(e->name(), e->value(i)->name()))
      << ";\n";
  }
  o << "    default: return {};\n  }\n}\n\n";
  // Without this, the second switch would find every number already seen and get no cases at all.
  seen.clear();
  o << "std::string_view EnumSchemaName(" << e->name() << " value) {\n  switch (static_cast<int32_t>(value)) {\n";
  for (int i = 0; i < e->value_count(); ++i) {
    if (!seen.insert(e->value(i)->number()).second) continue;
    o << "    case " << e->value(i)->number() << ": return " << CppString(e->value(i)->name()) << ";\n";
  }
  o << "    default: return {};\n  }\n}\n\n";
  o << "bool EnumTryParse(std::string_view name, " << e->name() << "& value) {\n";
  // No filter here: an alias is a different text and must still parse to its number. When nothing
  // matches, the emitted function returns false and leaves value untouched.
  for (int i = 0; i < e->value_count(); ++i) {
    o << "  if (name == " << CppString(EnumValueName(e->name(), e->value(i)->name())) << " || name == "
      << CppString(e->value(i)->name()) << ") {\n    value = static_cast<" << e->name() << ">("
      << e->value(i)->number() << ");\n    return true;\n  }\n";
  }
  o << "  return false;\n}\n\n";
}

// Emits the field number constant and the getters and setters of one field. Maps and repeated
// fields return early, so the switch sees singular fields only; those two get no setter and are
// changed through the non-const reference.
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
    // Overload choice depends on the object, not on the use, so reading through a non-const list
    // also runs TouchItems. The const overload leaves the index alone.
    o << "  " << t << "& " << P << "() { " << touch << "return " << f.member << "; }\n";
    o << "  const " << t << "& " << P << "() const { return " << f.member << "; }\n";
    return;
  }
  std::string clearOthers;
  // A oneof setter clears the group, stores the value, then selects the case. The selection has to
  // come last, because the emitted Clear function sets the case to None. Both strings stay empty
  // for a field outside a oneof.
  if (f.oneof >= 0) clearOthers = "Clear" + m.oneofs[f.oneof].prop + "(); ";
  std::string select = f.oneof >= 0 ? " " + CaseMember(m, f) + " = " + CaseEnum(m, f) + ";" : "";
  switch (f.kind) {
    case Kind::Message:
      o << "  const std::shared_ptr<" << f.type << ">& " << P << "() const { return " << f.member << "; }\n";
      // Setting null on a oneof message only clears the group and leaves the case at None. The
      // parameter is taken by value, so passing the pointer the member already holds survives the
      // clear.
      if (f.oneof >= 0) {
        o << "  void Set" << P << "(std::shared_ptr<" << f.type << "> value) { " << clearOthers << "if (value) { "
          << f.member << " = std::move(value);" << select << " } }\n";
      } else {
        o << "  void Set" << P << "(std::shared_ptr<" << f.type << "> value) { " << f.member
          << " = std::move(value); }\n";
      }
      // Only declared here; ClassDefs emits the body for the same fields, singular messages.
      o << "  " << f.type << "& Mutable" << P << "();\n";
      break;
    case Kind::Wrapper:
      // The optional keeps an absent wrapper apart from one holding 0.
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

// Emits the class in the order of public interface, hand-written include, private storage. The
// base classes come in the order list, key, partial, which the copy constructor's initializers in
// ClassDefs repeat.
void FileGen::ClassDecl(Out& o, const Msg& m) {
  o << "class " << m.name << " final : public ::kavro::messages::Message";
  if (!m.listBase.empty()) o << ", public " << m.listBase;
  if (!m.keyBase.empty()) o << ", public " << m.keyBase;
  for (const auto& b : m.partial.bases) o << ", public " << b.first;
  o << " {\n public:\n";
  o << "  static constexpr std::string_view kTypeName = " << CppString(m.d->full_name()) << ";\n\n";
  for (const auto& one : m.oneofs) {
    o << "  enum class " << one.prop << "OneofCase : int32_t {\n    None = 0,\n";
    // The enumerators carry the field numbers. None can be 0 because protobuf field numbers start
    // at 1.
    for (int i : one.fields) o << "    " << m.fields[i].prop << " = " << m.fields[i].d->number() << ",\n";
    o << "  };\n";
  }
  o << "  " << m.name << "();\n";
  o << "  " << m.name << "(const " << m.name << "& other);\n";
  o << "  " << m.name << "& operator=(const " << m.name << "& other);\n";
  // Moves are defaulted, so they take over the rows and the hand-written members as they are,
  // whereas the emitted copy functions clone the messages.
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
    // The member is returned by reference, so its storage type must be exactly this vector type.
    o << "\n protected:\n  const std::vector<std::shared_ptr<" << m.rowType
      << ">>& GetItems() const override { return " << m.itemsMember << "; }\n";
  }
  // The text is included inside the class body. Until it names its own access level, its members
  // are protected in a list class, after the section above, and public otherwise.
  if (!m.partial.include.empty()) {
    o << "\n  // Hand-written members.\n#include " << CppString(m.partial.include) << "\n";
  }
  o << "\n private:\n";
  for (const auto& f : m.fields) o << "  " << StorageType(f) << " " << f.member << DefaultInit(f) << ";\n";
  for (const auto& one : m.oneofs)
    o << "  " << one.prop << "OneofCase _" << LowerFirst(one.prop) << "Case = " << one.prop << "OneofCase::None;\n";
  // Mutable because CalculateSize is const and still has to leave its result here for the write
  // pass.
  o << "  mutable size_t _kvCachedSize = 0;\n";
  o << "};\n\n";
}

// Emits the case labels of one field for the switch in MergeFrom(Reader&). A label joins field
// number and wire type, for example 1 * 8 + 2 = 10 for a string with number 1, so a known number
// with an unexpected wire type lands in the default branch and is skipped.
void FileGen::ParseCase(Out& o, const Msg& m, const Field& f) {
  int n = f.d->number();
  std::string select;
  if (f.oneof >= 0) select = " " + CaseMember(m, f) + " = " + CaseEnum(m, f) + ";";
  std::string clear = f.oneof >= 0 ? "Clear" + m.oneofs[f.oneof].prop + "(); " : "";
  if (f.kind == Kind::Map) {
    // The braces give key and value a scope of their own; without them the later labels would jump
    // past their initialization, which C++ rejects.
    o << "      case " << Tag(n, 2) << ": {\n        std::string key, value;\n        r.ReadStringMapEntry(key, value);\n"
      << "        ::kavro::messages::MapSet(" << f.member << ", std::move(key), std::move(value));\n        break;\n      }\n";
    return;
  }
  if (f.repeated) {
    // Each occurrence of the tag appends one new row, so reading into a filled message extends its
    // list.
    if (f.kind == Kind::Message) {
      o << "      case " << Tag(n, 2) << ": {\n        auto e = std::make_shared<" << f.type
        << ">();\n        r.ReadMessage(*e);\n        " << f.member << ".push_back(std::move(e));\n        break;\n      }\n";
    } else if (f.kind == Kind::String || f.kind == Kind::Bytes) {
      o << "      case " << Tag(n, 2) << ": r.ReadString(" << f.member << ".emplace_back()); break;\n";
    } else {
      // Scalars get two labels, one for a single element and one for the packed form, as protobuf
      // parsers must accept both. They cannot clash, since no scalar uses wire type 2 by itself.
      // WriteOf produces the packed form only.
      o << "      case " << Tag(n, WireOf(f.kind)) << ": " << f.member << ".push_back(" << ReadExpr(f) << "); break;\n";
      if (IsVarint(f.kind)) {
        o << "      case " << Tag(n, 2) << ": r.ReadPackedVarint(" << f.member << "); break;\n";
      } else {
        // The emitted lambda names its parameter r like the outer reader, so the same ReadExpr
        // text works in both places.
        o << "      case " << Tag(n, 2) << ": r.ReadPacked(" << f.member
          << ", [](::kavro::messages::Reader& r) { return " << ReadExpr(f) << "; }); break;\n";
      }
    }
    return;
  }
  switch (f.kind) {
    case Kind::Message:
      // A second occurrence of the selected message must merge with the first, so the old content
      // is copied into e before reading. Clearing waits until the read is done: if it throws, the
      // member and the case still hold their earlier state.
      if (f.oneof >= 0) {
        o << "      case " << Tag(n, 2) << ": {\n        auto e = std::make_shared<" << f.type << ">();\n        if ("
          << CaseMember(m, f) << " == " << CaseEnum(m, f) << " && " << f.member << ") e->MergeFrom(*" << f.member
          << ");\n        r.ReadMessage(*e);\n        " << clear << f.member << " = std::move(e);" << select
          << "\n        break;\n      }\n";
      } else {
        // Allocates on the first occurrence and merges later ones into the same object.
        o << "      case " << Tag(n, 2) << ":\n        if (!" << f.member << ") " << f.member << " = std::make_shared<"
          << f.type << ">();\n        r.ReadMessage(*" << f.member << ");\n        break;\n";
      }
      break;
    case Kind::Wrapper:
      o << "      case " << Tag(n, 2) << ": r.ReadInt32Wrapper(" << f.member << "); break;\n";
      break;
    case Kind::String:
    case Kind::Bytes:
      // The string is read into a local first, so the group is cleared only after a successful
      // read, and the case is set after the clear. Outside a oneof the member is read into
      // directly.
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
        // A later occurrence simply overwrites an earlier one.
        o << "      case " << Tag(n, WireOf(f.kind)) << ": " << f.member << " = " << ReadExpr(f) << "; break;\n";
      }
  }
}

// Emits the code that adds one field's bytes, tag included, to n. It has to match WriteOf byte for
// byte, since enclosing messages write this total as their length before the content.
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
    // CalculateSize is called on the rows not just for the sum: it also fills the cached sizes
    // that WriteOf reads. A null row still counts as an empty message, with its tag and a zero
    // length.
    if (f.kind == Kind::Message) {
      o << "  for (size_t i = 0; i < " << v << ".size(); ++i) {\n    ::kavro::messages::PrefetchRow(" << v
        << ", i);\n    const auto& e = " << v << "[i];\n    size_t s = e ? e->CalculateSize() : 0;\n    n += " << ts
        << " + ::kavro::messages::LengthDelimitedSize(s);\n  }\n";
    } else if (f.kind == Kind::String || f.kind == Kind::Bytes) {
      o << "  for (const auto& e : " << v << ") n += " << ts << " + ::kavro::messages::LengthDelimitedSize(e.size());\n";
    } else {
      // An empty list takes no bytes, not even a tag.
      o << "  if (!" << v << ".empty()) {\n    size_t d = 0;\n";
      // These kinds have a fixed width, so no loop over the values is needed and SizeExpr gets no
      // value. Three floats with a one-byte tag take 1 + 1 + 12 = 14 bytes.
      if (f.kind == Kind::Float || f.kind == Kind::Double || f.kind == Kind::Bool) {
        o << "    d = " << v << ".size() * " << SizeExpr(f, "") << ";\n";
      } else {
        o << "    for (auto e : " << v << ") d += " << SizeExpr(f, "e") << ";\n";
      }
      o << "    n += " << ts << " + ::kavro::messages::LengthDelimitedSize(d);\n  }\n";
    }
    return;
  }
  // A oneof member is present when its case is selected, even with the value 0; other fields go by
  // PresentExpr. WriteOf must use the same test.
  std::string cond = f.oneof >= 0 ? CaseMember(m, f) + " == " + CaseEnum(m, f) : PresentExpr(f, v);
  switch (f.kind) {
    case Kind::Message:
      o << "  if (" << cond << ") n += " << ts << " + ::kavro::messages::LengthDelimitedSize(" << v
        << " ? " << v << "->CalculateSize() : 0);\n";
      break;
    case Kind::Wrapper:
      // The 1 is the length byte. An Int32Value holds at most a one-byte tag and a ten-byte
      // varint, 11 bytes, so its length fits in a single byte.
      o << "  if (" << cond << ") n += " << ts << " + 1 + ::kavro::messages::Int32WrapperSize(*" << v << ");\n";
      break;
    default:
      o << "  if (" << cond << ") n += " << ts << " + " << SizeExpr(f, v) << ";\n";
  }
}

// Emits the write code of one field. It trusts the cached sizes, so CalculateSize must have run
// and the message must not change in between, or the length prefixes no longer match the content.
void FileGen::WriteOf(Out& o, const Msg& m, const Field& f) {
  int n = f.d->number();
  const std::string& v = f.member;
  if (f.kind == Kind::Map) {
    o << "  for (const auto& [k, v] : " << v << ") w.WriteStringMapEntry(" << Tag(n, 2) << ", k, v);\n";
    return;
  }
  if (f.repeated) {
    if (f.kind == Kind::Message) {
      // Using CachedSize here saves sizing each subtree again at every nesting level.
      o << "  for (size_t i = 0; i < " << v << ".size(); ++i) {\n    ::kavro::messages::PrefetchRow(" << v
        << ", i);\n    const auto& e = " << v << "[i];\n    w.WriteTag(" << Tag(n, 2) << ");\n    if (e) {\n"
        << "      w.WriteVarint(e->CachedSize());\n      e->WriteWithCachedSizes(w);\n    } else {\n"
        << "      w.WriteVarint(0);\n    }\n  }\n";
    } else if (f.kind == Kind::String || f.kind == Kind::Bytes) {
      o << "  for (const auto& e : " << v << ") {\n    w.WriteTag(" << Tag(n, 2) << ");\n    w.WriteString(e);\n  }\n";
    } else {
      // The payload size of a packed list is not cached anywhere, so it is worked out again with
      // the same expressions as in SizeOf.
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
      // A selected oneof message whose pointer is null is written as an empty message, matching
      // the zero that SizeOf counts.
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

// Emits the definitions of what ClassDecl leaves out of line. Most parts walk the fields in
// declaration order; size and write use a sorted list.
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
  // The bases are default-constructed instead of copied; the body then fills the fields through
  // the assignment operator.
  if (!m.listBase.empty()) o << ", " << m.listBase << "()";
  if (!m.keyBase.empty()) o << ", " << m.keyBase << "()";
  for (const auto& b : m.partial.bases) o << ", " << b.first << "()";
  o << " {\n  *this = other;\n}\n\n";
  // Assignment covers the generated fields and the oneof cases only, so hand-written members of
  // the target keep what they held. The cached size is not copied either, as WriteTo computes it
  // anew.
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
    // The emitted function creates the message on first use, so its returned reference is valid
    // even for an absent field. A oneof member goes through its setter, which clears the siblings
    // and selects the case.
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
    // All members of the group are reset, not just the selected one, so no stale value is left
    // behind for Equals to compare.
    for (int i : one.fields) {
      const Field& f = m.fields[i];
      if (f.kind == Kind::Message) {
        o << "  " << f.member << ".reset();\n";
      } else if (f.kind == Kind::String || f.kind == Kind::Bytes) {
        o << "  " << f.member << ".clear();\n";
      } else {
        // Turns the initializer text that ClassDecl appends to the member into an assignment by
        // dropping its first character. The text must not be empty here, because substr(1) would
        // throw.
        o << "  " << f.member << DefaultInit(f).substr(1) << ";\n";
      }
    }
    o << "  _" << LowerFirst(one.prop) << "Case = " << one.prop << "OneofCase::None;\n}\n\n";
  }

  // Equality in declaration order.
  o << "bool " << C << "::Equals(const " << C << "& other) const {\n  if (this == &other) return true;\n";
  // Plain values are compared with !=, so a message with a NaN field differs from its own copy,
  // although comparing it with itself returns true early.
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
  // Comparing the cases tells a oneof member set to 0 from a oneof with nothing set.
  for (const auto& one : m.oneofs)
    o << "  if (_" << LowerFirst(one.prop) << "Case != other._" << LowerFirst(one.prop) << "Case) return false;\n";
  o << "  return true;\n}\n\n";
  // A message of another class gives a null cast and compares unequal.
  o << "bool " << C << "::EqualsMessage(const ::kavro::messages::Message& other) const {\n  auto* o = dynamic_cast<const "
    << C << "*>(&other);\n  return o && Equals(*o);\n}\n\n";

  // Hash.
  o << "int32_t " << C << "::GetHashCode() const {\n  int32_t h = 1;\n";
  // Singular fields outside a oneof are mixed in only when they are present, so an absent scalar
  // leaves h unchanged. Because the parts are joined with XOR, the order of the fields does not
  // affect the result.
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
  // Sorts pointers so that m.fields keeps its declaration order for the other parts. Field numbers
  // are unique within a message, so the unstable sort still gives a fixed order.
  for (const auto& f : m.fields) byNumber.push_back(&f);
  std::sort(byNumber.begin(), byNumber.end(), [](const Field* a, const Field* b) { return a->d->number() < b->d->number(); });
  o << "size_t " << C << "::CalculateSize() const {\n  size_t n = 0;\n";
  for (const Field* f : byNumber) SizeOf(o, m, *f);
  // Stored in nested messages too, as SizeOf calls CalculateSize on them; this is where WriteOf's
  // CachedSize calls get their numbers.
  o << "  _kvCachedSize = n;\n  return n;\n}\n\n";
  // Entry point for a whole message: it sizes the full tree once and then writes. Nested messages
  // are entered through WriteWithCachedSizes directly.
  o << "void " << C << "::WriteTo(::kavro::messages::Writer& w) const {\n  CalculateSize();\n  WriteWithCachedSizes(w);\n}\n\n";
  o << "void " << C << "::WriteWithCachedSizes(::kavro::messages::Writer& w) const {\n";
  if (byNumber.empty()) o << "  (void)w;\n";
  for (const Field* f : byNumber) WriteOf(o, m, *f);
  o << "}\n\n";

  // Parse.
  o << "void " << C << "::MergeFrom(::kavro::messages::Reader& r) {\n  while (uint32_t tag = r.ReadTag()) {\n    switch (tag) {\n";
  // Fields may arrive in any order, and a zero tag ends the loop. Unknown fields are skipped and
  // not stored, so they are gone when the message is written again.
  for (const auto& f : m.fields) ParseCase(o, m, f);
  o << "      default: r.SkipField(tag); break;\n    }\n  }\n}\n\n";

  // Merge from another instance.
  o << "void " << C << "::MergeFrom(const " << C << "& other) {\n";
  // Merging a message into itself needs a copy, because inserting a vector's own range into that
  // vector is undefined. A class without fields only has to silence the unused parameter.
  if (m.fields.empty()) {
    o << "  (void)other;\n";
  } else {
    // The self-merge copy lives on the heap: a stack copy of a message with hand-written caches
    // makes GCC's optimizer warn about the (empty) caches' destructors.
    o << "  if (&other == this) {\n    const auto copy = std::make_unique<" << C
      << ">(other);\n    MergeFrom(*copy);\n    return;\n  }\n";
  }
  for (const auto& f : m.fields) {
    // Oneof members wait for the switch below, which takes over just the selected one.
    if (f.oneof >= 0) continue;
    const std::string& v = f.member;
    if (f.kind == Kind::Map) {
      o << "  for (const auto& [k, v] : other." << v << ") ::kavro::messages::MapAdd(" << v << ", k, v);\n";
    } else if (f.repeated) {
      // For message rows this copies the pointers, so both messages then share the rows. Copying
      // or cloning a message makes new ones instead.
      o << "  " << v << ".insert(" << v << ".end(), other." << v << ".begin(), other." << v << ".end());\n";
    } else if (f.kind == Kind::Message) {
      // Merges field by field into the existing message, or into a fresh one when there is none.
      o << "  if (other." << v << ") Mutable" << f.prop << "().MergeFrom(*other." << v << ");\n";
    } else if (f.kind == Kind::Wrapper) {
      // A 0 from other fills an absent wrapper but does not replace a value: 5 merged with 0 stays
      // 5, absent merged with 0 becomes 0, and 5 merged with 7 becomes 7.
      o << "  if (other." << v << " && (!" << v << " || *other." << v << " != 0)) " << v << " = other." << v << ";\n";
    } else {
      // A value that counts as absent in other leaves the current one in place.
      o << "  if (" << PresentExpr(f, "other." + v) << ") " << v << " = other." << v << ";\n";
    }
  }
  for (const auto& one : m.oneofs) {
    o << "  switch (other._" << LowerFirst(one.prop) << "Case) {\n";
    for (int i : one.fields) {
      const Field& f = m.fields[i];
      // The setter replaces the whole group. A oneof message is therefore not merged with the old
      // one, and its pointer is shared with other.
      o << "    case " << CaseEnum(m, f) << ": Set" << f.prop << "(other." << f.member << "); break;\n";
    }
    o << "    default: break;\n  }\n";
  }
  o << "}\n\n";

  // JSON text.
  o << "void " << C << "::WriteJson(::kavro::messages::JsonWriter& j) const {\n";
  // In protobuf's JSON mapping, a Timestamp and an Int32Value are single values, not objects. Both
  // branches close the emitted function and return, so anything emitted after WriteJson would be
  // left out for these two types; new members belong above this part.
  if (m.d->full_name() == "google.protobuf.Timestamp") {
    o << "  j.Timestamp(_seconds, _nanos);\n}\n\n";
    return;
  }
  if (m.d->full_name() == "google.protobuf.Int32Value") {
    o << "  j.Int32(_value);\n}\n\n";
    return;
  }
  o << "  j.BeginObject();\n";
  // JSON follows declaration order, unlike the binary form, and leaves out empty lists and maps
  // and absent fields.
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
      // Tested for presence, not value, so a wrapper holding 0 is printed.
      o << "  if (" << v << ") {\n    " << key << "\n    j.Int32(*" << v << ");\n  }\n";
    } else {
      // The same presence test as in SizeOf and WriteOf, so a selected oneof member appears in the
      // text even with the value 0.
      std::string cond = f.oneof >= 0 ? CaseMember(m, f) + " == " + CaseEnum(m, f) : PresentExpr(f, v);
      o << "  if (" << cond << ") {\n    " << key << "\n    " << JsonCall(f, v) << ";\n  }\n";
    }
  }
  o << "  j.EndObject();\n}\n\n";
}

}  // namespace kavro::gen
