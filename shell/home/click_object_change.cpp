/*
 * Steps an index through the container's children and shifts the container by the negated x of the
 * chosen child.
 */
#include "shell/home/click_object_change.h"

namespace kavro::scenes::home::controls::statusbar {

std::vector<engine::Node*> ClickObjectChange::ItemList() const {
  return _contents ? _contents->GetNode()->Children() : std::vector<engine::Node*>{};
}

void ClickObjectChange::NextNumber() {
  const int count = static_cast<int>(ItemList().size());
  // With three panels the index runs 0, 1, 2, 0; with none it stays 0, and ChangeItem returns
  // before touching `_contents`.
  _itemNumber = _itemNumber + 1 >= count ? 0 : _itemNumber + 1;
}

void ClickObjectChange::ChangeItem() {
  NextNumber();
  const auto items = ItemList();
  if (_itemNumber >= static_cast<int>(items.size())) return;
  auto* rect = items[_itemNumber]->GetRectTransform();
  const float x = rect ? rect->AnchoredPosition().x : items[_itemNumber]->LocalPosition().x;
  _contents->GetNode()->SetLocalPosition({-x, 0, 0});
}

}  // namespace kavro::scenes::home::controls::statusbar
