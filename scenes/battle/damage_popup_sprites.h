// The damage popups' pictures, loaded with the screen from the content store: ten digits of each
// kind and the kinds' labels, handed to the popup component on the same object.
//
//   "Battle/DamagePopup/Critical3" is the critical kind's digit 3, "Battle/DamagePopup/MissLabel"
//   the miss label.
#pragma once

#include <string>

#include "framework/ui_behaviour.h"

namespace kavro::scenes::battle::damagepopup {

class DamagePopupSprites : public engine::CloneableComponent<DamagePopupSprites, core::UIBehaviour> {
 public:
  static constexpr const char* kFolder = "Battle/DamagePopup/";

  // Fills the popup's digit and label sprites; a picture the store lacks stays empty.
  engine::Task<void> LoadAsync() override;
};

}  // namespace kavro::scenes::battle::damagepopup
