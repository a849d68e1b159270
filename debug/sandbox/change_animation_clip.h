// Swaps two named clips of some animators at run time through six clip-override sets: each
// target plays through one set, and a control flips every used set between the replacement
// clips ("New") and the default clips ("Old").
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref_fields.h"
#include "engine/media/animation_clip.h"

namespace engine::media {
class Animator;
class AnimatorOverrideController;
}  // namespace engine::media
namespace engine::ui {
class Text;
}

namespace kavro::sandbox::orwen::battle {

class ChangeAnimationClip : public engine::CloneableComponent<ChangeAnimationClip> {
 public:
  static constexpr int kOverrideSets = 6;

  std::vector<engine::Ref<engine::media::Animator>> Targets;
  std::string OverrideClipNames1;
  std::string OverrideClipNames2;
  engine::media::AnimationClipPtr DefaultClip1;
  engine::media::AnimationClipPtr DefaultClip2;
  // One replacement pair per override set: at most six, the second list at least as long.
  std::vector<engine::media::AnimationClipPtr> AnimationClips1;
  std::vector<engine::media::AnimationClipPtr> AnimationClips2;
  engine::Ref<engine::ui::Text> Name;

  void Start() override;
  void ChangeClip();

  bool Trigger() const { return _trigger; }
  const std::shared_ptr<engine::media::AnimatorOverrideController>& OverrideSet(int i) const {
    return _overrideController[i];
  }

  using RefFields = engine::RefFields<&ChangeAnimationClip::Targets, &ChangeAnimationClip::Name>;

 private:
  // The sets the replacement clips use: one per entry of AnimationClips1, six at most.
  int UsedSets() const;

  std::array<std::shared_ptr<engine::media::AnimatorOverrideController>, kOverrideSets> _overrideController{};
  bool _trigger = false;
};

}  // namespace kavro::sandbox::orwen::battle
