// Tap to show the next of a row of panels: the container moves so that the panel shown sits at
// its origin.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"

namespace kavro::scenes::home::controls::statusbar {

class ClickObjectChange : public engine::CloneableComponent<ClickObjectChange> {
 public:
  engine::Ref<engine::RectTransform> _contents;

  engine::RectTransform* Contents() const { return _contents.Get(); }
  // The panels: the container's direct children, in child order.
  std::vector<engine::Node*> ItemList() const;
  int ItemNumber() const { return _itemNumber; }

  void ChangeItem();
  void NextNumber();

 private:
  int _itemNumber = 0;
 public:
  using RefFields = engine::RefFields<&ClickObjectChange::_contents>;
};

}  // namespace kavro::scenes::home::controls::statusbar
