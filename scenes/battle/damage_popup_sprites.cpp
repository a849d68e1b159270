/*
 * Loads the forty digit pictures and four labels one after another and moves them into the
 * DamagePopup on the same node. Two tables pair a name with a pointer to the member it fills, so a
 * new kind needs just a new row. A node without a DamagePopup loads nothing beyond the base
 * class's part.
 */
#include "scenes/battle/damage_popup_sprites.h"

#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "framework/addressables_util.h"
#include "scenes/battle/damage_popup.h"

namespace kavro::scenes::battle::damagepopup {

namespace {

engine::Task<engine::media::SpritePtr> Load(std::string name) {
  co_return co_await addressable::AddressablesUtil::LoadAsset<engine::media::Sprite>(DamagePopupSprites::kFolder +
                                                                                     name);
}

}  // namespace

engine::Task<void> DamagePopupSprites::LoadAsync() {
  co_await core::UIBehaviour::LoadAsync();
  // Held as a Ref because the popup can be destroyed while a load is suspended; it is tested again
  // after the awaits, before any write.
  engine::Ref<DamagePopup> popup(GetNode()->GetComponent<DamagePopup>());
  if (!popup) co_return;
  const std::pair<const char*, std::vector<engine::media::SpritePtr> DamagePopup::*> digits[] = {
      {"Normal", &DamagePopup::NormalNumber},
      {"Resist", &DamagePopup::ResistNumber},
      {"Weak", &DamagePopup::WeakNumber},
      {"Critical", &DamagePopup::CriticalNumber}};
  for (const auto& [kind, field] : digits) {
    std::vector<engine::media::SpritePtr> sprites;
    // Pushed in order, so the index is the digit: "Weak" and 7 give "Weak7" at position 7.
    for (int digit = 0; digit < 10; ++digit) sprites.push_back(co_await Load(kind + std::to_string(digit)));
    if (!popup) co_return;
    (*popup).*field = std::move(sprites);
  }
  const std::pair<const char*, engine::media::SpritePtr DamagePopup::*> labels[] = {
      {"ResistLabel", &DamagePopup::ResistLabel},
      {"WeakLabel", &DamagePopup::WeakLabel},
      {"CriticalLabel", &DamagePopup::CriticalLabel},
      {"MissLabel", &DamagePopup::MissLabel}};
  for (const auto& [name, field] : labels) {
    auto sprite = co_await Load(name);
    if (!popup) co_return;
    (*popup).*field = std::move(sprite);
  }
}

}  // namespace kavro::scenes::battle::damagepopup
