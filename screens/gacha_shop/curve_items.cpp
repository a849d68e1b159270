/*
 * Fills the slots of an endless scroller from the scene's thumbnails and banners, and fades
 * thumbnails by their distance from the scroll position. UpdateItem turns a slot number of any
 * sign into a list index, and Update recomputes the fade only when the content has moved.
 */
#include "screens/gacha_shop/curve_items.h"

#include <cmath>

#include "engine/core/rect_transform.h"

namespace kavro::scenes::gacha::gacha {

namespace {

// Maps any slot number into 0 to n-1. With n = 4, slot 5 gives 1, and slot -1 gives (4 - 1) % 4 =
// 3. The callers return first when n is 0, which would divide by zero.
int32_t Wrap(int32_t count, int32_t n) { return (n + count % n) % n; }

}  // namespace

void CurveItems::Show(engine::ui::Image* image, const engine::media::SpritePtr& sprite) {
  if (!image) return;
  image->sprite = sprite;
  // Sizes the image to its texture's pixels, so sprites of different sizes are not stretched.
  if (sprite && sprite->texture)
    if (auto* rect = image->GetNode()->GetRectTransform())
      rect->SetSizeDelta({static_cast<float>(sprite->texture->width()), static_cast<float>(sprite->texture->height())});
  image->GetNode()->SetActive(true);
}

void CurveItems::UpdateItem(int32_t count) {
  gacha::GachaScene* scene = GachaScene.Get();
  if (!scene) return;
  const auto n = static_cast<int32_t>(scene->Thumbnails.size());
  if (n == 0) return;
  const int32_t index = Wrap(count, n);
  Show(Thumbnail.Get(), scene->Thumbnails[static_cast<size_t>(index)]);
  // The index is wrapped to the size of Thumbnails, so ThumbnailTexts needs the same order and at
  // least as many entries.
  Show(ThumbnailText.Get(), scene->ThumbnailTexts[static_cast<size_t>(index)]);
  // A single thumbnail would wrap into every slot, so only slot 0 keeps it. This follows Show,
  // which activates the nodes.
  if (count != 0 && n == 1)
    for (auto* image : {Thumbnail.Get(), ThumbnailText.Get()})
      if (image) image->GetNode()->SetActive(false);
  // Set before UpdateAlpha, which measures from No.
  No = count;
  Index = index;
  UpdateAlpha();
}

float CurveItems::ContentX() const {
  gacha::GachaScene* scene = GachaScene.Get();
  auto* scroll = scene ? scene->InfiniteScroll.Get() : nullptr;
  auto* rect = scroll ? scroll->GetNode()->GetRectTransform() : nullptr;
  return rect ? rect->AnchoredPosition().x : 0;
}

engine::ui::CanvasGroup* CurveItems::CanvasGroup() {
  if (!_canvasGroup) _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
  return _canvasGroup.Get();
}

engine::ui::CanvasGroup* CurveItems::TextCanvasGroup() {
  if (!_textCanvasGroup && ThumbnailText) _textCanvasGroup = ThumbnailText->GetComponent<engine::ui::CanvasGroup>();
  return _textCanvasGroup.Get();
}

void CurveItems::UpdateAlpha() {
  gacha::GachaScene* scene = GachaScene.Get();
  auto* pager = scene ? scene->InfiniteScrollRect.Get() : nullptr;
  // A missing pager or a zero width becomes 1 to avoid dividing by zero.
  const float width = pager && pager->PageWidth != 0 ? pager->PageWidth : 1;
  const float p = -lastanchoredPositionX / width;
  // Distance in pages. With a width of 1000 and content at -1500, p is 1.5, so slot 1 is 0.5 away:
  // its alpha is 0.7 and its text is still shown.
  const float d = std::fabs(static_cast<float>(No) - p);
  if (auto* group = CanvasGroup()) group->alpha = 1 - 0.6f * d;
  if (auto* group = TextCanvasGroup()) group->alpha = d > 0.7f ? 0 : 1;
}

void CurveItems::Update() {
  const float x = ContentX();
  if (x == lastanchoredPositionX) return;
  lastanchoredPositionX = x;
  UpdateAlpha();
}

void CurveItems::OnDestroy() {
  _canvasGroup.Reset();
  _textCanvasGroup.Reset();
}

void CurveBannerItems::UpdateItem(int32_t count) {
  gacha::GachaScene* scene = GachaScene.Get();
  if (!scene) return;
  const auto n = static_cast<int32_t>(scene->Banners.size());
  if (n == 0) return;
  const int32_t index = Wrap(count, n);
  if (auto* banner = Banner.Get()) {
    // A lone banner appears in slot 0 only; other slots show the dummy and stay visible, unlike
    // the thumbnails.
    banner->sprite = count != 0 && n == 1 ? scene->DummyBanner : scene->Banners[static_cast<size_t>(index)];
    banner->GetNode()->SetActive(true);
  }
  No = count;
  Index = index;
}

}  // namespace kavro::scenes::gacha::gacha
