/*
 * Turns the difference between the screen's aspect and the reference aspect into bar sizes in
 * reference units. Resize finds which pair of sides has space left, SetSize hands both totals to
 * Apply, and Apply splits a total over its bars or hides them. Both kinds are set on each pass, so
 * bars from an earlier screen shape go away.
 */
#include "shell/spacer.h"

#include "engine/core/node.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/screen.h"

namespace kavro::scenes::game {
namespace {

// Each bar gets an equal share; its children show when the compared side is thick enough.
void Apply(const std::vector<engine::Ref<engine::RectTransform>>& bars, engine::Vector2 total, bool compareHeight,
           float minimum) {
  const bool show = total.x > 0 || total.y > 0;
  const float n = static_cast<float>(bars.size());
  for (const auto& ref : bars) {
    engine::RectTransform* bar = ref.Get();
    if (!bar || !bar->GetNode()) continue;
    if (show) {
      // A total of 210 gives two bars 105 each, above the default minimum of 100; four get 52.5
      // and hide their contents.
      const engine::Vector2 size = total * (1.0f / n);
      bar->SetSizeDelta(size);
      const bool contents = (compareHeight ? size.y : size.x) > minimum;
      for (engine::Node* child : bar->GetNode()->Children()) child->SetActive(contents);
    }
    bar->GetNode()->SetActive(show);
  }
}

}  // namespace

void Spacer::Awake() {
  if (auto* scaler = GetComponentInParent<engine::ui::CanvasScaler>(true)) _referenceResolution = scaler->referenceResolution;
}

void Spacer::Resize() {
  const float w = static_cast<float>(engine::ui::Screen::width());
  const float h = static_cast<float>(engine::ui::Screen::height());
  const float rx = _referenceResolution.x;
  const float ry = _referenceResolution.y;
  // Zero sizes would reach the divisions below, so they hide the bars instead.
  if (w <= 0 || h <= 0 || rx <= 0 || ry <= 0) {
    SetSize({0, 0}, {0, 0});
    return;
  }
  if (rx * h / ry < w) {
    // At 780x360 against 960x540 this is 540 * 780 / 360 - 960 = 210.
    SetSize({0, 0}, {ry * w / h - rx, 0});
  } else if (ry * w / rx < h) {
    SetSize({0, rx * h / w - ry}, {0, 0});
  } else {
    SetSize({0, 0}, {0, 0});
  }
}

void Spacer::SetSize(engine::Vector2 horizontalSize, engine::Vector2 verticalSize) {
  Apply(HorizontalSpacer, horizontalSize, true, MinimunContentSize);
  Apply(VerticalSpacer, verticalSize, false, MinimunContentSize);
}

void Spacer::Show() {
  if (GetNode()) GetNode()->SetActive(true);
}

void Spacer::Hide() {
  if (GetNode()) GetNode()->SetActive(false);
}

}  // namespace kavro::scenes::game
