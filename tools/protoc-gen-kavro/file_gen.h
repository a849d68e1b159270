// The code of one proto file: its header, its declarations header, its sources and its
// reflection tables, each cut into chunks where the file asks for them.
#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/protoc-gen-kavro/cpp_names.h"
#include "tools/protoc-gen-kavro/descriptors.h"
#include "tools/protoc-gen-kavro/field_model.h"
#include "tools/protoc-gen-kavro/names.h"
#include "tools/protoc-gen-kavro/options.h"

namespace kavro::gen {

// The text being generated.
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

}  // namespace kavro::gen
