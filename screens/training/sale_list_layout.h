// The layout the dismissal and dismantling screens share: the card list (a sorted, filtered
// scrolling list of the screen's units under its selector), the tap-mode switch, the filter
// toggles and the buttons.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "binding/repeat_item.h"
#include "binding/selector.h"
#include "binding/sortable_repeater.h"
#include "engine/core/while_alive.h"
#include "engine/ui/controls.h"
#include "engine/ui/rect_mask.h"
#include "screens/training/sale_list.h"
#include "screens/training/training_layout_nodes.h"
#include "shell/layout_displays.h"

namespace kavro::scenes::training {

// An item of the tap-mode switch: a changed choice tells the screen.
template <class Unit>
class SaleModeItem : public engine::CloneableComponent<SaleModeItem<Unit>, core::selector::SelectItem> {
 public:
  void OnTap() override {
    if (auto* screen = this->template GetComponentInParent<SaleList<Unit>>(true)) screen->ModeChange();
  }
};

// A reason a card gives for not being selectable: `label`, shown while its unit's `tag` is set.
struct SaleReason {
  const char* tag;
  const char* label;
};

// What a card of the list shows: its selection mark, the unit's picture and level, its lock mark
// and the reasons of `reasons` its unit carries.
void SaleCard(engine::Node* card, std::span<const SaleReason> reasons);

// The layout of `s` under `root`: its cards show the units at `target` (with what `cardParts`
// puts on the card); the button `saleButton` asks to sell the selection; the filter's confirm
// button runs `filter` with the path of the list's mask.
template <class Unit, class Screen>
void BuildSaleListLayout(Screen* s, engine::Node* root, const std::string& target, const std::string& saleButton,
                         void (Screen::*filter)(std::string),
                         const std::function<void(engine::Node*)>& cardParts = {}) {
  engine::Node* list = layout::Rect("List", root, {-200, 0}, {1400, 900});
  auto* scroll = list->AddComponent<engine::ui::ScrollRect>();
  s->ScrollView = scroll;
  engine::Node* viewPort = layout::Rect("ViewPort", list, {0, 0}, {1400, 900});
  viewPort->AddComponent<engine::ui::RectMask2D>();
  s->ViewPort = viewPort->GetRectTransform();
  engine::Node* content = layout::Rect("Content", viewPort, {0, 0}, {1400, 900});
  scroll->viewport = viewPort->GetRectTransform();
  scroll->content = content->GetRectTransform();
  s->Selector = content->AddComponent<core::selector::Selector>();

  // The card, the first element of the list.
  engine::Node* card = layout::Target("Card", content, {0, 0}, {120, 160});
  card->SetActive(false);
  auto* element = card->AddComponent<core::repeater::RepeatItem>();
  auto* item = card->AddComponent<SaleItem<Unit>>();
  item->Id = "*.Id";
  item->DisabledObject = engine::Node::Create("Disabled", card);
  item->SelectedObject = engine::Node::Create("Selected", card);
  item->SelectedObject->SetActive(false);
  if (cardParts) cardParts(card);

  auto* repeater = list->AddComponent<core::repeater::SortableScrollRepeater>();
  repeater->Target = target;
  repeater->ElementTemplate = element;
  repeater->OrderBy = "Scene.OrderBy";
  repeater->OrderDirection = "Scene.OrderDirection";
  repeater->FilterBy = "Scene.FilterBy";
  repeater->CellSize = {120, 160};
  repeater->Spacing = {10, 10};
  s->SortableRepeater = repeater;

  engine::Node* modes = layout::Rect("ModeSelect", root, {800, 400}, {300, 100});
  s->ModeSelector = modes->AddComponent<core::selector::Selector>();
  const char* modeNames[] = {"Select", "Lock"};
  const char* modeCaptions[] = {"選択", "ロック"};
  for (int id = 0; id < 2; ++id) {
    engine::Node* node = layout::Target(modeNames[id], modes, {-70.0f + 140 * id, 0}, {120, 80});
    layout::Caption(node, modeCaptions[id], 24);
    auto* mode = node->AddComponent<SaleModeItem<Unit>>();
    mode->Id = std::to_string(id);
  }
  s->ModeSelector->SelectedIds = {0};

  engine::Node* filters = layout::Rect("Filters", root, {800, 200}, {300, 100});
  s->FilterSelector = filters->AddComponent<core::selector::Selector>();
  s->FilterSelector->Count = 16;
  ButtonNode("AllRelease", root, {800, -200}, s, &Screen::AllRelease);
  ButtonNode(saleButton, root, {800, -350}, s, &Screen::SaleConfirmation);
  ButtonNode("FilterConfirm", root, {800, 50}, s, filter, std::string("Scene.FilterBy"));
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
}

}  // namespace kavro::scenes::training
