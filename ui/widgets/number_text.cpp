/*
 * On each Update, writes Number as decimal text into the object's text component, assigning only
 * when it differs.
 */
#include "ui/widgets/number_text.h"

#include "binding/data_binding.h"

namespace kavro::text {

void NumberText::Update() {
  if (!_text) _text = GetComponent<engine::ui::Text>();
  engine::ui::Text* t = _text.Get();
  if (!t) return;
  std::string s = std::to_string(Number);
  if (t->text != s) t->text = std::move(s);
}

}  // namespace kavro::text
