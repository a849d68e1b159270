// The formation screens' layouts, built in code and registered under their scene names.
#pragma once

#include "engine/core/node.h"

namespace kavro::scenes::formation {

void RegisterFormationScenes();
engine::Node* BuildFormation();
engine::Node* BuildFormationSupport();
engine::Node* BuildAdmiralDetail();
engine::Node* BuildBattlearkDetail();
engine::Node* BuildAdmiralBox();
engine::Node* BuildBattlearkBox();

}  // namespace kavro::scenes::formation
