// The side command panel: it slides open from the left or the right edge (animator bools
// "LeftOpen" and "RightOpen"); its buttons jump to a top-level screen and forget the back stack.
#pragma once

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "framework/action_gate.h"
#include "ui/widgets/buttons.h"

namespace kavro::scenes::game {

class Command : public engine::CloneableComponent<Command> {
 public:
  // The two fixed buttons, placed on the side away from the opening edge.
  engine::Ref<engine::RectTransform> HomeButton;
  engine::Ref<engine::RectTransform> CloseButton;

  bool IsOpen();
  // Nothing while input is locked.
  void Open(bool right);
  void Close();

  void OnDestroy() override { _animator.Reset(); }

 private:
  engine::media::Animator* Animator();
  engine::Task<void> OpenAsync(bool right);

  engine::Ref<engine::media::Animator> _animator;
  core::ActionGate _gate;
 public:
  using RefFields = engine::RefFields<&Command::HomeButton, &Command::CloseButton, &Command::_animator>;
};

class CommandButton : public engine::CloneableComponent<CommandButton, core::ui::button::ChangeScene> {
 public:
  CommandButton();
  CommandButton(const CommandButton&);
  ~CommandButton() override;
  engine::Ref<::kavro::scenes::game::Command> Command;

  // Closes the panel, empties the back stack and changes, forced, to the button's screen.
  void OnClick() override;

 private:
  engine::Task<void> Run();
 public:
  using RefFields = engine::RefFields<&CommandButton::Command>;
};

}  // namespace kavro::scenes::game
