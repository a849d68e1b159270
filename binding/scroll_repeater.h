// Shows a long bound list as a grid in a scroll view, with elements only for the cells in and
// near the visible window; elements leaving it are pooled and reused last-released-first.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "binding/data_binder.h"
#include "binding/repeat_item.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/vector.h"
#include "engine/ui/controls.h"

namespace core::repeater {

class ScrollRepeater : public engine::CloneableComponent<ScrollRepeater, binding::DataBinder> {
 public:
  static constexpr int kExecutionOrder = -900;

  ScrollRepeater();
  ~ScrollRepeater() override;
  // A copy keeps the settings, not the element lists or the subscription.
  ScrollRepeater(const ScrollRepeater& other);

  engine::Ref<RepeatItem> ElementTemplate;
  std::string Target;
  float PreloadSize = 0.5f;
  engine::Vector2 CellSize{100, 100};
  engine::Vector2 Spacing{10, 10};

  engine::ui::ScrollRect* ScrollRect();
  engine::RectTransform* Viewport();
  engine::RectTransform* Content();
  int Cols();
  int Count();

  bool Interactive() const override { return true; }
  engine::Task<void> InitializeAsync() override;
  engine::Task<void> ReleaseAsync() override;
  engine::Task<void> RebuildAsync() override;
  engine::Task<void> Clear();

  virtual void CalcItemRect(RepeatItem* repeatItem, int index);
  virtual engine::Task<void> RebuildItemsAsync();
  virtual void OnValueChanged(engine::Vector2 v);

  // Shown elements in the order they were taken, and the spare ones.
  std::vector<RepeatItem*> ShownItems() const;
  std::vector<RepeatItem*> SpareItems() const;
  float PrevRebuildY() const { return _prevRebuildY; }


 protected:
  virtual engine::Task<void> InitializeItem(int index);
  virtual engine::Task<void> ReleaseItem(RepeatItem* repeatItem);
  // The layout pass over `count` items.
  engine::Task<void> LayoutPass(int count);
  RepeatItem* FindShown(int index) const;
  // The last steps of InitializeItem once the element is loaded: mark its binders, show it.
  virtual void FinishItem(RepeatItem* item);
  // Called for an in-range index that already has a shown element.
  virtual void OnShownInRange(RepeatItem*) {}
  // Takes a spare element or instantiates one, enters it in the shown list with its index and
  // places it; `created` tells which.
  RepeatItem* TakeElement(int index, bool& created);
  engine::Task<void> ReleaseShownAsync();

  std::vector<engine::Ref<RepeatItem>> _reservedRepeatItems;
  std::vector<engine::Ref<RepeatItem>> _repeatItems;
  engine::Ref<engine::ui::ScrollRect> _scrollRect;
  float _prevRebuildY = -1;
  std::optional<int> _count;
  int _subscription = 0;

 private:
  engine::Task<void> ReleaseOutOfRange(float minY, float maxY, int count);
  float RowTop(int index);
 public:
  using RefFields = engine::RefFields<&ScrollRepeater::ElementTemplate,
                                      &ScrollRepeater::_reservedRepeatItems,
                                      &ScrollRepeater::_repeatItems,
                                      &ScrollRepeater::_scrollRect>;
};

}  // namespace core::repeater
