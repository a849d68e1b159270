/*
 * Loads a look's strips strictly in turn, from the two C0 pieces to C7, so an error leaves the
 * later ones unfilled. An unset strip is skipped, and only C0_b is reported when unset.
 */
#include "scenes/battle/field/sky_controller.h"

#include "engine/core/node.h"
#include "framework/debug.h"

namespace kavro::scenes::battle::fields {

engine::Task<void> SkyController::Initialize() {
  if (ScrollSprite* strip = C0_a.Get()) {
    std::vector<std::string> address{SkyPath + (Exist0bSprite ? "0a.png" : "00.png")};
    co_await strip->LoadScrollSprite(std::move(address));
  }
  if (ScrollSprite* second = C0_b.Get()) {
    if (Exist0bSprite) {
      std::vector<std::string> address{SkyPath + "0b.png"};
      co_await second->LoadScrollSprite(std::move(address));
      // Shown only after its load, since an earlier run with a single piece may have hidden it.
      second->GetNode()->SetActive(true);
    } else {
      second->GetNode()->SetActive(false);
    }
  } else {
    core::Debug::LogError("SkyController: C0_b is not set on " + GetNode()->Name());
  }
  // The position gives the file number, so the order matters and gaps must stay: C2 at i = 1 takes
  // "02.png".
  ScrollSprite* const layers[] = {C1.Get(), C2.Get(), C3.Get(), C4.Get(), C5.Get(), C6.Get(), C7.Get()};
  for (int i = 0; i < 7; ++i) {
    if (!layers[i]) continue;
    std::vector<std::string> address{SkyPath + "0" + std::to_string(i + 1) + ".png"};
    co_await layers[i]->LoadScrollSprite(std::move(address));
  }
}

void SkyController::SetDirection(bool isPlayer) {
  for (ScrollSprite* strip : {C0_a.Get(), C0_b.Get(), C1.Get(), C2.Get(), C3.Get(), C4.Get(), C5.Get(), C6.Get(),
                              C7.Get()}) {
    if (strip) strip->direction = !isPlayer;
  }
}

}  // namespace kavro::scenes::battle::fields
