// The battle's command buttons: attack, swap, status and move. Until the panel exists it holds
// the attack button and the two states the scene sets.
#pragma once

#include "engine/core/component.h"

namespace engine::ui {
class Button;
}

namespace kavro::scenes::battle::ui {

class CommandButtons : public engine::CloneableComponent<CommandButtons> {
 public:
  // The attack button; its tap runs the battle scene's turn driver.
  engine::ui::Button* AttackButton = nullptr;

  void Start() override;
  // Stores the status flag and tells the scene (not forced).
  void ChangeStatus(bool isShow);
  // Mirrors the move button for the side shown.
  void ChangeFieldsCamera(bool isPlayer) { _playerSide = isPlayer; }

  bool IsStatus() const { return _status; }
  bool PlayerSide() const { return _playerSide; }

 private:
  bool _status = false;
  bool _playerSide = true;

 public:
  using RefFields = engine::RefFields<&CommandButtons::AttackButton>;
};

}  // namespace kavro::scenes::battle::ui
