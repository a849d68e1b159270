/*
 * Scans a template one character at a time, gathering literal text and placeholder keys in two
 * buffers that move into a piece at each closing brace.
 */
#include "binding/template_plan.h"

#include <utility>

namespace core::binding {

TemplateKey::TemplateKey(std::string k) : key(std::move(k)) {
  if (key.empty() || key.find('*') != std::string::npos) return;
  planned = true;
  plan = PathPlan(key);
}

TemplatePlan::TemplatePlan(std::string_view t) : templ(t) {
  std::string text;
  std::string key;
  for (char c : templ) {
    if (!open) {
      if (c == '{') {
        open = true;
      } else {
        text += c;
      }
    } else if (c == '}') {
      pieces.push_back({std::move(text), TemplateKey(std::move(key))});
      text.clear();
      key.clear();
      open = false;
    } else if (c == '{') {
      // A nested placeholder: the outer one's text so far stays for the next expansion.
      text += '{';
      // For "{A{B}}" the first piece gets text "{A" and key "B", and the last '}' ends up in rest.
      text += key;
      key.clear();
      nested = true;
    } else {
      key += c;
    }
  }
  if (open) {
    text += '{';
    text += key;
  }
  rest = std::move(text);
}

}  // namespace core::binding
