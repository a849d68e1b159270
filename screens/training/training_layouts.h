// The training room's scenes, each built by its layout builder.
#pragma once

namespace engine {
class Node;
}  // namespace engine

namespace kavro::scenes::training {

// Registers every training room scene under its name.
void RegisterTrainingScenes();

// The layouts, built in the scene being built; each returns its root.
engine::Node* BuildTrainingRoomTop();
engine::Node* BuildPowerUp();
engine::Node* BuildPowerUpEffect();
engine::Node* BuildEvolution();
engine::Node* BuildSkill();
engine::Node* BuildArmament();
engine::Node* BuildAwaken();
engine::Node* BuildBadgePowerUp();
engine::Node* BuildDismiss();

}  // namespace kavro::scenes::training
