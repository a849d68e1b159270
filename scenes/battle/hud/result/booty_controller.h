// The last page of the result screen: what the battle earned, bound to the battle status of the
// end request's answer. It prepares its bindings while hidden, opens, and on the tap after its
// opening closes and hands the end of the screen back.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::battle::ui::battleresult::script::booty {

class BootyController : public engine::CloneableComponent<BootyController> {
 public:
  engine::Ref<engine::ui::CanvasGroup> CanvasGroup;

  // Invisible until opened.
  void Awake() override;
  // While still hidden: the animator stopped, the page active, its binders refreshed.
  void Initialized();
  // Opens the page; fire and forget.
  void StartBooty();
  // One tap: completes the opening, or after it closes the page and then runs `action`.
  engine::Task<void> OnNext(std::function<void()> action);
  // Plays the state from `startTime` (normalised) and waits while it plays below its end.
  engine::Task<void> StartAnimation(std::string animationName, float startTime);
  // The same after a pause of 5 ms.
  engine::Task<void> StartAnimations(std::string animationName, float startTime);
  static bool CheckAnimationEnd(engine::media::Animator* animator, const std::string& animationName);
  static bool CheckAnimationIsName(engine::media::Animator* animator, const std::string& animationName);
  static bool CheckAnimationNormalizedTime(engine::media::Animator* animator);

  bool IsEnd() const { return _isEnd; }
  void OnDestroy() override { _animator.Reset(); }

  // The page under `parent`, hidden: its animator ("Show" rests at its end, "End"), its group
  // and the texts bound to the battle status.
  static BootyController* BuildPage(engine::Node* parent);

 private:
  engine::media::Animator* Animator();
  engine::Task<void> StartBootyAsync();
  void SetVisible(bool visible, bool interactable);

  engine::Ref<engine::media::Animator> _animator;
  bool _isEnd = false;

 public:
  using RefFields = engine::RefFields<&BootyController::CanvasGroup, &BootyController::_animator>;
};

}  // namespace kavro::scenes::battle::ui::battleresult::script::booty
