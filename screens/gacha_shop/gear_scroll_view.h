// The shop's menu: a vertical list holding its entries three times over, which always comes to
// rest with one entry in the middle, wraps so that the player scrolls in the middle copy, bends
// the entries onto an arc, turns the gear once per cycle and ticks at every entry passed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/media/animation_curve.h"
#include "engine/ui/controls.h"
#include "screens/gacha_shop/gear.h"

namespace kavro::scenes::shop::shop {

class GearScrollItem;

class GearScrollView : public engine::CloneableComponent<GearScrollView, engine::ui::ScrollRect> {
 public:
  // Layout units between two entries.
  static constexpr float kItemPitch = 221;

  GearScrollView() = default;
  GearScrollView(const GearScrollView& other);

  engine::Ref<shop::Gear> Gear;
  engine::media::AnimationCurve gearShowCurve = engine::media::AnimationCurve::EaseInOut(0, 0, 1, 1);
  int32_t SelectedItem = -1;
  int32_t lastMovingItem = 0;

  // The active and enabled entries under the content, in hierarchy order.
  std::vector<GearScrollItem*> Items() const;
  void Move(int32_t direction);
  // Jumps to the first entry of the middle cycle on the next frame.
  void Reset() { _isReset = true; }
  float GetItemHeight() const;
  int32_t GetIndexFromVertical(float v) const;
  float GetVerticalFromIndex(int32_t index) const;
  int32_t MoveTo() const { return _moveTo; }
  bool IsDragging() const { return _isDragging; }
  bool IsOpening() const { return _isInitialize; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;

 private:
  // The wrap, the gear's angle and the arc, on every position change.
  void OnPositionChanged();
  void Wrap(int32_t n, float h);
  // The position centring entry `index` and the entry centred at `v`, for n entries of share h.
  static float VerticalOf(int32_t index, int32_t n, float h);
  static int32_t IndexOf(float v, int32_t n, float h);
  void SetV(float v) { SetVerticalNormalizedPosition(v); }
  static void SetTapEffect(bool on);

  bool _isInitialize = false;
  float _initializeTime = 0;
  bool _isDragging = false;
  bool _isReset = false;
  float _normalizedPosition = 0;
  int32_t _moveTo = 0;
  // The entry list of the Update running now, for the position changes it makes.
  const std::vector<GearScrollItem*>* _updateItems = nullptr;
  int _positionListener = 0;
  uint64_t _focusHandler = 0;

 public:
  using RefFields = engine::RefFields<&GearScrollView::Gear>;
};

}  // namespace kavro::scenes::shop::shop
