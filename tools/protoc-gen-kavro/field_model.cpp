#include "tools/protoc-gen-kavro/field_model.h"

#include <google/protobuf/descriptor.pb.h>

#include "tools/protoc-gen-kavro/cpp_names.h"
#include "tools/protoc-gen-kavro/names.h"

namespace kavro::gen {
namespace {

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

}  // namespace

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

}  // namespace kavro::gen
