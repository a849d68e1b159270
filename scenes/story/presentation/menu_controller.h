// The fold-out menu of the story screen: auto mode, skipping the whole script, leaving with a
// save, the backlog, hiding the message window and the options panel.
#pragma once

#include "engine/core/component.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::adv {

class ADVScene;
class OptionController;

class MenuController : public engine::CloneableComponent<MenuController> {
 public:
  engine::Ref<adv::OptionController> OptionController;
  bool _menuOpen = false;
  engine::Ref<engine::ui::Image> AutoModeImage;
  engine::media::SpritePtr AutoModeOn;
  engine::media::SpritePtr AutoModeOff;
  bool _actionLock = false;

  ADVScene* AdvScene();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Initialize();
  void SetState(bool state);
  bool GetState() const { return _menuOpen; }
  void OnMenuButtonTap();
  void OnAutoButtonTap();
  void OnOptionButtonTap();
  void OnLogButtonTap();
  void OnHideButtonTap();
  void OnSkipButtonTapDown() {}
  void OnExitButtonTapDown() {}
  void OnSkipButtonTapUp();
  void OnExitButtonTapUp();
  void OnExit();

 private:
  engine::media::Animator* Animator();
  engine::Ref<ADVScene> _advScene;
  engine::Ref<engine::media::Animator> _animator;

 public:
  using RefFields = engine::RefFields<&MenuController::OptionController, &MenuController::AutoModeImage,
                                      &MenuController::_advScene, &MenuController::_animator>;
};

}  // namespace kavro::scenes::adv
