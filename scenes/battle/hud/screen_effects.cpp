/*
 * Holds four independent components for the battle screen. The hit flash and the fade are
 * coroutines started by a call, and they check their engine references again after waiting because
 * the object may be gone by then. The two camera helpers instead poll the screen size in Update
 * and do work only when it differs from what they last applied. Both look up their camera on first
 * use and keep the pointer until OnDestroy.
 */
#include "scenes/battle/hud/screen_effects.h"

#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/media/graphics.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/screen.h"
#include "framework/addressables_util.h"
#include "framework/mono_behaviour_extensions.h"

namespace kavro::scenes::battle::ui::damageeffect {

using core::MonoBehaviourExtensions;

// A layer's active flag is the only busy mark: Flash switches the node on for the length of the
// flash and off again. The hit is counted even when no image could be taken.
void DamageFlashEffect::Damage() {
  engine::ui::Image* taken = nullptr;
  for (const auto& image : EffectImages) {
    if (image && !image->GetNode()->ActiveSelf()) {
      taken = image.Get();
      break;
    }
  }
  if (!taken && !EffectImages.empty()) taken = EffectImages.front().Get();
  ++_flashes;
  if (!taken) return;
  engine::Forget(Flash(taken));
}

engine::Task<void> DamageFlashEffect::Flash(engine::ui::Image* image) {
  engine::Ref<engine::ui::Image> layer(image);
  if (layer->GetNode()->ActiveSelf()) {
    // Every layer is busy: the first one restarts visibly.
    layer->GetNode()->SetActive(false);
    // The layer stays off for 16 ms so that the restart can be seen, then flashes for the usual 84
    // ms, about 100 ms in all.
    co_await MonoBehaviourExtensions::WaitMilliSeconds(this, kRestartMilliSeconds);
    if (!layer) co_return;
  }
  layer->GetNode()->SetActive(true);
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, kFlashMilliSeconds);
  if (layer) layer->GetNode()->SetActive(false);
}

void DamageFlashEffect::RegisterReflection() {
  namespace r = engine::reflect;
  if (r::FindType("DamageFlashEffect")) return;
  r::Register<DamageFlashEffect>("DamageFlashEffect").Base<engine::Component>().Method("Damage", &DamageFlashEffect::Damage);
}

}  // namespace kavro::scenes::battle::ui::damageeffect

namespace kavro::scenes::battle::ui::blackout {

void FadeOut::Awake() {
  Animator = GetNode()->GetComponent<engine::media::Animator>();
  Image = GetNode()->GetComponent<engine::ui::Image>();
  if (Image) Image->color = engine::Color{0, 0, 0, 1};
}

// The name is taken by value because it is needed again after the wait, when a caller's string
// could be gone.
engine::Task<void> FadeOut::StartAnimation(std::string name) {
  if (!Animator) co_return;
  engine::Ref<engine::media::Animator> animator(Animator);
  animator->Play(name);
  co_await core::MonoBehaviourExtensions::WaitAnimator(this, animator.Get(), "Idle", 0);
  // Playing the same state at normalized time 1 puts it on its last frame and holds the result.
  if (animator) animator->Play(name, 0, 1);
}

void FadeOut::RegisterReflection() {
  namespace r = engine::reflect;
  if (r::FindType("FadeOut")) return;
  r::Register<FadeOut>("FadeOut").Base<engine::Component>().Method(
      "StartAnimation", [](FadeOut& f, std::string name) { engine::Forget(f.StartAnimation(std::move(name))); });
}

}  // namespace kavro::scenes::battle::ui::blackout

namespace kavro::controls::battleui {

// A base size of 5 stays 5 at 1920x1080, becomes about 6.67 at 1024x768 and about 4.44 on a 2:1
// screen. Height must not be zero, which Update checks before calling.
float CameraSizeFitter::OrthographicSize(int32_t baseSize, int32_t width, int32_t height) {
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  return static_cast<float>(baseSize) * 1.7777778f / aspect;
}

engine::ui::Camera* CameraSizeFitter::Camera() {
  if (!_camera) _camera = GetNode()->GetComponent<engine::ui::Camera>();
  return _camera;
}

void CameraSizeFitter::Update() {
  const int w = engine::ui::Screen::width();
  const int h = engine::ui::Screen::height();
  // Both fields start at -1, so the first Update gets past this test and applies a size.
  if (w == width && h == height) return;
  width = w;
  height = h;
  if (h == 0) return;
  if (auto* camera = Camera()) camera->orthographicSize = OrthographicSize(BaseOrthographicSize, width, height);
}

engine::ui::Camera* RawImageCameraRenderer::Camera() {
  if (!_camera) _camera = GetNode()->GetComponent<engine::ui::Camera>();
  return _camera;
}

void RawImageCameraRenderer::ReleaseRenderTexture() {
  if (!_renderTexture) return;
  _renderTexture->Release();
  _renderTexture->Destroy();
  _renderTexture = nullptr;
}

void RawImageCameraRenderer::Setting() {
  ReleaseRenderTexture();
  _renderTexture = std::make_shared<engine::media::RenderTexture>(engine::ui::Screen::width(),
                                                                  engine::ui::Screen::height(), 0,
                                                                  engine::media::RenderTextureFormat::ARGB32);
  if (RawImage) _renderTexture->SetName(RawImage->GetNode()->Name());
  // The new texture is filled from the clear texture before the camera and the image get it, so
  // its initial content is not what they show.
  if (auto clear = kavro::addressable::AddressablesUtil::ClearTexture()) engine::media::Graphics::Blit(*clear, *_renderTexture);
  if (auto* camera = Camera()) camera->targetTexture = _renderTexture;
  if (RawImage) {
    RawImage->texture = _renderTexture;
    RawImage->GetNode()->SetActive(true);
  }
}

void RawImageCameraRenderer::Update() {
  // The comparison is with the texture itself, so a call to ReleaseRenderTexture also leads to a
  // rebuild at the next Update.
  if (!_renderTexture || _renderTexture->width() != engine::ui::Screen::width() ||
      _renderTexture->height() != engine::ui::Screen::height()) {
    Setting();
  }
}

void RawImageCameraRenderer::OnDestroy() {
  // The camera lets go of the texture only if it still targets this one; a target set by other
  // code stays. This has to precede the release, which clears _renderTexture.
  if (_camera && _camera->targetTexture == _renderTexture) _camera->targetTexture = nullptr;
  _camera = nullptr;
  ReleaseRenderTexture();
}

}  // namespace kavro::controls::battleui
