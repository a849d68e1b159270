#include "tools/protoc-gen-kavro/options.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kavro::gen {
namespace {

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

}  // namespace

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

}  // namespace kavro::gen
