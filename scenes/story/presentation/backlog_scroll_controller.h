// Recycling scroll lists of the backlog: a few row objects show the entries near the view and
// move from one end to the other as the list scrolls. The backlog's list has rows of the
// entries' measured heights; the fixed-height list lays out one content per row.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_event.h"

namespace adv {

// Told about each row a list makes, and when the list is built.
class IInfiniteScrollSetup {
 public:
  virtual ~IInfiniteScrollSetup() = default;
  virtual void OnPostSetupItems() = 0;
  virtual void OnUpdateItem(int itemCount, engine::Node* obj) = 0;
};

enum class ScrollDirection { Vertical = 0, Horizontal = 1 };

class BacklogScrollController : public engine::CloneableComponent<BacklogScrollController> {
 public:
  using Direction = ScrollDirection;

  engine::Ref<engine::Node> BacklogItemControllerPrefab;
  int defaultInstantiateItemCount = 9;
  int instantiateItemCount = 0;
  Direction direction = Direction::Vertical;
  engine::ui::UIEvent<int, engine::Node*> onUpdateItem;
  // Row rectangles, first = top.
  std::vector<engine::Ref<engine::RectTransform>> itemList;
  float diffPreFramePosition = 0;
  int currentItemNo = 0;
  int itemCount = 0;
  float margin = 0;
  engine::Ref<engine::RectTransform> viewRect;
  float startPosition = 0;

  void InitItemList();
  void Scroll();
  // The scroll position: the negated vertical anchored position of the list (vertical), or its
  // horizontal one.
  float Position() const;

 private:
  engine::ui::ScrollRect* ScrollView() const;
  std::vector<IInfiniteScrollSetup*> _setups;

 public:
  using RefFields = engine::RefFields<&BacklogScrollController::BacklogItemControllerPrefab,
                                      &BacklogScrollController::itemList, &BacklogScrollController::viewRect>;
};

class SorvikBacklogScrollController : public engine::CloneableComponent<SorvikBacklogScrollController> {
 public:
  using Direction = ScrollDirection;

  engine::Ref<engine::Node> itemPrototype;
  int defaultInstantiateItemCount = 9;
  int instantiateItemCount = 0;
  Direction direction = Direction::Vertical;
  engine::ui::UIEvent<int, engine::Node*> onUpdateItem;
  // The canvas's reference height and the height of the screen's safe area (the screen's own
  // height when 0 or less).
  float referenceHeight = 1080;
  float safeAreaHeight = 0;
  std::vector<engine::Ref<engine::RectTransform>> itemList;
  float DiffPreFramePosition = 0;
  int currentItemNo = 0;
  int itemCount = 0;
  float margin = 0;
  engine::Ref<engine::RectTransform> viewRect;
  int screenItemCount = 0;
  float startPosition = 0;
  float itemScale = -1;

  void InitItemList();
  void Update() override;
  float Position() const;

 private:
  void Place(engine::RectTransform* row, int slot) const;
  void Fill(engine::RectTransform* row, int entry) const;
  std::vector<IInfiniteScrollSetup*> _setups;
 public:
  using RefFields = engine::RefFields<&SorvikBacklogScrollController::itemPrototype,
                                      &SorvikBacklogScrollController::itemList, &SorvikBacklogScrollController::viewRect>;
};

}  // namespace adv
