/*
 * Each show ends an earlier armed one, takes the global input lock, sets up its hole and calls
 * Open, which turns the story's canvas group off and starts the arming wait. From then on the
 * raycast filter notes in IsContain whether the pointer is over the hole, and the click handler
 * relies on that note to forward a tap to the control underneath and run the stored continuation.
 * The _generation counter ties a wait to its show: a newer show, Hide or destruction raises it,
 * and the older wait then quits.
 */
#include "scenes/story/presentation/tutorial_mask.h"

#include <cmath>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/loop/time.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "engine/ui/screen.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/click_observer.h"
#include "scenes/story/resource_manager.h"
#include "ui/widgets/raycast_filters.h"

namespace adv {
namespace {

constexpr float kStageWidth = 1280, kStageHeight = 720;

// Activates the panel as well, because a picture show switches all four off.
void Place(engine::RectTransform* panel, engine::Vector2 at, engine::Vector2 size) {
  if (!panel) return;
  panel->GetNode()->SetActive(true);
  panel->SetAnchoredPosition(at);
  panel->SetSizeDelta(size);
}

}  // namespace

void TutorialMask::Awake() { _image = GetNode()->GetComponent<engine::ui::Image>(); }

void TutorialMask::OnDestroy() {
  ++_generation;
  if (engine::ui::Image* image = _image.Get()) image->sprite = nullptr;
  _sprite.reset();
  ReleasePicture();
  ReleaseActionLock();
}

// A lock already held is kept, so a show replacing another still needs just one release.
void TutorialMask::TakeActionLock() {
  if (!_lock.lock) _lock.lock = std::make_unique<core::ActionLock>();
}

void TutorialMask::ReleaseActionLock() {
  if (!_lock.lock) return;
  _lock.lock->Release();
  _lock.lock.reset();
}

void TutorialMask::ReleasePicture() {
  if (_picture) kavro::addressable::AddressablesUtil::ReleaseAsset(_picture);
  _picture.reset();
}

void TutorialMask::SetStoryInput(bool on) {
  manager::ADVManager* m = manager::ADVManager::Instance();
  engine::ui::CanvasGroup* group = m ? m->CanvasGroup() : nullptr;
  if (!group) return;
  group->blocksRaycasts = on;
  group->interactable = on;
}

void TutorialMask::SetPanels(bool active) {
  for (engine::RectTransform* panel : {MaskTop.Get(), MaskBottom.Get(), MaskLeft.Get(), MaskRight.Get()}) {
    if (panel) panel->GetNode()->SetActive(active);
  }
}

// GetPointerEvent checks the nodes of the graphics that were hit, not their parents. A button
// whose only graphic is a child label would therefore miss its tap, so it gets a GraphicCast on
// its own node.
void TutorialMask::AddHitTargets() {
  auto state = core::GameManager::CurrentState();
  engine::Scene* scene = state ? state->Scene() : nullptr;
  if (!scene) return;
  for (engine::Node* root : scene->RootNodes()) {
    for (engine::ui::Button* button : root->GetComponentsInChildren<engine::ui::Button>(false)) {
      engine::Node* node = button->GetNode();
      if (button->targetGraphic && button->targetGraphic->GetNode() == node) continue;
      if (node->GetComponent<engine::ui::Graphic>()) continue;
      node->AddComponent<core::ui::GraphicCast>();
    }
  }
}

// Clearing next first lets TapContinuation tidy up without continuing the old story step. It still
// reads the old autoHide, so both shows call this before storing their own value, and before
// taking the lock, which Hide would release.
void TutorialMask::Dismiss() {
  if (isTapped) return;
  next = nullptr;
  TapContinuation();
}

void TutorialMask::Open(manager::Callback continuation) {
  SetStoryInput(false);
  AddHitTargets();
  GetNode()->SetActive(true);
  next = std::move(continuation);
  // The node has to be active by now: on an inactive one Arm returns without arming.
  engine::Forget(Arm(++_generation));
}

engine::Task<void> TutorialMask::Show(std::string image, bool hide, manager::Callback continuation) {
  Dismiss();
  autoHide = hide;
  TakeActionLock();
  isImage = true;
  engine::media::TexturePtr previous = _picture;
  engine::media::TexturePtr texture = co_await manager::ResourceManager::LoadTexture(image, true);
  // A picture that does not load, or whose pixels cannot be read, has no hole to find: the
  // show gives up instead of leaving every screen locked with nothing to continue the story.
  if (!texture || !texture->IsReadable()) {
    core::Debug::LogError("TutorialMask: the mask picture '" + image + "' " + (texture ? "is not readable" : "did not load"));
    if (texture) kavro::addressable::AddressablesUtil::ReleaseAsset(texture);
    Hide();
    if (continuation) continuation();
    co_return;
  }
  _picture = texture;
  _sprite = engine::media::Sprite::Create(
      texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}, {0, 0});
  if (engine::ui::Image* element = _image.Get()) {
    element->sprite = _sprite;
    // Undoes the zero alpha a rectangle show leaves on the image.
    element->color = engine::ui::kWhite;
    element->SetAllDirty();
  }
  // The old picture is released only once the image shows the new one.
  if (previous && previous != texture) kavro::addressable::AddressablesUtil::ReleaseAsset(previous);
  SetPanels(false);
  Open(std::move(continuation));
}

engine::Task<void> TutorialMask::Show(int x, int y, int width, int height, bool hide, manager::Callback continuation) {
  Dismiss();
  autoHide = hide;
  TakeActionLock();
  isImage = false;
  if (engine::ui::Image* element = _image.Get()) {
    element->color = engine::Color{1, 1, 1, 0};
    element->SetVerticesDirty();
  }
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  // Top and bottom are as wide as the hole, left and right are full height, so the panels meet
  // without overlapping. A hole at 940, 310 of 200 x 100 gives a top of 200 x 310, a bottom of 200
  // x 310, a left of 940 x 720 and a right of 140 x 720. The hole must lie within the stage, as
  // nothing is clamped.
  Place(MaskTop.Get(), {fx, 0}, {fw, kStageHeight - fy - fh});
  Place(MaskBottom.Get(), {fx, 0}, {fw, fy});
  Place(MaskLeft.Get(), {0, 0}, {fx, kStageHeight});
  Place(MaskRight.Get(), {0, 0}, {kStageWidth - fx - fw, kStageHeight});
  rect = {fx, fy, fw, fh};
  Open(std::move(continuation));
  co_return;
}

// Does not run the stored continuation; a caller that wants the story to go on does that itself.
void TutorialMask::Hide() {
  ++_generation;
  if (engine::ui::Image* element = _image.Get()) {
    element->sprite = nullptr;
    element->SetAllDirty();
  }
  _sprite.reset();
  ReleasePicture();
  GetNode()->SetActive(false);
  SetStoryInput(true);
  // A show that no accepted tap ended still holds the lock: nothing else would free it.
  ReleaseActionLock();
}

// Waits until kArmSeconds have passed since LastTapTime. After a tap at 10.0 s, a show opened at
// 10.2 s arms at about 10.5 s, while one opened at 12 s arms at once.
engine::Task<void> TutorialMask::Arm(int generation) {
  while (GetNode()->ActiveInHierarchy() && LastTapTime + kArmSeconds > engine::Time::time()) {
    co_await engine::NextFrame();
    if (generation != _generation) co_return;
  }
  if (generation != _generation || !GetNode()->ActiveInHierarchy()) co_return;
  LastTapTime = engine::Time::time();
  isTapped = false;
}

// The caller must have checked the image, sprite and texture. Only an alpha of exactly 0 is a
// hole. With a simple mapping of a picture 6 pixels wide over 1280, x = 640 falls on column 3 and
// x = 100 on column 0.
bool TutorialMask::PictureHole(engine::Vector2 p) {
  engine::ui::Image* element = _image.Get();
  const engine::Vector2 at = core::ui::TexturePoint(*element, GetNode()->GetRectTransform()->RectSize(), p);
  const engine::media::Pixel pixel =
      element->sprite->texture->GetPixel(static_cast<int>(std::floor(at.x)), static_cast<int>(std::floor(at.y)));
  return pixel.a == 0;
}

// True for dark points too, so that the mask swallows taps there; the hole test goes into
// IsContain instead. _through makes the mask step aside while GetPointerEvent raycasts for what
// lies below.
bool TutorialMask::IsRaycastLocationValid(engine::Vector2 screenPoint, void* eventCamera) {
  engine::ui::Image* element = _image.Get();
  if (isImage && (!element || !element->sprite || !element->sprite->texture)) return false;
  engine::RectTransform* own = GetNode()->GetRectTransform();
  engine::Vector2 p;
  if (!own || !core::ui::PointFromCorner(*own, screenPoint, eventCamera, p)) return false;
  if (isImage) {
    try {
      IsContain = PictureHole(p);
    } catch (const engine::media::UnreadableTextureError& e) {
      core::Debug::LogError(std::string("TutorialMask: ") + e.what());
      IsContain = false;
      return false;
    }
  } else {
    // The far edges are outside: a hole at 940 with width 200 holds 940 but not 1140.
    IsContain = p.x >= rect.x && p.y >= rect.y && p.x < rect.x + rect.width && p.y < rect.y + rect.height;
  }
  return !_through;
}

void TutorialMask::OnPointerClick(engine::ui::PointerEventData& eventData) {
  manager::ADVManager* m = manager::ADVManager::Instance();
  const bool waiting = m && m->clickObserver && m->clickObserver->hasClickEvent();
  if (eventData.button != engine::ui::InputButton::Left || !waiting || !IsContain || isTapped) return;
  engine::Node* target = GetPointerEvent<engine::ui::IPointerClickHandler>(eventData);
  ReleaseActionLock();
  if (!target) return;
  // The mask received the real press and release, so the control is sent the whole down, up and
  // click sequence.
  engine::ui::ExecuteEvents::Execute<engine::ui::IPointerDownHandler>(
      target, eventData, [](engine::ui::IPointerDownHandler& h, engine::ui::PointerEventData& d) { h.OnPointerDown(d); });
  engine::ui::ExecuteEvents::Execute<engine::ui::IPointerUpHandler>(
      target, eventData, [](engine::ui::IPointerUpHandler& h, engine::ui::PointerEventData& d) { h.OnPointerUp(d); });
  engine::ui::ExecuteEvents::Execute<engine::ui::IPointerClickHandler>(
      target, eventData,
      [](engine::ui::IPointerClickHandler& h, engine::ui::PointerEventData& d) { h.OnPointerClick(d); });
  // Set before the continuation runs, since that may open a new show whose arming clears the flag
  // again.
  isTapped = true;
  TapContinuation();
}

void TutorialMask::TapContinuation() {
  if (autoHide) Hide();
  // Moved out before the call: the continuation may start another show, which stores its own next.
  // LastTapTime is also set first, so that show's wait counts from this tap.
  manager::Callback call = std::move(next);
  next = nullptr;
  LastTapTime = engine::Time::time();
  if (call) call();
}

TutorialMask::TutorialMask() = default;
TutorialMask::TutorialMask(const TutorialMask&) = default;
TutorialMask::~TutorialMask() = default;

}  // namespace adv
