// The training room's scenes, each built by its layout builder.
#pragma once

#include <string>

namespace engine {
class Node;
}  // namespace engine

namespace kavro::scenes::training {

class GrowthEffectCore;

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

// The layout of a growth effect screen already added to `root`: its gauge, frame timeline and
// effect timeline, whose signals call the screen type `type` (the reveal by `reveal`).
engine::Node* BuildGrowthEffectLayout(GrowthEffectCore* screen, engine::Node* root, const std::string& type,
                                     const std::string& reveal);

}  // namespace kavro::scenes::training
