// The plugin's parameter (chunks, partials, root, registry) and the partials file it names.
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kavro::gen {

// A fault in the input or the parameter; the plugin reports its text to protoc.
struct GenError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Partial {
  std::string include;      // header included inside the class body
  std::vector<std::string> uses;  // headers included at the top of the file holding the class
  std::string keyField;     // list message: row field that is the key
  std::string keyType;      // optional explicit key type
  std::vector<std::pair<std::string, std::string>> bases;  // extra base classes and their headers
};

struct Options {
  std::map<std::string, int> chunks;
  std::map<std::string, Partial> partials;
  std::string root;  // folder the include= paths are relative to
  bool registry = false;
  std::set<std::string> keyedRows;  // full names of the rows of keyed lists
};

// The options of a parameter "k=v,k=v"; a partials file is read at once.
Options ParseOptions(const std::string& parameter);

}  // namespace kavro::gen
