/*
 * Start puts a clip-override set between each target and its own controller, and ChangeClip then
 * edits the sets instead of the targets, so targets that share a set change together. ChangeClip
 * does nothing until Start has made the sets.
 */
#include "debug/sandbox/change_animation_clip.h"

#include <algorithm>

#include "engine/media/animator.h"
#include "engine/ui/graphic.h"
#include "framework/debug.h"

namespace kavro::sandbox::orwen::battle {

using engine::media::AnimatorOverrideController;

int ChangeAnimationClip::UsedSets() const {
  // The cap keeps set indices inside the array: eight clips give 6. With none the result is 0, and
  // ChangeClip changes only the label and steps the targets.
  return std::min(static_cast<int>(AnimationClips1.size()), kOverrideSets);
}

void ChangeAnimationClip::Start() {
  if (static_cast<int>(AnimationClips1.size()) > kOverrideSets) {
    core::Debug::LogError("ChangeAnimationClip: " + std::to_string(AnimationClips1.size()) +
                   " replacement clips for six override sets; the first six are used");
  }
  // Targets share the used sets in turn; without replacement clips they take the six in turn.
  const int cycle = UsedSets() > 0 ? UsedSets() : kOverrideSets;
  for (auto& set : _overrideController) set = std::make_shared<AnimatorOverrideController>(nullptr);
  int c = 0;
  for (const auto& target : Targets) {
    if (!target) continue;
    // The target's own controller is saved as the base first; after the next line the target would
    // only give back the set itself.
    _overrideController[c]->runtimeAnimatorController = target->runtimeAnimatorController;
    target->runtimeAnimatorController = _overrideController[c];
    // With two replacement clips, four targets get sets 0, 1, 0, 1. An empty target entry uses up
    // no turn.
    if (++c == cycle) c = 0;
  }
}

void ChangeAnimationClip::ChangeClip() {
  if (!_overrideController[0]) return;  // before Start
  // Starts false, so the first call shows the replacement clips.
  _trigger = !_trigger;
  const int sets = UsedSets();
  if (_trigger) {
    if (Name) Name->text = "New";
    if (static_cast<int>(AnimationClips2.size()) < sets) {
      core::Debug::LogError("ChangeAnimationClip: " + std::to_string(AnimationClips2.size()) + " second clips for " +
                     std::to_string(sets) + " override sets; the sets without one keep their second clip");
    }
    for (int i = 0; i < sets; ++i) {
      _overrideController[i]->Set(OverrideClipNames1, AnimationClips1[i]);
      if (i < static_cast<int>(AnimationClips2.size())) _overrideController[i]->Set(OverrideClipNames2, AnimationClips2[i]);
    }
  } else {
    if (Name) Name->text = "Old";
    for (int i = 0; i < sets; ++i) {
      _overrideController[i]->Set(OverrideClipNames1, DefaultClip1);
      _overrideController[i]->Set(OverrideClipNames2, DefaultClip2);
    }
  }
  for (const auto& target : Targets) {
    // A step of zero seconds: the animator is updated after the swap without any playing time
    // passing.
    if (target) target->Update(0);
  }
}

}  // namespace kavro::sandbox::orwen::battle
