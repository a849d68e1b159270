#include "tools/protoc-gen-kavro/cpp_names.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "tools/protoc-gen-kavro/options.h"

namespace kavro::gen {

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
std::string DeclarationsName(const FileDescriptor* f) { return StripProto(f->name()) + ".msg_fwd.h"; }

std::string CppString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

const std::set<std::string> kMessageMembers = {
    "Clone",     "Equals",        "GetHashCode",   "ToString",   "CalculateSize",  "WriteTo",
    "MergeFrom", "Parse",         "TypeName",      "ToBytes",    "WriteJson",      "CachedSize",
    "CloneMessage", "EqualsMessage", "MergeFromBytes", "WriteWithCachedSizes"};
const std::set<std::string> kKeyedListMembers = {"Count", "GetItems", "begin", "end"};
const std::set<std::string> kKeyedRowMembers = {"GetKey"};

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

}  // namespace kavro::gen
