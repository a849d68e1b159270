// The code of one field by its kind: wire type and tags, and the expressions that read, write,
// size, test, show and initialise a value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/protoc-gen-kavro/field_model.h"

namespace kavro::gen {

bool IsVarint(Kind k);
int WireOf(Kind k);
uint32_t Tag(int number, int wire);
size_t TagSize(int number);
std::string ReadExpr(const Field& f);
std::string WriteCall(const Field& f, const std::string& v);
// Size of one value without its tag.
std::string SizeExpr(const Field& f, const std::string& v);
// Condition under which a singular field outside a oneof is written (and hashed, merged, shown).
std::string PresentExpr(const Field& f, const std::string& v);
std::string JsonCall(const Field& f, const std::string& v);
std::string DefaultInit(const Field& f);
std::string StorageType(const Field& f);

}  // namespace kavro::gen
