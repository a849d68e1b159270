// A vertical picker: entries grow and brighten towards the middle of the view, and after the
// finger lets go the list settles on the centre of the nearest slot. n entries give n - 4 slots.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/vector.h"
#include "engine/media/material.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::home::controls::scrollview {

class ScrollView : public engine::CloneableComponent<ScrollView, engine::ui::ScrollRect> {
 public:
  engine::media::MaterialPtr Material;
  std::vector<engine::Ref<engine::ui::Image>> Items;
  bool IsDragging = false;
  bool IsEnable = false;
  bool IsMove = false;
  engine::Vector2 PrevPosition;

  // The slot pitch in normalised scroll units; 0 with 4 entries or fewer.
  float SlotPitch() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;

 private:
  void Styling(engine::Vector2 v);
  int _listener = 0;
 public:
  using RefFields = engine::RefFields<&ScrollView::Items>;
};

}  // namespace kavro::scenes::home::controls::scrollview
