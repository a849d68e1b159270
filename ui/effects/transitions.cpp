/*
 * Holds independent interface effects: animator-driven show and hide, a shader mask, a shader
 * frame, an image flipbook, a cross-fading material cycle and a camera capture. The mask and the
 * frame share ScreenSpaceRect and send their place to their materials from LateUpdate only after a
 * change. The flipbook and the material cycle derive their state from the game clock, so they keep
 * time at any frame rate.
 */
#include "ui/effects/transitions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "engine/task/when_all.h"
#include "engine/ui/screen.h"
#include "framework/addressables_util.h"
#include "framework/mono_behaviour_extensions.h"

namespace kavro::controls {

// Gives the bounding box of the rectangle's corners in screen units, measured from the screen's
// centre; a rotated rectangle gets the box around it. On a 1920 x 1080 screen, corners from (960,
// 540) to (1160, 640) give {0, 0, 200, 100}.
engine::Rect ScreenSpaceRect(const engine::RectTransform& rect, const engine::ui::Canvas* canvas) {
  const engine::ui::Camera* camera = nullptr;
  // An overlay canvas is drawn without a camera, so the camera stays null for it, as it does when
  // there is no canvas.
  if (canvas && canvas->renderMode != engine::ui::Canvas::RenderMode::ScreenSpaceOverlay) camera = canvas->worldCamera;
  float minX = std::numeric_limits<float>::max(), minY = minX;
  // lowest() is the most negative float; min() would be the smallest positive one and spoil the
  // maximum for negative coordinates.
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (const engine::Vector3& corner : rect.GetWorldCorners()) {
    const engine::Vector2 p = engine::ui::RectTransformUtility::WorldToScreenPoint(camera, corner);
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  const float w = static_cast<float>(engine::ui::Screen::width());
  const float h = static_cast<float>(engine::ui::Screen::height());
  return {minX - w * 0.5f, minY - h * 0.5f, maxX - minX, maxY - minY};
}

namespace {

engine::Vector4 ScreenSizeVector() {
  return {static_cast<float>(engine::ui::Screen::width()), static_cast<float>(engine::ui::Screen::height()), 0, 0};
}

engine::Vector4 AsVector(engine::Rect r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

}  // namespace kavro::controls

namespace kavro::controls::transitionanimator {

engine::media::Animator* TransitionAnimation::Animator() {
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

// Brings the animator to the configured state at once, without playing the transition, and does
// not wait for the result.
void TransitionAnimation::Awake() {
  engine::Forget(State == TransitionState::Hide ? Hide(true) : Show(true));
}

// Drives both directions through the "Show" bool. Without an animator it completes and leaves
// State untouched.
engine::Task<void> TransitionAnimation::Switch(bool show, bool force) {
  engine::media::Animator* animator = Animator();
  if (!animator) co_return;
  const char* target = show ? "Show" : "Hide";
  // The bool already has the wanted value, so nothing is restarted, even with force; the caller
  // just waits for the animator.
  if (animator->GetBool("Show") == show) {
    co_await core::MonoBehaviourExtensions::WaitAnimator(this, animator, target, 0);
    co_return;
  }
  animator->speed = Speed;
  animator->SetBool("Show", show);
  State = show ? TransitionState::Show : TransitionState::Hide;
  // A forced switch goes through the in-between state and then to the target state. Each
  // Update(0.0f) applies the preceding Play without advancing time, so the task can finish without
  // waiting.
  if (force) {
    animator->Play(show ? "Showing" : "Hiding", 0, 1);
    animator->Update(0.0f);
    animator->Play(target, 0);
    animator->Update(0.0f);
    co_return;
  }
  co_await core::MonoBehaviourExtensions::WaitAnimator(this, animator, target, 0);
}

engine::Task<void> TransitionAnimation::Show(bool force) { return Switch(true, force); }
engine::Task<void> TransitionAnimation::Hide(bool force) { return Switch(false, force); }

// Only fires the trigger: the returned task is already complete and does not wait for the fade,
// and State does not change.
engine::Task<void> TransitionAnimation::FadeInOut() {
  if (engine::media::Animator* animator = Animator()) animator->SetTrigger("FadeInOutEffect");
  return engine::CompletedTask();
}

}  // namespace kavro::controls::transitionanimator

namespace kavro::controls::mask2d {

// Needs _material, so it may run only after Start has made it. A node without a rect transform
// sends nothing.
void Mask2D::SendRect() {
  engine::RectTransform* rect = GetNode()->GetRectTransform();
  if (!rect) return;
  _material->SetVector(RectId, AsVector(ScreenSpaceRect(*rect, GetComponentInParent<engine::ui::Canvas>(true))));
}

void Mask2D::Start() {
  _image = GetComponent<engine::ui::Image>();
  // Each mask has its own material, because the rectangle and the mask texture it carries belong
  // to this mask alone.
  _material = std::make_shared<engine::media::Material>(Shader);
  _screenWidth = engine::ui::Screen::width();
  _screenHeight = engine::ui::Screen::height();
  _material->SetVector(ScreenSize, ScreenSizeVector());
  _material->SetFloat(IsFlip, 0);
  SendRect();
  engine::ui::Image* image = _image.Get();
  const engine::media::Sprite* sprite = image ? image->sprite.get() : nullptr;
  _material->SetTexture(Mask, sprite ? sprite->texture : nullptr);
  if (sprite) {
    _material->SetVector(MaskTextureRect, AsVector(addressable::AddressablesUtil::GetTextureRect(*sprite)));
    const engine::Rect& full = sprite->rect;
    // Sends the trimmed part of the sprite as fractions of its full size; the test avoids dividing
    // by zero. A 100 x 50 sprite trimmed to 80 x 40 at offset (10, 5) gives {0.1, 0.1, 0.8, 0.8}.
    if (full.width != 0 && full.height != 0) {
      _material->SetVector(MaskScreenRect,
                           {sprite->textureRectOffset.x / full.width, sprite->textureRectOffset.y / full.height,
                            sprite->textureRect.width / full.width, sprite->textureRect.height / full.height});
    }
  }
  // Puts the material on the images found below this node, leaving out the mask's own. The search
  // runs once, so images added later are not reached by it.
  for (engine::ui::Image* other : GetComponentsInChildren<engine::ui::Image>(false)) {
    if (other != image) other->material = _material;
  }
}

void Mask2D::LateUpdate() {
  // Nothing can be sent before Start has made the material.
  if (!_material) return;
  engine::Node* node = GetNode();
  const bool resized = _screenWidth != engine::ui::Screen::width() || _screenHeight != engine::ui::Screen::height();
  if (!resized && !node->HasChanged()) return;
  _screenWidth = engine::ui::Screen::width();
  _screenHeight = engine::ui::Screen::height();
  SendRect();
  // Cleared after sending; otherwise the rectangle would be sent again on every frame.
  node->SetHasChanged(false);
}

}  // namespace kavro::controls::mask2d

namespace kavro::controls::uiframe {

void UIFrame::Send() {
  engine::Rect r = GetPixelAdjustedRect();
  // Replaces the pixel-adjusted rectangle, which remains only as the fallback for a missing rect
  // transform.
  if (engine::RectTransform* rect = rectTransform()) r = ScreenSpaceRect(*rect, canvas());
  // Snaps to whole units, x and width down, y and height up: {10.6, 20.2, 99.9, 50.1} becomes {10,
  // 21, 99, 51}.
  const engine::Rect snapped{std::floor(r.x), std::ceil(r.y), std::floor(r.width), std::ceil(r.height)};
  material->SetVector(RectId, AsVector(snapped));
  material->SetVector(ScreenSize, ScreenSizeVector());
  material->SetColor(FrameColorId, FrameColor);
  material->SetInt(SizeId, Size);
}

void UIFrame::Start() {
  engine::ui::Image::Start();
  // The frame is decoration and must not catch touches meant for the controls beneath it.
  raycastTarget = false;
  material = std::make_shared<engine::media::Material>(Shader);
  Send();
}

// A new FrameColor or Size alone sends nothing; it reaches the material with the next change of
// the node.
void UIFrame::LateUpdate() {
  if (!material || !GetNode()->HasChanged()) return;
  Send();
  GetNode()->SetHasChanged(false);
}

}  // namespace kavro::controls::uiframe

namespace kavro::controls::imageeffect {

// Starts from the first sprite and returns a task that completes when the last frame has passed,
// on Exit, or when another Run replaces it. With IsLoop set, the end of the frames does not
// complete it. Without sprites the task is complete at once.
engine::Task<void> ImageEffect::Run() {
  if (Sprites.empty()) return engine::CompletedTask();
  _index = 0;
  if (engine::ui::Image* image = Image()) {
    image->SetEnabled(true);
    image->sprite = Sprites[0];
    image->SetVerticesDirty();
  }
  _startTime = engine::Time::time();
  // A superseded run completes when the new one starts.
  if (_finishedTask) _finishedTask->TrySetResult();
  _finishedTask.emplace();
  return _finishedTask->GetTask();
}

// Completes the waiting task and hides the image. TrySetResult lets this be called again after
// completion.
void ImageEffect::Exit() {
  if (_finishedTask) _finishedTask->TrySetResult();
  if (engine::ui::Image* image = Image()) {
    image->SetEnabled(false);
    image->sprite.reset();
  }
}

void ImageEffect::Update() {
  // Lets a run be started by setting a flag; the flag is cleared so that it starts just one.
  if (IsTrigger) {
    engine::Forget(Run());
    IsTrigger = false;
  }
  engine::ui::Image* image = Image();
  if (!image || !image->Enabled() || Sprites.empty()) return;
  const float now = engine::Time::time();
  const float frame = std::floor((now - _startTime) / Interval);
  // -1 stands for any time outside the frames. With four sprites and an interval of 0.1, 0.25
  // seconds gives index 2 and 0.45 gives -1.
  int index = frame >= 0 && frame < static_cast<float>(Sprites.size()) ? static_cast<int>(frame) : -1;
  if (index < 0) {
    if (!IsLoop) {
      image->SetEnabled(false);
      image->sprite.reset();
      Exit();
      return;
    }
    // A loop restarts at the current time, so the time past the last frame is dropped, not carried
    // over.
    _startTime = now;
    index = 0;
  }
  if (index != _index) {
    _index = index;
    image->sprite = Sprites[static_cast<size_t>(index)];
    image->SetVerticesDirty();
  }
}

}  // namespace kavro::controls::imageeffect

namespace kavro::controls::switchmaterialalpha {
namespace {

void SetAlpha(engine::media::Material* material, float alpha) {
  if (!material) return;
  engine::Color c = material->color();
  c.a = alpha;
  material->SetColor(c);
}

}  // namespace

// Alpha over one cycle: a rise, a plateau, a fall, then 0. With FadeIn 1, Duration 3 and FadeOut
// 1, t = 0.5 gives 0.5, t = 2 gives 1, t = 4.5 gives 0.5 and t = 6 gives 0.
float SwitchMaterialAlpha::AlphaAt(float t) const {
  if (t <= FadeIn) return t / FadeIn;
  if (t <= FadeIn + Duration) return 1;
  if (t <= FadeIn + Duration + FadeOut) return 1 - (t - FadeIn - Duration) / FadeOut;
  return 0;
}

// Hides all materials before the cycle begins. A single material is shown at full alpha and, with
// nothing to alternate, the node is deactivated so that Update has no work.
void SwitchMaterialAlpha::Start() {
  for (const auto& m : Materials) SetAlpha(m.get(), 0);
  if (Materials.size() == 1) SetAlpha(Materials[0].get(), 1);
  if (Materials.size() < 2) {
    GetNode()->SetActive(false);
    return;
  }
  _index = 0;
  _time = engine::Time::time();
}

void SwitchMaterialAlpha::Update() {
  if (Materials.size() < 2) return;
  const float now = engine::Time::time();
  const float t = now - _time;
  // Past the end of the cycle AlphaAt returns 0, so the outgoing material is fully hidden before
  // the index moves on.
  SetAlpha(Materials[static_cast<size_t>(_index)].get(), AlphaAt(t));
  const float cycle = FadeIn + Duration + FadeOut;
  if (t <= cycle) return;
  _index = (_index + 1) % static_cast<int>(Materials.size());
  const float overshoot = t - cycle;
  // A small overshoot is carried into the next fade to keep the rhythm. With a cycle of 5 and
  // FadeIn 1, t = 5.2 starts the next material at alpha 0.2 and moves _time by exactly 5. After a
  // longer stall the next material starts from 0 at the current time.
  if (overshoot <= FadeIn) {
    SetAlpha(Materials[static_cast<size_t>(_index)].get(), overshoot / FadeIn);
    _time += cycle;
  } else {
    SetAlpha(Materials[static_cast<size_t>(_index)].get(), 0);
    _time = now;
  }
}

}  // namespace kavro::controls::switchmaterialalpha

namespace kavro::controls::cameracapture {

// The capture texture has a fixed 16:9 size whatever the screen's size, and is made once for all
// captures.
void CameraCapture::Awake() {
  _camera = GetComponent<engine::ui::Camera>();
  _captureScreenRenderTexture =
      std::make_shared<engine::media::RenderTexture>(1808, 1017, 16, engine::media::RenderTextureFormat::RGB565);
}

void CameraCapture::OnDestroy() {
  if (_captureScreenRenderTexture) {
    _captureScreenRenderTexture->Release();
    _captureScreenRenderTexture->Destroy();
    _captureScreenRenderTexture.reset();
  }
}

// Renders the camera and the listed canvases into the texture. Overlay canvases are not drawn by a
// camera, so they are attached to this one for a single Render call.
engine::media::RenderTexturePtr CameraCapture::Capture() {
  engine::ui::Camera* camera = _camera.Get();
  if (!_captureScreenRenderTexture || !camera) return nullptr;
  for (const auto& ref : Canvases) {
    if (engine::ui::Canvas* canvas = ref.Get()) {
      canvas->renderMode = engine::ui::Canvas::RenderMode::ScreenSpaceCamera;
      // Spreads the canvases over planes by sorting order: order 0 lies at distance 1, order 5 at
      // distance 6.
      canvas->planeDistance = static_cast<float>(canvas->sortingOrder + 1);
      canvas->worldCamera = camera;
    }
  }
  engine::media::RenderTexturePtr previous = camera->targetTexture;
  camera->targetTexture = _captureScreenRenderTexture;
  camera->Render();
  // Puts the former target back, so the camera's normal output continues.
  camera->targetTexture = previous;
  for (const auto& ref : Canvases) {
    if (engine::ui::Canvas* canvas = ref.Get()) {
      // Listed canvases end up in overlay mode without a camera, whatever they had before, so
      // Canvases should name overlay canvases only.
      canvas->renderMode = engine::ui::Canvas::RenderMode::ScreenSpaceOverlay;
      canvas->worldCamera = nullptr;
    }
  }
  // This is the component's own texture, not a copy: the next Capture draws over it, and OnDestroy
  // releases it.
  return _captureScreenRenderTexture;
}

}  // namespace kavro::controls::cameracapture
