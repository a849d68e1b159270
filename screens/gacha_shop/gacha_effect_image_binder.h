// The stand picture of a drawn unit on the draw effect's detail page: the picture with an
// optional line overlay and grid in its material, sized and placed by whether it is an
// admiral's (upright) or a battleark's (wide) picture.
#pragma once

#include <optional>
#include <string>

#include "binding/image_binder.h"
#include "engine/media/sprite.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::gacha::gachaeffect {
class GachaEffectScene;
}

namespace kavro::scenes::gacha::gacha {

class GachaEffectImageBinder : public engine::CloneableComponent<GachaEffectImageBinder, core::binder::ImageBinder> {
 public:
  GachaEffectImageBinder() = default;
  GachaEffectImageBinder(const GachaEffectImageBinder& other)
      : CloneableComponent(other), IsAdmiral(other.IsAdmiral), Mask(other.Mask), MaskAssetName(other.MaskAssetName),
        AdmiralGrid(other.AdmiralGrid), BattlearkGrid(other.BattlearkGrid), blur(other.blur), outline(other.outline) {}

  bool IsAdmiral = false;
  bool Mask = false;
  std::string MaskAssetName;
  engine::media::SpritePtr AdmiralGrid;
  engine::media::SpritePtr BattlearkGrid;
  engine::media::SpritePtr LastGrid;
  engine::Ref<engine::ui::Image> blur;
  engine::Ref<engine::ui::Image> outline;

  std::string MaskAssetAddress() const { return AssetPath + MaskAssetName; }
  // The nearest draw effect screen above, found once.
  gachaeffect::GachaEffectScene* GachaEffectScene();
  const engine::media::SpritePtr& Picture() const { return _picture; }

  void SetNativeSize(const std::shared_ptr<engine::media::Sprite>& sprite) override;
  void SetCustomPivot(const std::shared_ptr<engine::media::Sprite>& sprite) override;
  engine::Task<void> RebuildAsync() override;
  engine::Task<void> ReleaseAsync() override;
  void OnDestroy() override;

 private:
  void Drop();

  engine::Ref<gachaeffect::GachaEffectScene> _gachaEffectScene;
  std::optional<std::string> _currentAssetAddress;
  std::optional<std::string> _currentMaskAssetAddress;
  engine::media::SpritePtr _picture;
  engine::media::SpritePtr _overlay;

 public:
  using RefFields = engine::RefFields<&GachaEffectImageBinder::blur, &GachaEffectImageBinder::outline,
                                      &GachaEffectImageBinder::_gachaEffectScene>;
};

}  // namespace kavro::scenes::gacha::gacha
