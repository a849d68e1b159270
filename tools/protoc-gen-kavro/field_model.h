// What the generator knows of a message: its fields (kind, property and member names, C++
// type, oneof), its oneofs, its hand-written members and, for keyed lists and their rows, the
// key.
#pragma once

#include <string>
#include <vector>

#include "tools/protoc-gen-kavro/descriptors.h"
#include "tools/protoc-gen-kavro/options.h"

namespace kavro::gen {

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

// The model of a message; its keyed-list parts are filled in once every message is known.
Msg MakeMsg(const Descriptor* d, const Options& opts);

}  // namespace kavro::gen
