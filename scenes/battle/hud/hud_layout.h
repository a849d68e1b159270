// The battle HUD's part of the "Battle" layout: the strategy panel with its unit panels,
// condition rows, admiral panels, options, hit point readouts and flashes, the command area, the
// skill effect sequencer with its film and timeline, the distance meter with its timeline, the
// continue screen, the battle menu and the dialogs' parent.
#pragma once

namespace engine {
class Node;
}
namespace kavro::scenes::battle {
class BattleScene;
}

namespace kavro::scenes::battle::ui {

// Builds the HUD under `hud` (the screen-sized canvas) and sets the scene's HUD fields;
// `field` is the node of the fleets, whose group the cut-ins fade.
void BuildHudLayout(BattleScene* scene, engine::Node* hud, engine::Node* field);
// Registers what the layout, the animators and the two timelines call by name.
void RegisterHudReflection();

}  // namespace kavro::scenes::battle::ui
