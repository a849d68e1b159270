/*
 * Assembles the advisor's window as nodes under the given root and connects its parts: the
 * button's tap goes to MessageWindow::Click, and the window gets pointers to its text and, if
 * there is one, its picture. Nothing is shown or started here; the caller does that through the
 * returned window, which belongs to its node.
 */
#include "screens/advisor_window.h"

#include "engine/media/animator.h"
#include "engine/ui/controls.h"
#include "binding/image_binder.h"
#include "engine/ui/graphic.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::layout {

controls::messagewindow::MessageWindow* AdvisorWindow(engine::Node* root, const AdvisorWindowShape& shape) {
  using controls::messagewindow::MessageWindow;
  engine::Node* node = Target("MessageWindow", root, shape.position, shape.size);
  if (shape.balloon) {
    using engine::media::Animator;
    using Mode = Animator::Condition::Mode;
    auto* balloon = node->AddComponent<Animator>();
    balloon->AddState(0, {"TextClose", 0.1f});
    balloon->AddState(0, {"TextOpen", 0.1f});
    balloon->AddTransition(0, {"TextClose", "TextOpen", {{Mode::If, "Open", 0}}, false, 1, 0.1f});
    balloon->AddTransition(0, {"TextOpen", "TextClose", {{Mode::IfNot, "Open", 0}}, false, 1, 0.1f});
  }
  auto* window = node->AddComponent<MessageWindow>();
  // Without a text size the window's own is used: a 600 by 200 window gets a 600 by 200 text area.
  auto* text = Rect("Text", node, shape.textPosition, shape.textSize.value_or(shape.size))->AddComponent<engine::ui::Text>();
  // Otherwise the text would catch taps meant for the button on the window's node.
  text->raycastTarget = false;
  window->HyphenationText = text;
  OnClick(node->AddComponent<engine::ui::Button>(), window, &MessageWindow::Click);
  if (shape.face) {
    // Behind the window; the lines name whole addresses, so the picture has no folder of its own.
    engine::Node* picture = Rect("Admiral", root, shape.face->position, shape.face->size);
    // Taking the window's index moves the window up by one: with the window at 3, the picture goes
    // to 3 and the window to 4, so the window is drawn later.
    picture->SetSiblingIndex(node->GetSiblingIndex());
    picture->AddComponent<engine::ui::RawImage>()->raycastTarget = false;
    auto* face = picture->AddComponent<core::binder::RawImageBinder>();
    face->AssetName = shape.face->face;
    window->Admiral = face;
  }
  return window;
}

}  // namespace kavro::scenes::layout
