/*
 * Loads a unit's picture and its line overlay, fits the picture to its shape and sets up the
 * image's material. RebuildAsync does the loading and then calls SetNativeSize and SetCustomPivot,
 * which also settle IsAdmiral, before it picks the grid. The binder owns the two loaded sprites,
 * and Drop gives them back on replacement, release and destruction.
 */
#include "screens/gacha_shop/gacha_effect_image_binder.h"

#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "screens/gacha_shop/gacha_effect_scene.h"

namespace kavro::scenes::gacha::gacha {

namespace {

using core::binding::DataBinding;

std::string WithPng(std::string address) {
  // A dot anywhere in the address, even in a folder name, counts as an extension.
  if (address.find('.') == std::string::npos) address += ".png";
  return address;
}

engine::RectTransform* RectOf(const engine::Ref<engine::ui::Image>& image) {
  auto* i = image.Get();
  return i && i->GetNode() ? i->GetNode()->GetRectTransform() : nullptr;
}

}  // namespace

gachaeffect::GachaEffectScene* GachaEffectImageBinder::GachaEffectScene() {
  if (!_gachaEffectScene) _gachaEffectScene = GetComponentInParent<gachaeffect::GachaEffectScene>(true);
  return _gachaEffectScene.Get();
}

void GachaEffectImageBinder::SetNativeSize(const std::shared_ptr<engine::media::Sprite>& sprite) {
  ImageBinder::SetNativeSize(sprite);
  engine::RectTransform* rect = Rect();
  if (!rect) return;
  // Read after the base call, which may resize the rect. An 800 x 1000 picture is an admiral at
  // scale 1, and so is a square one. A 1200 x 800 picture is a battleark at 0.65, with its blur
  // and outline at 2.6.
  IsAdmiral = rect->SizeDelta().x <= rect->SizeDelta().y;
  const float s = IsAdmiral ? 1.0f : 0.65f;
  GetNode()->SetLocalScale({s, s, 1});
  for (const auto* layer : {&blur, &outline})
    if (auto* r = RectOf(*layer)) r->GetNode()->SetLocalScale(GetNode()->LocalScale() * 4.0f);
}

void GachaEffectImageBinder::SetCustomPivot(const std::shared_ptr<engine::media::Sprite>& sprite) {
  engine::RectTransform* rect = Rect();
  if (!rect || !sprite) return;
  // Worked out again here because CustomPivot can be on while NativeSize is off.
  IsAdmiral = rect->SizeDelta().x <= rect->SizeDelta().y;
  const engine::Vector2 at = IsAdmiral ? engine::Vector2{0, 0} : engine::Vector2{0, -66};
  rect->SetPivot(sprite->pivot);
  rect->SetAnchoredPosition(at);
  for (const auto* layer : {&blur, &outline})
    if (auto* r = RectOf(*layer)) {
      r->SetPivot(sprite->pivot);
      r->SetAnchoredPosition(at);
    }
}

engine::Task<void> GachaEffectImageBinder::RebuildAsync() {
  const std::string templ = AssetAddress();
  const std::string address = DataBinding::Template(templ, this);
  const std::string maskAddress = DataBinding::Template(MaskAssetAddress(), this);
  if (_currentAssetAddress == address && _currentMaskAssetAddress == maskAddress) co_return;
  engine::ui::Image* image = Image();
  if (!image) co_return;
  if (!image->sprite) Hide();
  engine::media::SpritePtr picture, overlay;
  if (!templ.empty()) {
    // The wait continues even if the owner goes away, so that the code below can still release
    // what was loaded.
    picture = co_await engine::EvenIfOwnerGone(core::Services().LoadSprite(WithPng(address)));
    overlay = co_await engine::EvenIfOwnerGone(core::Services().LoadSprite(WithPng(maskAddress)));
  }
  // The component or its image may have vanished during the loads, so the image is fetched again.
  if (IsDestroyed() || !(image = Image())) {
    if (picture) core::Services().ReleaseSprite(picture);
    if (overlay) core::Services().ReleaseSprite(overlay);
    co_return;
  }
  if (picture) {
    if (NativeSize) SetNativeSize(picture);
    if (CustomPivot) SetCustomPivot(picture);
  }
  // The old sprites go only now, so the previous picture stays up while the new one loads.
  Drop();
  _picture = picture;
  _overlay = overlay;
  image->sprite = picture;
  if (!image->material) image->material = std::make_shared<engine::media::Material>();
  auto& material = *image->material;
  const bool lined = Mask && overlay;
  // Needs IsAdmiral from the sizing above. The battleark grid is used only with a mask and a
  // loaded overlay.
  const engine::media::SpritePtr& grid = lined && !IsAdmiral ? BattlearkGrid : AdmiralGrid;
  material.SetTexture("_line", lined ? overlay->texture : nullptr);
  material.SetFloat("_isline", lined && !IsAdmiral ? 1.0f : 0.0f);
  if (grid != LastGrid || !material.GetTexture("_SubTex")) material.SetTexture("_SubTex", grid ? grid->texture : nullptr);
  LastGrid = grid;
  Restore();
  _currentAssetAddress = address;
  _currentMaskAssetAddress = maskAddress;
}

void GachaEffectImageBinder::Drop() {
  for (auto* held : {&_picture, &_overlay})
    if (*held) {
      core::Services().ReleaseSprite(*held);
      held->reset();
    }
}

engine::Task<void> GachaEffectImageBinder::ReleaseAsync() {
  Drop();
  // Without this, a later rebuild with the same addresses would return early and show nothing new.
  _currentAssetAddress.reset();
  _currentMaskAssetAddress.reset();
  _gachaEffectScene.Reset();
  co_await ImageBinder::ReleaseAsync();
}

void GachaEffectImageBinder::OnDestroy() {
  Drop();
  ImageBinder::OnDestroy();
}

}  // namespace kavro::scenes::gacha::gacha
