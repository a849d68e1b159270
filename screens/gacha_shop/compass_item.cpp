/*
 * Colours a compass by its result's rarity and draws the line to its card. While
 * IsChangeRarityEffect is set the shown colour stays one rarity low; RarityChangeEffect plays the
 * change but leaves the flag alone, and RarityColorChangeNotify must follow to clear it and
 * refresh the binding.
 */
#include "screens/gacha_shop/compass_item.h"

#include "binding/data_binding.h"
#include "data/user/gacha_item.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/ui/camera.h"
#include "framework/sound_manager.h"

namespace kavro::scenes::gacha::gachaeffect {

namespace {

engine::Color Of(data::Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

}  // namespace

engine::Color CompassItem::GachaRarityColor() const {
  if (!GachaItem) return Of(api::types::user::GetRarityColor(0));
  const int32_t rarity = GachaItem->Rarity();
  // With a change due, a rarity 4 item asks for the colour of 3.
  return Of(api::types::user::GetRarityColor(IsChangeRarityEffect ? rarity - 1 : rarity));
}

engine::Color CompassItem::ChangedGachaRarityColor() const {
  if (!GachaItem) return {0, 0, 0, 0};
  return Of(api::types::user::GachaRarityColorOf(*GachaItem));
}

void CompassItem::RarityChangeEffect() {
  if (!IsChangeRarityEffect) return;
  if (engine::timeline::Director* director = ChangeRarityPlayableDirector.Get()) {
    // The timeline's node may be inactive until now, so it is activated before playing.
    director->GetNode()->SetActive(true);
    director->Play();
  }
  // Not awaited, and played even when no director is set.
  engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE026.wav", -1));
}

void CompassItem::RarityColorChangeNotify() {
  // Cleared before the notify, because the colour getter reads it when the binding refreshes.
  // Index 3 notifies CompassItems.3.
  IsChangeRarityEffect = false;
  core::binding::DataBinding::Notify("CompassItems." + std::to_string(Index));
}

void CompassItem::LookAt() {
  engine::RectTransform* line = CardConnectLine.Get();
  engine::Node* card = TargetCard.Get();
  if (!line || !card || !GetNode()) return;
  engine::ui::Camera* camera = engine::ui::Camera::main();
  // Without a main camera the world z axis stands in for the view direction.
  const engine::Vector3 f = camera ? camera->forward() : engine::Vector3{0, 0, 1};
  const engine::Vector3 c = GetNode()->Position();
  const engine::Vector3 t = card->Position();
  const float length = f.Magnitude();
  // Guards the division below.
  if (length == 0) return;
  // Removes the card's offset along the view direction, leaving a point level with the compass.
  // For a compass at the origin, a forward of (0, 0, 1) and a card at (3, 4, 10), the dot product
  // is 10 and the point is (3, 4, 0).
  const engine::Vector3 a = t - f * (engine::Vector3::Dot(f, t - c) / length);
  line->GetNode()->LookAt(a);
  auto children = line->GetNode()->Children();
  if (children.empty()) return;
  if (engine::RectTransform* graphic = children.front()->GetRectTransform()) {
    const engine::Vector2 size = graphic->SizeDelta();
    // Only the first child is stretched, and it keeps its width. In the example the distance is 5,
    // so its height becomes 10.
    graphic->SetSizeDelta({size.x, 2 * (a - c).Magnitude()});
  }
}

void CompassItem::RegisterReflection() {
  static const bool once = [] {
    engine::reflect::Register<CompassItem>("Kavro.Scenes.Gacha.GachaEffect.CompassItem")
        .Field("GachaItem", &CompassItem::GachaItem)
        .Field("IsChangeRarityEffect", &CompassItem::IsChangeRarityEffect)
        .Field("Index", &CompassItem::Index)
        .Property("GachaRarityColor", &CompassItem::GachaRarityColor)
        .Property("ChangedGachaRarityColor", &CompassItem::ChangedGachaRarityColor)
        .Method("RarityChangeEffect", &CompassItem::RarityChangeEffect)
        .Method("RarityColorChangeNotify", &CompassItem::RarityColorChangeNotify)
        .Method("LookAt", &CompassItem::LookAt);
    return true;
  }();
  (void)once;
}

CompassItem::CompassItem() = default;
CompassItem::CompassItem(const CompassItem& other)
    : CloneableComponent(other), TargetCard(other.TargetCard), CardConnectLine(other.CardConnectLine),
      GachaItem(other.GachaItem), ChangeRarityPlayableDirector(other.ChangeRarityPlayableDirector),
      IsChangeRarityEffect(other.IsChangeRarityEffect), Index(other.Index) {}
CompassItem::~CompassItem() = default;

}  // namespace kavro::scenes::gacha::gachaeffect
