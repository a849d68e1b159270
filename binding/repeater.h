// Shows a bound list as one element per item, repeated `Repeat` times; spare elements are
// pooled at the tail of the children.
#pragma once

#include <optional>
#include <string>

#include "binding/data_binder.h"
#include "binding/repeat_item.h"
#include "engine/core/object.h"

namespace core::repeater {

// The element count bound at `target`: a list's length, else the value (or the path text
// itself) read as an integer; 0 when it does not convert.
int ReadCount(const std::string& target, const engine::Node* baseObject);

class Repeater : public engine::CloneableComponent<Repeater, binding::DataBinder> {
 public:
  Repeater();
  Repeater(const Repeater&);
  ~Repeater() override;
  static constexpr int kExecutionOrder = -900;

  engine::Ref<RepeatItem> ElementTemplate;
  std::string Target;
  int Repeat = 1;

  int Count();
  void SetCount(int count) { _count = count; }

  bool Interactive() const override { return true; }
  engine::Task<void> ReleaseAsync() override;
  engine::Task<void> RebuildAsync() override;
  engine::Task<void> Clear();


 protected:
  virtual engine::Task<void> InitializeItem(int index);
  virtual engine::Task<void> ReleaseItem(RepeatItem* repeatItem);
  virtual engine::Task<void> ReInitializeItem(RepeatItem* repeatItem, int index);
  // Reuses, creates and releases elements for `count` items (rebuild steps 5 to 7).
  engine::Task<void> ElementPass(int count);
  // Marks the content for the frame's layout pass, once an element is shown or hidden.
  void PlaceElements();
  // Instantiates the template as the last child; null without a template.
  RepeatItem* CreateElement(int index);

  std::optional<int> _count;
 public:
  using RefFields = engine::RefFields<&Repeater::ElementTemplate>;
};

}  // namespace core::repeater
