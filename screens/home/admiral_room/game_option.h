// The game options dialog of the admiral room: the five volumes of the user settings, the two
// notification switches of the device, the defaults and the deletion of downloaded content.
#pragma once

#include <cstdint>
#include <memory>

#include "binding/selector.h"
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "framework/game_shell.h"
#include "framework/user_settings_manager.h"
#include "ui/widgets/dialog_box.h"
#include "ui/widgets/volume_slider.h"

namespace kavro::scenes::admiral_room::admiral_room {

class GameOption : public engine::CloneableComponent<GameOption> {
 public:
  using DialogBox = ::kavro::controls::dialogbox::DialogBox;
  using Slider = ::kavro::controls::configslider::HandleChangeVolumeSlider;
  static constexpr const char* kApRecoverKey = "Config_Notification_ApRecover";
  static constexpr const char* kShipBuildingKey = "Config_Notification_ShipBuilding";

  // --- layout
  engine::Ref<DialogBox> GameOptionDialog;
  engine::Ref<DialogBox> AdditionalDataDeleteDialog;
  engine::Ref<DialogBox> AllDataDeleteDialog;
  engine::Ref<engine::Node> Dialogs;
  engine::Ref<Slider> Bgm;
  engine::Ref<Slider> Voice;
  engine::Ref<Slider> AdvSoundEffect;
  engine::Ref<Slider> BattleSoundEffect;
  engine::Ref<Slider> SytemSoundEffect;
  engine::Ref<core::selector::Selector> ApRecoverNotificationSelector;
  engine::Ref<core::selector::Selector> ShipBuildingNotificationSelector;

  static core::UserSettingsManager* Settings() { return core::UserSettingsManager::Instance; }

  engine::Task<void> GameOptionOpen();
  void GameOptionClose();
  // Stores and applies the volume of `slider`, one of the five.
  void SetSliderValue(engine::ui::Slider* slider);
  // Moves the five sliders to the current settings.
  void UpdateValue();
  void OnTapInitializeButton();
  void SaveApRecoverNotification(int32_t configValue);
  void SaveShipBuildingNotification(int32_t configValue);
  void AllDataDelete();
  void AdditionalDataDelete();
  void OpenDownloadComp();

  core::ShellDialogPtr LastDialogBox() const { return _dialogBox.lock(); }

 private:
  void DeleteDownloadedData(DialogBox* dialog, const std::string& message);
  void Report(const std::string& message);

  std::weak_ptr<core::ShellDialog> _dialogBox;

 public:
  using RefFields = engine::RefFields<&GameOption::GameOptionDialog, &GameOption::AdditionalDataDeleteDialog,
                                      &GameOption::AllDataDeleteDialog, &GameOption::Dialogs, &GameOption::Bgm,
                                      &GameOption::Voice, &GameOption::AdvSoundEffect, &GameOption::BattleSoundEffect,
                                      &GameOption::SytemSoundEffect, &GameOption::ApRecoverNotificationSelector,
                                      &GameOption::ShipBuildingNotificationSelector>;
};

}  // namespace kavro::scenes::admiral_room::admiral_room
