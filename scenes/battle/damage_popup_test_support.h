// A damage popup over a four-slot template with digit and label sprites of every kind, for
// tests and benchmarks.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/media/texture.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/damage_popup.h"

namespace kavro::scenes::battle::damagepopup::testing {

// Builds the popup in code as a scene would hold it, but does not load it: a caller that wants a
// filled pool sets Reserve and awaits LoadAsync. Digits are set for Normal and Critical, labels
// for Critical and Miss.
inline DamagePopup* MakePopup() {
  using engine::media::Sprite;
  auto texture = std::make_shared<engine::media::Texture2D>(64, 8);
  // Each call creates new sprites, so the two kinds differ by pointer even for the same digit.
  // Digit 9 covers x 54 to 60 of the 64-pixel texture.
  auto digits = [&] {
    std::vector<engine::media::SpritePtr> out;
    for (int d = 0; d < 10; ++d) out.push_back(Sprite::Create(texture, {static_cast<float>(d) * 6, 0, 6, 8}));
    return out;
  };
  engine::Node* root = engine::Node::Create("Popups");
  auto* popup = root->AddComponent<DamagePopup>();
  popup->Contents = engine::Node::Create("Contents", root);
  engine::Node* prefab = engine::Node::Create("Prefab", root);
  auto* object = prefab->AddComponent<DamagePopupObject>();
  // Four slots set the largest number a popup can show, 9999.
  for (int i = 0; i < 4; ++i) {
    object->NumberSpriteRenderers.emplace_back(
        engine::Node::Create("Digit", prefab)->AddComponent<engine::ui::SpriteRenderer>());
  }
  object->LabelRenderer = engine::Node::Create("Label", prefab)->AddComponent<engine::ui::SpriteRenderer>();
  prefab->SetActive(false);
  popup->EffectObjectPrefab = object;
  popup->NormalNumber = digits();
  popup->CriticalNumber = digits();
  // The 40-pixel width matters: the test expects the label offset 40 / 400 = 0.1 from it.
  popup->CriticalLabel = Sprite::Create(texture, {0, 0, 40, 8});
  popup->MissLabel = Sprite::Create(texture, {0, 0, 20, 8});
  return popup;
}

}  // namespace kavro::scenes::battle::damagepopup::testing
