// The gacha carousel's positions: a gacha's thumbnail and title (fading with the distance from
// the centre) and its banner.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/media/sprite.h"
#include "engine/ui/graphic.h"
#include "screens/gacha_shop/gacha_scene.h"
#include "ui/widgets/infinite_scroll.h"

namespace kavro::scenes::gacha::gacha {

// The page item for the thumbnail and title. It hooks into the scroll through UpdateItem and into
// the frame loop through Update, so its fading can follow the scroll between item updates.
class CurveItems : public engine::CloneableComponent<CurveItems>, public controls::infinitescroll::IInfiniteScrollItem {
 public:
  CurveItems() = default;
  // Copies just the three wired references. No, Index and lastanchoredPositionX restart at 0 in a
  // clone and the two group references start unset, so a clone must get its own UpdateItem before
  // its position means anything.
  CurveItems(const CurveItems& other)
      : CloneableComponent(other), GachaScene(other.GachaScene), Thumbnail(other.Thumbnail),
        ThumbnailText(other.ThumbnailText) {}

  engine::Ref<gacha::GachaScene> GachaScene;
  engine::Ref<engine::ui::Image> Thumbnail;
  engine::Ref<engine::ui::Image> ThumbnailText;
  int32_t No = 0;
  int32_t Index = 0;
  float lastanchoredPositionX = 0;

  void UpdateItem(int32_t count) override;
  void Update() override;
  // The group alpha 1 - 0.6 d and the title shown within 0.7 pages, d the pages from the centre.
  void UpdateAlpha();
  engine::ui::CanvasGroup* CanvasGroup();
  engine::ui::CanvasGroup* TextCanvasGroup();

  void OnDestroy() override;

 private:
  static void Show(engine::ui::Image* image, const engine::media::SpritePtr& sprite);
  float ContentX() const;

  // Left out of the copy constructor but listed in RefFields, like the public references.
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  engine::Ref<engine::ui::CanvasGroup> _textCanvasGroup;

 public:
  using RefFields = engine::RefFields<&CurveItems::GachaScene, &CurveItems::Thumbnail, &CurveItems::ThumbnailText,
                                      &CurveItems::_canvasGroup, &CurveItems::_textCanvasGroup>;
};

// The banner counterpart: it has the same scroll hook but no per-frame Update and no alpha
// handling of its own.
class CurveBannerItems : public engine::CloneableComponent<CurveBannerItems>,
                         public controls::infinitescroll::IInfiniteScrollItem {
 public:
  CurveBannerItems() = default;
  // As with CurveItems, No and Index are not copied and restart at 0.
  CurveBannerItems(const CurveBannerItems& other)
      : CloneableComponent(other), GachaScene(other.GachaScene), Banner(other.Banner) {}

  engine::Ref<gacha::GachaScene> GachaScene;
  engine::Ref<engine::ui::Image> Banner;
  int32_t No = 0;
  int32_t Index = 0;

  void UpdateItem(int32_t count) override;

  using RefFields = engine::RefFields<&CurveBannerItems::GachaScene, &CurveBannerItems::Banner>;
};

}  // namespace kavro::scenes::gacha::gacha
