// The first-clear reward screen's layout, built in code: the screen with its animator and
// timeline, the particle bursts, the rotating circles, the coloured band with the current reward
// and the full-screen tap button.
#pragma once

#include "engine/core/node.h"
#include "engine/timeline/timeline_asset.h"

namespace kavro::scenes::first_reward_effect {

class FirstRewardEffectLayout {
 public:
  // The screen's timeline: the reward sound, the first effect, the item sound, then a pause.
  static engine::timeline::TimelineAssetPtr Timeline();
  // Builds the layout into the scene being loaded; returns its root.
  static engine::Node* Build();
  // Registers "FirstRewardEffect", unless a scene of that name is registered.
  static void Register();
};

}  // namespace kavro::scenes::first_reward_effect
