/*
 * Gathers the siblings that carry an order number and sorts them whenever a number is set.
 */
#include "ui/widgets/sibling_order.h"

#include <algorithm>
#include <vector>

#include "engine/core/node.h"

namespace core::ui::common {

void SiblingOrder::SetOrder(int order) {
  _order = order;
  Sort();
}

void SiblingOrder::Sort() {
  engine::Node* parent = GetNode() ? GetNode()->Parent() : nullptr;
  // A node without a parent keeps its number but has nothing to sort.
  if (!parent) return;
  std::vector<SiblingOrder*> current;
  for (engine::Node* child : parent->Children()) {
    if (auto* s = child->GetComponent<SiblingOrder>()) current.push_back(s);
  }
  std::vector<SiblingOrder*> sorted = current;
  std::stable_sort(sorted.begin(), sorted.end(), [](const SiblingOrder* a, const SiblingOrder* b) {
    // The 64-bit difference cannot overflow, even for the extreme int values.
    return static_cast<int64_t>(a->_order) - b->_order < 0;
  });
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i] != current[i]) sorted[i]->GetNode()->SetSiblingIndex(static_cast<int>(i));
  }
}

}  // namespace core::ui::common
