// The "Battle" screen's layout: the scene behaviour with its director, field, fleet views and
// HUD parts, registered under the scene name.
#pragma once

namespace kavro::scenes::battle {

// Registers the layout (replacing any earlier builder of "Battle") and the operations the
// timeline asset calls by name.
void RegisterBattleScene();

}  // namespace kavro::scenes::battle
