/*
 * Turns touches into particle bursts and trails, and switches them off while other controls are
 * dragged. Update first lets a pending trail start and then passes each touch to Step, which keeps
 * the render texture at screen size, places the particle systems and emits by touch phase. The
 * _enable flag gates both kinds of emission; DisableTapEffectOnDragging sets it on the effector
 * that OfShell finds. The effector creates the texture that its camera and image share, and
 * releases it when the size changes or the effector is destroyed.
 */
#include "ui/effects/tap_effector.h"

#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "engine/ui/screen.h"
#include "framework/game_manager.h"
#include "framework/input_ex.h"

namespace kavro::scenes::game {

// Searches anew on each call and keeps nothing, so callers must test for null every time.
TapEffector* TapEffector::OfShell() {
  auto* shell = core::GameManager::GameScene();
  if (!shell || !shell->GetNode()) return nullptr;
  return shell->GetNode()->GetComponentInChildren<TapEffector>(true);
}

// Only the copy's pointer is dropped. Calling Release here would hit the texture that the source
// object still draws into.
void TapEffector::RemapRefs(const engine::CloneMap& map) {
  CloneableComponent::RemapRefs(map);
  // A copy makes its own texture.
  _renderTexture.reset();
}

void TapEffector::Awake() {
  _dragging = false;
  SetUpTexture();
}

void TapEffector::OnDestroy() {
  // Released explicitly, since the camera and the image were given the same pointer and may
  // outlive this one.
  if (_renderTexture) _renderTexture->Release();
  _renderTexture.reset();
}

// Runs on Awake and again whenever the screen size changes. Alpha 0 hides the image until the new
// texture is in place.
void TapEffector::SetUpTexture() {
  engine::ui::RawImage* image = TargetRawImage.Get();
  if (image) image->color = {1, 1, 1, 0};
  if (_renderTexture) _renderTexture->Release();
  _renderTexture = std::make_shared<engine::media::RenderTexture>(engine::ui::Screen::width(), engine::ui::Screen::height(),
                                                                  0, engine::media::RenderTextureFormat::ARGB32);
  if (engine::ui::Camera* camera = TargetCamera.Get()) camera->targetTexture = _renderTexture;
  if (image) {
    image->texture = _renderTexture;
    image->color = {1, 1, 1, 1};
  }
}

// Needs the texture to exist whenever there is a camera, as its size gives the aspect. Without a
// camera the screen position is returned unchanged with z 0.
engine::Vector3 TapEffector::WorldPosition(engine::Vector2 screen) const {
  engine::ui::Camera* camera = TargetCamera.Get();
  if (!camera) return {screen.x, screen.y, 0};
  const float width = static_cast<float>(_renderTexture->width());
  const float height = static_cast<float>(_renderTexture->height());
  // Depth factor by aspect: 1 for landscape, twice height / width otherwise. 1920 x 1080 gives 1,
  // 1080 x 1920 gives about 3.56, and a square gives 2. A width of zero gives 1, avoiding the
  // division.
  const float h = width > 0 && height / width < 1 ? 1.0f : (width > 0 ? 2 * height / width : 1.0f);
  engine::Vector3 forward = camera->forward();
  return camera->ScreenToWorldPoint({screen.x + forward.x, screen.y + forward.y, forward.z * h});
}

void TapEffector::Step(const engine::ui::Touch& touch) {
  using engine::ui::TouchPhase;
  // Checked before WorldPosition, which reads the texture's size.
  if (_renderTexture->width() != engine::ui::Screen::width() || _renderTexture->height() != engine::ui::Screen::height()) {
    SetUpTexture();
  }
  const engine::Vector3 at = WorldPosition(touch.position);
  switch (touch.phase) {
    case TouchPhase::Began:
      if (!_enable) break;
      // A new touch stops the running trail until its own delay has passed.
      _dragging = false;
      for (size_t i = 0; i < TapEffectItems.size(); ++i) {
        engine::ui::ParticleSystem* item = TapEffectItems[i].Get();
        if (!item) continue;
        if (item->GetNode()) item->GetNode()->SetPosition(at);
        // Items beyond the end of the list emit one particle, as they do without a list.
        item->Emit(TapEffectEmits && i < TapEffectEmits->size() ? (*TapEffectEmits)[i] : 1);
      }
      _delayDragAt = engine::Time::time() + kDragDelay;  // a later touch replaces the pending delay
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (_enable && _dragging) {
        for (size_t i = 0; i < DragEffectItems.size(); ++i) {
          engine::ui::ParticleSystem* item = DragEffectItems[i].Get();
          if (!item) continue;
          if (item->GetNode()) item->GetNode()->SetPosition(at);
          const int count = DragEffectEmits && i < DragEffectEmits->size() ? (*DragEffectEmits)[i] : 1;
          if (DragEffectEmitFlags && i < DragEffectEmitFlags->size() && (*DragEffectEmitFlags)[i]) {
            item->Emit(count);
          } else if (DragEffectEmits) {
            // Without a set flag, a count below 2 is emitted on every 4th step and a larger one on
            // every 5th: a count of 3 goes out at steps 0, 5, 10.
            if (_frameCount % (count < 2 ? 4 : 5) == 0) item->Emit(count);
          } else if (_frameCount % 4 == 0) {
            item->Emit(1);
          }
        }
      }
      // Counts moved or stationary touches, not game frames, and goes on while the effect is
      // disabled: two resting fingers add 2 per update.
      ++_frameCount;
      break;
    case TouchPhase::Ended:
      _dragging = false;
      break;
    case TouchPhase::Canceled:
      break;
  }
}

void TapEffector::Update() {
  // Handled before the touches, so the trail can begin in the same update in which the delay ends.
  if (_delayDragAt && engine::Time::time() >= *_delayDragAt) {
    _delayDragAt.reset();
    DelayDrag();
  }
  for (const engine::ui::Touch& touch : InputEx::touches()) Step(touch);
}

void DisableTapEffectOnDragging::OnBeginDrag(engine::ui::PointerEventData&) {
  if (TapEffector* t = TapEffector::OfShell()) t->Disable();
}

// Enabled is a plain flag, not a count, so one Enable undoes any number of earlier Disable calls.
void DisableTapEffectOnDragging::OnEndDrag(engine::ui::PointerEventData&) {
  if (TapEffector* t = TapEffector::OfShell()) t->Enable();
}

// A component destroyed in the middle of a drag may get no end event, which would leave the effect
// off.
void DisableTapEffectOnDragging::OnDestroy() {
  if (TapEffector* t = TapEffector::OfShell()) t->Enable();
}

namespace tap_effector {

void TapEffect::Start() {
  _particle = GetComponent<engine::ui::ParticleSystem>();
  SetColorOverLifeTime();
}

// Needs both the particle system and a gradient; without them the existing colour settings stay as
// they are.
void TapEffect::SetColorOverLifeTime() {
  engine::ui::ParticleSystem* particle = _particle.Get();
  if (!particle || !GradientColor) return;
  particle->colorOverLifetime.enabled = true;
  particle->colorOverLifetime.color = *GradientColor;
}

}  // namespace tap_effector

TapEffector::TapEffector() = default;
TapEffector::TapEffector(const TapEffector&) = default;
TapEffector::~TapEffector() = default;

DisableTapEffectOnDragging::DisableTapEffectOnDragging() = default;
DisableTapEffectOnDragging::DisableTapEffectOnDragging(const DisableTapEffectOnDragging&) = default;
DisableTapEffectOnDragging::~DisableTapEffectOnDragging() = default;

}  // namespace kavro::scenes::game
