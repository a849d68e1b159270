// The persistent shell: it makes the game's message and dialog boxes, shows the busy overlay
// and the loading screen around screen changes and server calls, runs the client-side stamina
// clock and the game-day watch each frame, and starts the binding rebuild after every update.
// Its companion GameSceneEndOfFrame runs the end-of-frame clean-ups last.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "engine/core/node.h"
#include "engine/task/task.h"
#include "engine/ui/camera.h"
#include "framework/game_behaviour.h"
#include "framework/game_shell.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::game {

class Loading;
class Spacer;
class TapEffector;
namespace login_information {
class LoginInformation;
}

class GameScene : public core::GameBehaviour, public core::GameShell {
 public:
  using DialogBox = controls::dialogbox::DialogBox;
  using ButtonAction = core::ButtonAction;
  using ButtonActionPtr = core::ButtonActionPtr;

  static constexpr int kExecutionOrder = -9999;
  static inline GameScene* Instance = nullptr;

  // A box that was opened, as the run and the tests see it.
  struct OpenedBox {
    DialogBox* box = nullptr;
    core::DialogLayer layer = core::DialogLayer::Normal;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
  };
  // Told of every box the shell made when it opens; the run sets it.
  static inline std::function<void(const OpenedBox&)> OnBoxOpened;

  // What the shell calls of screens above it; unset, the buttons do nothing.
  struct Seams {
    std::function<void()> admiralLimitExtendDialogOpen;
    std::function<void()> battlearkLimitExtendDialogOpen;
    std::function<void()> formationClearConfirmation;
  };
  static Seams& Hooks();

  // Layout references.
  engine::Ref<::kavro::scenes::game::Spacer> Spacer;
  engine::Ref<::kavro::scenes::game::TapEffector> TapEffector;
  engine::Ref<::kavro::scenes::game::Loading> Loading;
  engine::Ref<engine::Node> SimpleLoading;
  engine::Ref<login_information::LoginInformation> LoginInformation;
  engine::Ref<engine::ui::Camera> ProvisionalCamera;
  engine::Ref<engine::Node> DialogBoxs;
  engine::Ref<engine::Node> ErrorDialogBoxs;
  engine::Ref<DialogBox> DialogBoxPrefab;
  engine::Ref<DialogBox> MessageBoxPrefab;

  bool NeedToInformationDisplay = false;
  bool IsApplicationFocus = true;
  float BgmVolume = 80;

  // Boxes, returned closed. The message-box form has no title and is destroyed on close by
  // default; the dialog form keeps its box. A template or parent left null takes the shell's.
  DialogBox* CreateMessageBox(const std::string& message, const std::vector<ButtonActionPtr>& buttons,
                              ButtonActionPtr closeButton = nullptr, DialogBox* dialogBoxPrefab = nullptr,
                              bool destroyOnClose = true, engine::Node* dialogBoxTransform = nullptr,
                              bool isMuteCloseButtonSE = false, bool isHideCloseButton = false);
  DialogBox* CreateDialogBox(const std::string& title, const std::string& description,
                             const std::vector<ButtonActionPtr>& buttons, ButtonActionPtr closeButton = nullptr,
                             DialogBox* dialogBoxPrefab = nullptr, bool destroyOnClose = false,
                             bool isMuteCloseButtonSE = false, engine::Node* dialogBoxTransform = nullptr,
                             bool isHideCloseButton = false);
  // Typed forms for templates whose box derives from DialogBox: null when it is not a T.
  template <class T>
  T* CreateMessageBox(const std::string& message, const std::vector<ButtonActionPtr>& buttons,
                      ButtonActionPtr closeButton = nullptr, T* dialogBoxPrefab = nullptr, bool destroyOnClose = true,
                      engine::Node* dialogBoxTransform = nullptr, bool isMuteCloseButtonSE = false,
                      bool isHideCloseButton = false) {
    return dynamic_cast<T*>(CreateMessageBox(message, buttons, std::move(closeButton),
                                             static_cast<DialogBox*>(dialogBoxPrefab), destroyOnClose,
                                             dialogBoxTransform, isMuteCloseButtonSE, isHideCloseButton));
  }
  template <class T>
  T* CreateMessageBox(const std::string& title, const std::string& description,
                      const std::vector<ButtonActionPtr>& buttons, ButtonActionPtr closeButton,
                      T* dialogBoxPrefab, bool destroyOnClose = false, bool isMuteCloseButtonSE = false,
                      bool isHideCloseButton = false) {
    return dynamic_cast<T*>(CreateDialogBox(title, description, buttons, std::move(closeButton),
                                            static_cast<DialogBox*>(dialogBoxPrefab),
                                            destroyOnClose, isMuteCloseButtonSE, nullptr, isHideCloseButton));
  }
  // Closes and destroys the shown boxes under DialogBoxs; those under ErrorDialogBoxs stay.
  engine::Task<void> CloseDialogs();

  // core::GameShell: the same boxes for the layers below (the server layer's error dialogs).
  void StartSimpleLoading() override;
  void EndSimpleLoading() override;
  core::ShellDialogPtr CreateMessageBox(const core::MessageBoxSpec& spec) override;
  core::ShellDialogPtr CreateDialogBox(const core::MessageBoxSpec& spec) override;
  bool IsSimpleLoading() const;
  bool IsLoading() const { return _isLoading; }

  // core::GameBehaviour.
  engine::Task<void> OnLoadStart() override;
  engine::Task<void> OnLoadEnd() override;
  engine::Task<void> OnFastLoadStart() override;
  engine::Task<void> OnFastLoadEnd() override;
  engine::Task<void> OnReloadStart() override;
  engine::Task<void> OnReloadEnd() override;
  void Process(float current, float whole) override;
  float GetProcess() override { return _wholeProcessValue; }
  virtual void ResetProcess();

  // The header's buttons.
  void ExtendDialogOpen();
  void AdmiralLimitExtendDialogOpen();
  void BattlearkLimitExtendDialogOpen();
  void AllClearClick();
  // The last message box of the holding-limit operations.
  DialogBox* LastMessageBox() const { return _messageBox.Get(); }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The frame step: the stamina clock, then the day watch, while connected.
  void UpdateStaminaAndDay();

 private:
  DialogBox* MakeBox(DialogBox* prefab, engine::Node* parent, core::DialogLayer layer, bool titled,
                     const std::optional<std::string>& title, const std::string& message,
                     const std::vector<ButtonActionPtr>& buttons, ButtonActionPtr closeButton, bool destroyOnClose,
                     bool isMuteCloseButtonSE, bool isHideCloseButton);
  void SetProvisionalCamera(bool on);
  void LimitExtendDialogOpen(int32_t limit, const std::function<void()>& open);
  void StaminaClock();
  void DayWatch();

  engine::Ref<DialogBox> _messageBox;
  std::optional<base::DateTime> _prevJapanServerTime;
  bool _isLoading = false;
  float _currentProcessValue = 0;
  float _wholeProcessValue = 0;
  uint64_t _focusHandler = 0;
};

// Runs after every other late update: the binding store's and the asset loader's clean-ups.
class GameSceneEndOfFrame : public engine::CloneableComponent<GameSceneEndOfFrame> {
 public:
  static constexpr int kExecutionOrder = 9999;
  static inline GameSceneEndOfFrame* Instance = nullptr;

  void Awake() override { Instance = this; }
  void LateUpdate() override;
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace kavro::scenes::game
