// The C++ names of the generated code: namespaces, qualified class names, file names, string
// literals, and the member names a field may not take.
#pragma once

#include <set>
#include <string>

#include "tools/protoc-gen-kavro/descriptors.h"

namespace kavro::gen {

// "a.b.c" -> "a::b::c" in lower case; the well-known types live in kavro::wkt.
std::string Namespace(const std::string& package);
std::string Qualified(const Descriptor* d);
std::string Qualified(const EnumDescriptor* e);

std::string StripProto(const std::string& name);
std::string HeaderName(const FileDescriptor* f);
// The file's enumerations and the names of its classes, for headers that only name them.
std::string DeclarationsName(const FileDescriptor* f);

// A C++ string literal of `s`.
std::string CppString(const std::string& s);

// Members every generated class has; a field named like one of them gets a trailing underscore.
extern const std::set<std::string> kMessageMembers;
// Members of the keyed-list base, on keyed lists only; GetKey on their rows only.
extern const std::set<std::string> kKeyedListMembers;
extern const std::set<std::string> kKeyedRowMembers;

// Names of the member functions a hand-written fragment declares (bodies, comments and
// literals skipped): the identifiers directly followed by "(".
std::set<std::string> DeclaredNames(const std::string& path);

}  // namespace kavro::gen
