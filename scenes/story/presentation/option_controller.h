// The story's options panel: four volumes, text speed, auto wait, skip speed and six switches,
// shown from the user's settings, applied at once in memory and written when the panel closes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "framework/sound_manager.h"
#include "framework/user_settings_manager.h"
#include "ui/widgets/volume_slider.h"

namespace kavro::scenes::adv {

// Values travel both ways: UpdateValue copies all settings into the controls, SetSliderValue and
// SetToggle copy one control back. UpdateValue passes over controls that are not assigned.
class OptionController : public engine::CloneableComponent<OptionController> {
 public:
  OptionController();
  OptionController(const OptionController&);
  ~OptionController() override;
  using Slider = controls::configslider::HandleChangeVolumeSlider;

  engine::Ref<Slider> TextSpeed, AutoSpeed, SkipSpeed;
  engine::Ref<Slider> Bgm, AdvSoundEffect, SytemSoundEffect, Voice;
  // For this pair and the next, the ON toggle stands for a false setting: AutoTapStop and
  // AutoShowNextText.
  engine::Ref<engine::ui::Toggle> AutoMotionON, AutoMotionOFF;
  engine::Ref<engine::ui::Toggle> AutoTextMotionON, AutoTextMotionOFF;
  engine::Ref<engine::ui::Toggle> AutoChoicedMotionON, AutoChoicedMotionOFF;
  engine::Ref<engine::ui::Toggle> TextFastForward3DTouch, TextFastForwardLongTap;
  engine::Ref<engine::ui::Toggle> VoiceCutON, VoiceCutOFF;
  engine::Ref<engine::ui::Toggle> VoiceLinkON, VoiceLinkOFF;
  // Template of the reset confirmation and of the menu's skip confirmation.
  engine::Ref<engine::Node> DialogPrefab;

  core::UserSettingsManager* Settings();
  static core::SoundManager* SoundManager() { return core::SoundManager::Instance; }

  void OnEnable() override;

  void UpdateValue();
  // The slider is recognised by comparing its pointer with the references above; one that matches
  // none changes nothing and logs a warning.
  void SetSliderValue(Slider* slider);
  // Expects the toggle that writes the setting: AutoChoicedMotionOFF for choices,
  // TextFastForward3DTouch for fast-forward, and the ON toggle for the other four.
  void SetToggle(engine::ui::Toggle* toggle);
  void PlayToggleSE();
  void OnTapInitializeButton();
  // The settings are saved as the last step, so they are written only when the task runs to its
  // end.
  engine::Task<void> Close();

 private:
  engine::Task<void> ResetToDefaults();
  engine::Ref<core::UserSettingsManager> _settings;
  // Stays true once set, and the defaulted copy constructor takes it along.
  bool _shownOnce = false;

 public:
  using RefFields = engine::RefFields<
      &OptionController::TextSpeed, &OptionController::AutoSpeed, &OptionController::SkipSpeed, &OptionController::Bgm,
      &OptionController::AdvSoundEffect, &OptionController::SytemSoundEffect, &OptionController::Voice,
      &OptionController::AutoMotionON, &OptionController::AutoMotionOFF, &OptionController::AutoTextMotionON,
      &OptionController::AutoTextMotionOFF, &OptionController::AutoChoicedMotionON,
      &OptionController::AutoChoicedMotionOFF, &OptionController::TextFastForward3DTouch,
      &OptionController::TextFastForwardLongTap, &OptionController::VoiceCutON, &OptionController::VoiceCutOFF,
      &OptionController::VoiceLinkON, &OptionController::VoiceLinkOFF, &OptionController::DialogPrefab,
      &OptionController::_settings>;
};

}  // namespace kavro::scenes::adv
