/*
 * Assembles a dialog box from nodes and components, chooses the layer it hangs under and fills it
 * from a message spec. CreateDialogBoxFor runs these steps in order: find or make the layer, build
 * the box there, then initialize it. ShellDialogBox keeps a reference that can go empty and its
 * own copy of the spec, so it can still report the text once the box is gone.
 */
#include "app/shell_dialogs.h"

#include <optional>
#include <string>
#include <utility>

#include "base/log.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/graphic.h"
#include "ui/widgets/buttons.h"

namespace kavro::app {
namespace {

using controls::dialogbox::DialogBox;

engine::Node* Rect(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size) {
  engine::Node* node = engine::Node::Create(name, parent);
  auto* rect = node->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return node;
}

// A rectangle that takes taps.
engine::Node* Target(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size) {
  engine::Node* node = Rect(name, parent, position, size);
  node->AddComponent<engine::ui::Image>();
  return node;
}

}  // namespace

DialogBox* BuildDialogBox(engine::Node* parent, bool titled) {
  engine::Node* root = Rect(titled ? "DialogBox" : "MessageBox", parent, {0, 0}, {1920, 1080});
  // Inactive while it is put together, so that the box does not wake before the fields below are
  // filled.
  root->SetActive(false);
  auto* box = root->AddComponent<DialogBox>();
  box->GlayoutButton = Target("Glayout", root, {0, 0}, {1920, 1080})->AddComponent<core::ui::button::BaseButton>();
  engine::Node* window = Rect("Window", root, {0, 0}, {900, 520});
  box->WindowRect = window->GetRectTransform();
  // In the untitled form TitleLayout and Title stay unset, so code that reads them has to check
  // first.
  if (titled) {
    engine::Node* layout = Rect("TitleLayout", window, {0, 200}, {800, 80});
    box->TitleLayout = layout->GetRectTransform();
    box->Title = engine::Node::Create("Title", layout)->AddComponent<engine::ui::Text>();
  }
  box->Description = Rect("Description", window, {0, 40}, {800, 240})->AddComponent<engine::ui::Text>();
  for (int i = 0; i < 3; ++i) {
    // Slots are 280 apart: i = 0, 1, 2 gives x = -280, 0, 280, and a width of 240 leaves gaps of
    // 40.
    engine::Node* slot = Target("Button" + std::to_string(i), window, {-280.0f + 280 * i, -190}, {240, 80});
    auto* button = slot->AddComponent<controls::button::TextButton>();
    button->Text = engine::Node::Create("Label", slot)->AddComponent<engine::ui::Text>();
    box->Buttons.emplace_back(button);
  }
  box->CloseButton = Target("CloseButton", window, {420, 230}, {80, 80})->AddComponent<core::ui::button::BaseButton>();
  root->SetActive(true);  // wakes the box, which measures its window; Initialize hides it again
  return box;
}

engine::Node* DialogLayerNode(engine::Node* shell, core::DialogLayer layer) {
  // The name is the lookup key among the shell's direct children; a layer node renamed elsewhere
  // would not be found, and a second one would be made.
  const std::string name = layer == core::DialogLayer::Error ? "ErrorDialogBoxs" : "DialogBoxs";
  for (engine::Node* child : shell->Children()) {
    if (child->Name() == name) return child;
  }
  engine::Node* node = Rect(name, shell, {960, 540}, {1920, 1080});
  node->AddComponent<engine::ui::Canvas>();
  return node;
}

ShellDialogBox::ShellDialogBox(DialogBox* box, core::MessageBoxSpec spec) : _box(box), _spec(std::move(spec)) {}

// Title "Caption" with message "Text" gives "Caption: Text"; an empty title gives the message
// alone, without the colon.
std::string ShellDialogBox::Text() const { return (_spec.title.empty() ? "" : _spec.title + ": ") + _spec.message; }

void ShellDialogBox::Open() {
  std::string buttons;
  // The names are joined with ", "; each button in the spec must be non-null, since it is
  // dereferenced here.
  for (const auto& b : _spec.buttons) buttons += (buttons.empty() ? "" : ", ") + b->Name;
  base::LogError("kavro-client: dialog: " + Text() + " [" + buttons + "]");
  // Looked up only after the log line, so the dialog's text is logged even when its box no longer
  // exists.
  DialogBox* box = _box.Get();
  if (!box) return;
  box->Open();
  if (_spec.isHideCloseButton) {
    box->HideCloseButton();
  } else {
    box->ShowCloseButton();
  }
}

engine::Task<core::ButtonActionPtr> ShellDialogBox::Wait() {
  if (DialogBox* box = _box.Get()) return box->Wait();
  engine::TaskCompletionSource<core::ButtonActionPtr> none;
  return none.GetTask();
}

DialogBox* CreateDialogBoxFor(engine::Node* shell, const core::MessageBoxSpec& spec, bool titled) {
  DialogBox* box = BuildDialogBox(DialogLayerNode(shell, spec.layer), titled);
  // An untitled box gets nullopt even if the spec carries a title, because it has no title line to
  // put it in.
  box->Initialize(titled ? std::optional<std::string>(spec.title) : std::nullopt, spec.message, spec.buttons,
                  spec.closeButton, spec.destroyOnClose, spec.isMuteCloseButtonSE);
  return box;
}

}  // namespace kavro::app
