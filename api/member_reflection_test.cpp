/*
 * Turns the reflection registry into text and compares it with a dump kept in the source tree. The
 * test runs the boot registration, then DumpRegistry filters and sorts the registered types and
 * writes out their members, with TypeText and KeyText spelling the types. One call fills the
 * registry and the other reads it, so the registration has to come first. On a difference the test
 * reports the first line that disagrees.
 */
#include "api/member_reflection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/reflect/registry.h"

namespace kavro::api {
namespace {

namespace r = engine::reflect;

// The switch has no default, so a value it does not list falls through to "?". The same mark
// stands in for an object or enum whose type info is null, so a list without one reads "list<?>".
std::string TypeText(const r::TypeRef& t) {
  auto object = [&] { return t.object_type ? t.object_type->name() : std::string("?"); };
  switch (t.type) {
    case r::ValueType::Void: return "void";
    case r::ValueType::Any: return "any";
    case r::ValueType::Bool: return "bool";
    case r::ValueType::Int32: return "int32";
    case r::ValueType::Int64: return "int64";
    case r::ValueType::Float: return "float";
    case r::ValueType::Double: return "double";
    case r::ValueType::String: return "string";
    case r::ValueType::Enum: return "enum " + (t.Enum() ? t.Enum()->name() : std::string("?"));
    case r::ValueType::Object: return object();
    case r::ValueType::List: return "list<" + object() + ">";
  }
  return "?";
}

// Wraps the bare kind in a TypeRef that names no object type.
std::string KeyText(r::ValueType key) { return TypeText(r::TypeRef{key}); }

// The named types of the message layer and of its views.
bool Dumped(const r::TypeInfo* t) {
  // The prefixes end in a dot, so a name such as "kavro.apis.X" does not match.
  const std::string_view name = t->name();
  return t->named() && (name.starts_with("kavro.api.") || name.starts_with("google.protobuf.") ||
                        name.starts_with("System."));
}

// One line per member, in registration order; types by name, so the text does not depend on
// the order of the registry's table.
std::string DumpRegistry() {
  std::vector<const r::TypeInfo*> types = r::registry::Types();
  std::erase_if(types, [](const r::TypeInfo* t) { return !Dumped(t); });
  std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
  std::ostringstream out;
  for (const r::TypeInfo* t : types) {
    out << "type " << t->name();
    if (t->base()) out << " : " << t->base()->name();
    if (t->text_hook()) out << " [text]";
    if (t->destroyed_hook()) out << " [destroyed]";
    out << "\n";
    for (const std::string& name : t->property_names()) {
      const r::PropertyInfo* p = t->OwnProperty(name);
      out << "  " << (p->is_static ? "static " : "") << (p->is_field ? "field " : "property ") << name << ": "
          << TypeText(p->type) << (p->set ? " rw" : " ro") << "\n";
    }
    for (const std::string& name : t->method_names()) {
      const r::MethodInfo* m = t->OwnMethod(name);
      out << "  " << (m->is_static ? "static " : "") << "method " << name << "(";
      for (size_t i = 0; i < m->parameters.size(); ++i) out << (i ? ", " : "") << TypeText(m->parameters[i]);
      out << ") -> " << TypeText(m->result) << "\n";
    }
    // The lookup reports through owner which type declares the trait; comparing it with t keeps an
    // inherited one from being printed under a derived type. Testing x first means an owner left
    // by an earlier lookup is not consulted when nothing is found.
    const r::TypeInfo* owner = nullptr;
    if (const r::IndexerInfo* x = t->FindIndexer(&owner); x && owner == t) {
      out << "  indexer [" << KeyText(x->key_type) << "] -> " << TypeText(x->value_type) << (x->set ? " rw" : " ro")
          << "\n";
    }
    if (const r::ListTraits* x = t->FindList(&owner); x && owner == t) {
      out << "  list of " << TypeText(x->element_type) << (x->set ? " rw" : " ro") << "\n";
    }
    if (const r::MapTraits* x = t->FindMap(&owner); x && owner == t) {
      out << "  map [" << KeyText(x->key_type) << "] -> " << TypeText(x->value_type) << (x->set ? " rw" : " ro")
          << "\n";
    }
  }
  // Enums do not go through Dumped, so they are listed whatever their prefix.
  std::vector<const r::EnumInfo*> enums = r::registry::Enums();
  std::sort(enums.begin(), enums.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
  for (const r::EnumInfo* e : enums) {
    out << "enum " << e->name() << "\n";
    for (const auto& [value, name] : e->values()) out << "  " << name << " = " << value << "\n";
  }
  return out.str();
}

// The member tables the boot registration builds, member by member, against the stored dump:
// moving a registration must change nothing. Set KAVRO_WRITE_REGISTRY_DUMP=1 to rewrite the
// stored dump after a deliberate change of the tables.
TEST(MemberReflectionTest, RegistryMatchesStoredDump) {
  RegisterMemberReflection();
  const std::string actual = DumpRegistry();
  const char* root = std::getenv("KAVRO_SOURCE_DIR");
  const auto path = std::filesystem::path(root ? root : ".") / "api" / "testdata" / "member_registry.txt";
  // Only the presence of the variable counts, so a value of 0 rewrites too. The temporary stream
  // closes at the end of the statement, before the file is read back below.
  if (std::getenv("KAVRO_WRITE_REGISTRY_DUMP")) {
    std::ofstream(path, std::ios::binary) << actual;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "cannot read " << path;
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (actual == expected) return;
  std::istringstream a(actual), e(expected);
  std::string al, el;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, al));
    const bool more_e = static_cast<bool>(std::getline(e, el));
    if (!more_a && !more_e) break;
    if (!more_a || !more_e || al != el) {
      FAIL() << path << ":" << line << ": expected \"" << (more_e ? el : "<end>") << "\", registered \""
             << (more_a ? al : "<end>") << "\"";
    }
  }
}

}  // namespace
}  // namespace kavro::api
