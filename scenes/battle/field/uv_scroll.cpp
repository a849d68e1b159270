/*
 * Derives the offset from the absolute time on each update instead of adding to it, so frame
 * length causes no drift, and writes it to whichever of the two targets exist.
 */
#include "scenes/battle/field/uv_scroll.h"

#include <cmath>

#include "engine/core/node.h"
#include "engine/loop/time.h"

namespace kavro::scenes::battle::sandbox::seatest::scripts {
namespace {

constexpr const char* kMainTex = "_MainTex";

// Unlike fmod it stays within 0 and length for negative v too: Repeat(-0.3, 2) is 1.7, which
// reversed scrolling needs.
float Repeat(float v, float length) { return v - std::floor(v / length) * length; }

}  // namespace

// Works from the size of the speed, so repeated calls change nothing.
void UvScroll::SetReverseX(bool reverse) { _scrollSpeedX = reverse ? -std::abs(_scrollSpeedX) : std::abs(_scrollSpeedX); }
void UvScroll::SetReverseY(bool reverse) { _scrollSpeedY = reverse ? -std::abs(_scrollSpeedY) : std::abs(_scrollSpeedY); }

void UvScroll::Awake() {
  _renderer = GetComponent<engine::ui::Renderer>();
  _image = GetComponent<engine::ui::Image>();
  if (_renderer.Get()) {
    if (auto* sprite = GetComponent<engine::ui::SpriteRenderer>(); sprite && sprite->sprite && sprite->sprite->texture) {
      sprite->sprite->texture->wrapMode = _wrapMode;
    }
  }
}

void UvScroll::SetOffset(engine::Vector2 offset) {
  if (engine::ui::Renderer* renderer = _renderer.Get()) {
    if (auto material = renderer->sharedMaterial()) material->SetTextureOffset(kMainTex, offset);
  }
  if (engine::ui::Image* image = _image.Get()) {
    if (image->material) image->material->SetTextureOffset(kMainTex, offset);
  }
}

void UvScroll::Start() { SetOffset({0, _initOffsetY}); }

void UvScroll::Update() {
  const float t = engine::Time::time();
  SetOffset({Repeat(t * _scrollSpeedX, 2), Repeat(t * _scrollSpeedY + _initOffsetY, 1)});
}

void UvScroll::OnDestroy() {
  // The shared material can outlive this object, so it is reset first, while the references still
  // hold.
  SetOffset({0, 0});
  _renderer = nullptr;
  _image = nullptr;
}

}  // namespace kavro::scenes::battle::sandbox::seatest::scripts
