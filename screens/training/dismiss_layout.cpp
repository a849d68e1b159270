#include "engine/core/rect_transform.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "screens/training/dismiss_scene.h"
#include "screens/training/training_layout_nodes.h"
#include "screens/training/training_layouts.h"

namespace kavro::scenes::training {

namespace {

using trainingroom::dismiss::AdmiralItem;
using trainingroom::dismiss::DismissScene;

// An item of the tap-mode switch: a changed choice tells the screen.
class ModeItem : public engine::CloneableComponent<ModeItem, core::selector::SelectItem> {
 public:
  void OnTap() override {
    if (auto* screen = GetComponentInParent<DismissScene>(true)) screen->ModeChange();
  }
};

}  // namespace

engine::Node* BuildDismiss() {
  DismissScene::RegisterReflection();
  engine::Node* root = ScreenRoot(DismissScene::kSceneName);
  auto* s = root->AddComponent<DismissScene>();

  engine::Node* list = layout::Rect("List", root, {-200, 0}, {1400, 900});
  s->ScrollView = list->AddComponent<engine::ui::ScrollRect>();
  engine::Node* viewPort = layout::Rect("ViewPort", list, {0, 0}, {1400, 900});
  s->ViewPort = viewPort->GetRectTransform();
  engine::Node* content = layout::Rect("Content", viewPort, {0, 0}, {1400, 900});
  s->Selector = content->AddComponent<core::selector::Selector>();

  // The card, copied once per admiral.
  engine::Node* card = layout::Target("Card", root, {0, 0}, {120, 160});
  card->SetActive(false);
  auto* item = card->AddComponent<AdmiralItem>();
  item->DisabledObject = engine::Node::Create("Disabled", card);
  item->SelectedObject = engine::Node::Create("Selected", card);
  item->SelectedObject->SetActive(false);
  s->CardTemplate = item;

  engine::Node* modes = layout::Rect("ModeSelect", root, {800, 400}, {300, 100});
  s->ModeSelector = modes->AddComponent<core::selector::Selector>();
  const char* modeNames[] = {"Select", "Lock"};
  for (int id = 0; id < 2; ++id) {
    auto* mode = layout::Target(modeNames[id], modes, {-70.0f + 140 * id, 0}, {120, 80})->AddComponent<ModeItem>();
    mode->Id = std::to_string(id);
  }
  s->ModeSelector->SelectedIds = {0};

  engine::Node* filters = layout::Rect("Filters", root, {800, 200}, {300, 100});
  s->FilterSelector = filters->AddComponent<core::selector::Selector>();
  s->FilterSelector->Count = 16;
  ButtonNode("AllRelease", root, {800, -200}, engine::WhileAlive(s, &DismissScene::AllRelease));
  ButtonNode("DismissButton", root, {800, -350}, engine::WhileAlive(s, &DismissScene::SaleConfirmation));
  ButtonNode("FilterConfirm", root, {800, 50}, engine::WhileAlive(s, [](DismissScene* d) { d->AdmiralFilter("Scene.FilterBy"); }));
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::training
