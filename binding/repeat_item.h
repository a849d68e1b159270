// The root component of every element a repeater creates.
#pragma once

#include "binding/data_binder.h"

namespace core::repeater {

class Repeater;

class RepeatItem : public engine::CloneableComponent<RepeatItem, binding::AliasGroup> {
 public:
  RepeatItem();
  RepeatItem(const RepeatItem&);
  ~RepeatItem() override;
  static constexpr int kExecutionOrder = -800;
  // The nearest repeater on this object or above, inactive ones included.
  Repeater* GetParent() const;
};

}  // namespace core::repeater
