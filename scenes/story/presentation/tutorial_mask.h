// The tutorial's overlay over any screen while a story runs above it: it darkens everything but
// a hole (the transparent part of a picture, or a rectangle framed by four panels), lets only a
// tap inside the hole through to the control underneath, and then continues the story.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/rect_transform.h"
#include "engine/core/ref_fields.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/task/task.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "framework/game_manager.h"
#include "scenes/story/story_presentation.h"

namespace adv {

class TutorialMask : public engine::CloneableComponent<TutorialMask>,
                     public manager::ITutorialMask,
                     public engine::ui::IRaycastFilter,
                     public engine::ui::IPointerClickHandler,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler,
                     public engine::ui::IPointerEnterHandler,
                     public engine::ui::IPointerExitHandler,
                     public engine::ui::IInitializePotentialDragHandler,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler,
                     public engine::ui::IScrollHandler,
                     public engine::ui::ISelectHandler,
                     public engine::ui::IDeselectHandler,
                     public engine::ui::ISubmitHandler {
 public:
  TutorialMask();
  TutorialMask(const TutorialMask&);
  ~TutorialMask() override;
  static constexpr float kArmSeconds = 0.5f;
  static constexpr const char* kTapStopperName = "ADVTapStopper";

  // The dark panels of rectangle mode.
  engine::Ref<engine::RectTransform> MaskTop, MaskBottom, MaskLeft, MaskRight;
  // The hole of rectangle mode, on the 1280 x 720 reference, origin at the lower left.
  engine::Rect rect;
  bool isImage = false;
  bool IsContain = false;
  bool isTapped = true;
  float LastTapTime = 0;
  bool autoHide = false;

  void Awake() override;
  void OnDestroy() override;

  engine::Task<void> Show(std::string image, bool hide, manager::Callback next) override;
  engine::Task<void> Show(int x, int y, int width, int height, bool hide, manager::Callback next) override;
  void Hide() override;
  // Whether this mask still holds the global input lock it set.
  bool HoldsActionLock() const { return _lock.lock != nullptr; }

  bool IsRaycastLocationValid(engine::Vector2 screenPoint, void* eventCamera) override;
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  // The node under the point that handles `T` itself (the tap stopper never), else the
  // canvas node of the first hit when that does; null when none.
  template <class T>
  engine::Node* GetPointerEvent(const engine::ui::PointerEventData& eventData);

  void OnPointerDown(engine::ui::PointerEventData&) override {}
  void OnPointerUp(engine::ui::PointerEventData&) override {}
  void OnPointerEnter(engine::ui::PointerEventData&) override {}
  void OnPointerExit(engine::ui::PointerEventData&) override {}
  void OnInitializePotentialDrag(engine::ui::PointerEventData&) override {}
  void OnBeginDrag(engine::ui::PointerEventData&) override {}
  void OnDrag(engine::ui::PointerEventData&) override {}
  void OnEndDrag(engine::ui::PointerEventData&) override {}
  void OnScroll(engine::ui::PointerEventData&) override {}
  void OnSelect(engine::ui::BaseEventData&) override {}
  void OnDeselect(engine::ui::BaseEventData&) override {}
  void OnSubmit(engine::ui::BaseEventData&) override {}

 private:
  // Ends an armed earlier show without calling its continuation.
  void Dismiss();
  void TakeActionLock();
  void ReleaseActionLock();
  // Lets the story's own layers catch taps again (or not).
  static void SetStoryInput(bool on);
  static void AddHitTargets();
  void SetPanels(bool active);
  void Open(manager::Callback next);
  engine::Task<void> Arm(int generation);
  void TapContinuation();
  void ReleasePicture();
  bool PictureHole(engine::Vector2 p);

  engine::Ref<engine::ui::Image> _image;
  engine::media::TexturePtr _picture;
  engine::media::SpritePtr _sprite;
  manager::Callback next;
  bool _through = false;
  int _generation = 0;
  // The input lock this mask set; a copy of the mask holds none.
  struct HeldLock {
    std::unique_ptr<core::ActionLock> lock;
    HeldLock() = default;
    HeldLock(const HeldLock&) {}
    HeldLock& operator=(const HeldLock&) { return *this; }
  } _lock;

 public:
  using RefFields = engine::RefFields<&TutorialMask::MaskTop, &TutorialMask::MaskBottom, &TutorialMask::MaskLeft,
                                      &TutorialMask::MaskRight, &TutorialMask::_image>;
};

template <class T>
engine::Node* TutorialMask::GetPointerEvent(const engine::ui::PointerEventData& eventData) {
  _through = true;
  const auto hits = engine::ui::EventSystem::RaycastAll(eventData.position);
  _through = false;
  auto handles = [](engine::Node* node) {
    for (T* h : node->GetComponents<T>()) {
      auto* c = dynamic_cast<engine::Component*>(h);
      if (c && c->IsActiveAndEnabled()) return true;
    }
    return false;
  };
  for (engine::ui::Graphic* hit : hits) {
    engine::Node* node = hit->GetNode();
    if (node->Name() != kTapStopperName && handles(node)) return node;
  }
  for (engine::ui::Graphic* hit : hits) {
    if (hit->GetNode()->Name() == kTapStopperName) continue;
    engine::ui::Canvas* canvas = hit->canvas();
    return canvas && handles(canvas->GetNode()) ? canvas->GetNode() : nullptr;
  }
  return nullptr;
}

}  // namespace adv
