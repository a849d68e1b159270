// A text template ("Lv.{User.Profile.Level}") split once into text and paths.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "binding/path_plan.h"

namespace core::binding {

class DataReference;

// One placeholder's path as written (aliases unresolved, empty segments kept), with its plan
// when it has no alias marker, and where the binder reading it was last registered.
struct TemplateKey {
  explicit TemplateKey(std::string k);

  std::string key;
  bool planned = false;  // false: resolved again on every read (empty, or with a '*' marker)
  PathPlan plan;
  DataReference* registeredAt = nullptr;
  std::uint64_t registeredTree = 0;
};

struct TemplatePlan {
  // Each piece is text followed by one placeholder.
  struct Piece {
    std::string text;
    TemplateKey key;
  };

  explicit TemplatePlan(std::string_view templ);

  std::string templ;
  std::vector<Piece> pieces;
  std::string rest;     // text after the last placeholder, an unclosed "{key" as written
  bool nested = false;  // a '{' inside a placeholder: the result is read as a template again
  bool open = false;    // ends inside a placeholder: the result is final
};

}  // namespace core::binding
