// One compass on the dial of the draw and build presentations: the result it stands for, its
// rarity colours (a rarity change shows the colour one below first), the line to its card and
// its own rarity-change timeline.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/timeline/director.h"
#include "kavro/types/user.msg_fwd.h"

namespace kavro::scenes::gacha::gachaeffect {

class CompassItem : public engine::CloneableComponent<CompassItem> {
 public:
  CompassItem();
  ~CompassItem() override;
  CompassItem(const CompassItem& other);

  engine::Ref<engine::Node> TargetCard;
  engine::Ref<engine::RectTransform> CardConnectLine;
  std::shared_ptr<api::types::user::GachaItem> GachaItem;
  engine::Ref<engine::timeline::Director> ChangeRarityPlayableDirector;
  bool IsChangeRarityEffect = false;
  int32_t Index = 0;

  // The colour shown: one rarity below while the change is due; rarity 0's without an item.
  engine::Color GachaRarityColor() const;
  // The item's own rarity colour; transparent without an item.
  engine::Color ChangedGachaRarityColor() const;

  // Plays the rarity change when this compass has one.
  void RarityChangeEffect();
  // The change is over: the compass shows its true colour.
  void RarityColorChangeNotify();
  // Points the line at the card, seen along the main camera, and stretches it to reach.
  void LookAt();

  static void RegisterReflection();

  using RefFields = engine::RefFields<&CompassItem::TargetCard, &CompassItem::CardConnectLine,
                                      &CompassItem::ChangeRarityPlayableDirector>;
};

}  // namespace kavro::scenes::gacha::gachaeffect
