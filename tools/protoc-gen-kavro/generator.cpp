#include "tools/protoc-gen-kavro/generator.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tools/protoc-gen-kavro/file_gen.h"

namespace kavro::gen {

using google::protobuf::compiler::GeneratorContext;

namespace {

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
