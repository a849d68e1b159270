// The profile screen: the player's id, name, collection counts and transfer id; renaming, the
// transfer password, copying the ids and placing the protagonist on the home screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::admiral_room::profile {

// The layout fills the references and LoadView the counts. Methods test a reference before using
// it, so one that is unset is skipped. The Decision methods and FavoriteCalderSetting are
// coroutines that go on after the server has answered.
class ProfileScene : public ScreenSkeleton {
 public:
  using DialogBox = ::kavro::controls::dialogbox::DialogBox;
  static constexpr const char* kSceneName = "Profile";
  // The protagonist's master admiral.
  static constexpr int32_t kProtagonistId = 310;

  // One admiral can count in several factions. The member names are also registered as strings for
  // the binding paths.
  struct FuncAdmiralCount {
    int32_t All = 0;
    int32_t Elect = 0;
    int32_t End = 0;
  };
  struct ShipTypeCount {
    int32_t Small = 0;
    int32_t Medium = 0;
    int32_t Large = 0;
  };

  ProfileScene();

  // --- layout (message boxes go under the base's Dialogs)
  engine::Ref<engine::ui::Text> UserId;
  engine::Ref<engine::ui::InputField> NameInputField;
  engine::Ref<DialogBox> NameChangeDialog;
  // The first button of NameChangeDialog, disabled while the entered name is blank.
  engine::Ref<::kavro::controls::button::TextButton> NameChangeDecisionButton;
  engine::Ref<engine::ui::InputField> PasswordInputField;
  engine::Ref<engine::ui::InputField> RePasswordInputField;
  engine::Ref<DialogBox> PasswordDialog;
  engine::Ref<DialogBox> IdDialog;
  engine::Ref<engine::ui::Text> BackupIdText;

  // Both totals are set by LoadView just before it binds the scene, and cover units of any faction
  // or size.
  int32_t AdmiralHoldingsValue = 0;
  int32_t BattlearkHoldingsValue = 0;
  std::string UserName() const;
  // Returns the component's own counts; DataBinding holds separate copies.
  const FuncAdmiralCount& AdmiralCounts() const { return _funcAdmiralCount; }
  const ShipTypeCount& ShipCounts() const { return _shipTypeCount; }

  void UserIdCopy();
  void NameChangeDialogOpen();
  void OnNameChange();
  engine::Task<void> DecisionName();
  void PasswordDialogOpen();
  engine::Task<void> DecisionPassword();
  void BackupIdCopy();
  // Asks first, and starts FavoriteCalderSetting if the answer is yes. Calling that one directly
  // sends the change without a question.
  void FavoriteCalderSettingConfirm();
  engine::Task<void> FavoriteCalderSetting();

  // Null once the dialog is gone, because the scene keeps weak pointers and does not prolong its
  // life.
  core::ShellDialogPtr LastDialogBox() const { return _dialogBox.lock(); }
  core::ShellDialogPtr LastMessageBox() const { return _messageBox.lock(); }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  // Holds the copy notices and the password complaints; _messageBox holds the results of a rename.
  // The favourite's dialogs are stored in neither.
  std::weak_ptr<core::ShellDialog> _dialogBox;
  std::weak_ptr<core::ShellDialog> _messageBox;
  FuncAdmiralCount _funcAdmiralCount;
  ShipTypeCount _shipTypeCount;

 public:
  using RefFields = engine::RefFields<&ProfileScene::UserId, &ProfileScene::NameInputField,
                                      &ProfileScene::NameChangeDialog, &ProfileScene::NameChangeDecisionButton,
                                      &ProfileScene::PasswordInputField, &ProfileScene::RePasswordInputField,
                                      &ProfileScene::PasswordDialog, &ProfileScene::IdDialog,
                                      &ProfileScene::BackupIdText>;
};

void RegisterProfileScene();

}  // namespace kavro::scenes::admiral_room::profile
