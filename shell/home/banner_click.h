// The tap on a home banner: opens the screen its master banner row links to.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_system.h"

namespace kavro::scenes::home::home::banner {

class BannerClick : public engine::CloneableComponent<BannerClick>, public engine::ui::IPointerClickHandler {
 public:
  void OnPointerClick(engine::ui::PointerEventData&) override { MoveScene(); }
  // The banner row at the cell's repeat index; the home map is pushed on the back stack.
  void MoveScene();
};

}  // namespace kavro::scenes::home::home::banner
