// The shipyard's scenes, each built by its layout builder.
#pragma once

namespace engine {
class Node;
}  // namespace engine

namespace kavro::scenes::shipyard {

// Registers every shipyard scene under its name.
void RegisterShipyardScenes();

// The layouts, built in the scene being built; each returns its root.
engine::Node* BuildShipyard();
engine::Node* BuildBuildUpEffect();
engine::Node* BuildShipEvolution();
engine::Node* BuildBuildUp();
engine::Node* BuildProgress();
engine::Node* BuildShipBuilding();
engine::Node* BuildShipBuildingEffect();
engine::Node* BuildDismantle();

}  // namespace kavro::scenes::shipyard
