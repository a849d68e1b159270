// The menu of a story scene used on its own for trying scripts: toggles for the menu, auto mode
// and skipping, and a button that opens the backlog.
#pragma once

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/ui/controls.h"
#include "framework/user_settings_manager.h"

namespace kavro::scenes::adv::sandbox {

class AdvMenuController : public engine::CloneableComponent<AdvMenuController> {
 public:
  engine::Ref<core::UserSettingsManager> _userSettingManager;
  engine::Ref<engine::ui::Toggle> _toggleMenu;
  engine::Ref<engine::ui::Toggle> _toggleAuto;
  engine::Ref<engine::ui::Toggle> _toggleSkip;
  engine::media::SpritePtr _closeImage;
  engine::media::SpritePtr _openImage;
  engine::media::SpritePtr _autoStartImage;
  engine::media::SpritePtr _autoStopImage;
  engine::Ref<engine::Node> _backLog;
  engine::Ref<engine::Node> _commandsList;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OpenClose();
  void CloseMenu();
  void SettingAuto();
  void SettingSkip();
  void OpenBackLog();

 private:
  void ShowMenuImage(const engine::media::SpritePtr& sprite);
  engine::Ref<engine::media::Animator> _animator;

 public:
  using RefFields = engine::RefFields<&AdvMenuController::_toggleMenu, &AdvMenuController::_toggleAuto, &AdvMenuController::_toggleSkip, &AdvMenuController::_backLog, &AdvMenuController::_commandsList,
                                      &AdvMenuController::_userSettingManager, &AdvMenuController::_animator>;
};

}  // namespace kavro::scenes::adv::sandbox
