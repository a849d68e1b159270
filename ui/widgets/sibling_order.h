#pragma once

#include "engine/core/component.h"

namespace core::ui::common {

// Orders the siblings that carry one by their numbers.
class SiblingOrder : public engine::CloneableComponent<SiblingOrder> {
 public:
  int Order() const { return _order; }
  void SetOrder(int order);
  void Sort();

 private:
  int _order = 0;
};

}  // namespace core::ui::common
