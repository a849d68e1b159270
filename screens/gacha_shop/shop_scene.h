// The shop: the stamina recovery, the friend, material-storage and blueprint extensions with
// their counters, and the clerk's lines. Its menu (the gear menu) and the purchase dialogs are
// components of its layout.
#pragma once

#include <string>
#include <vector>

#include "engine/media/audio_clip.h"
#include "screens/gacha_shop/fluctuation_button.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/dialog_box.h"
#include "ui/widgets/message_window.h"

namespace kavro::scenes::shop::shop {

// The public fields are what the layout fills and the bindings show, while the private Counter
// lets one Plus, Minus and Refresh serve all three extensions. Values that depend on a counter are
// stored, not computed on reading, so code that changes a counter directly must also bring the
// costs and limits up to date.
class ShopScene : public ScreenSkeleton {
 public:
  using DialogBox = controls::dialogbox::DialogBox;
  using MessageWindowType = controls::messagewindow::MessageWindow;
  using WindowMessage = MessageWindowType::WindowMessage;
  using CountButtons = std::vector<engine::Ref<FluctuationButton>>;  // plus, minus

  static constexpr const char* kSceneName = "Shop";
  // The id of the material-storage row, which counts in steps of 20.
  static constexpr int32_t kMaterialShopId = 6;

  ShopScene();

  // Slots to add, in fives, for both the friend and the blueprint dialog; their costs and limits
  // are kept apart.
  int32_t FiveCounter = 5;
  std::string FiveCounterDisplay = "05";
  int32_t MaterialLimitCost = 0;
  int32_t FriendLimitCost = 0;
  int32_t BlueprintLimitCost = 0;
  // The current limit plus the chosen slots. It can lie above the cap: 97 friends and 5 slots give
  // 102.
  int32_t AfterFriendLimit = 0;
  int32_t AfterMaterialLimit = 0;
  int32_t AfterBlueprintLimit = 0;
  int32_t ItemCount = 0;
  std::string ItemCountDisplay = "00";
  int32_t BuyCost = 0;
  engine::Ref<DialogBox> FriendLimit;
  engine::Ref<DialogBox> MaterialLimit;
  engine::Ref<DialogBox> BlueprintLimit;
  CountButtons FriendLimitButton;
  CountButtons MaterialLimitButton;
  CountButtons BlueprintLimitButton;
  bool IsFriendExtendLimit = false;
  bool IsMaterialextendLimit = false;
  bool IsBlueprintExtendLimit = false;
  int32_t MaterialExtendCounter = 20;
  std::string MaterialExtendCounterDisplay = "20";
  int32_t FrinedExtendCost = 0;
  engine::Ref<MessageWindowType> MessageWindow;
  std::vector<engine::media::AudioClipPtr> VoiceClip;

  void Start() override;

  void CostInitialize();
  void PlusFriendLimitCount();
  void MinusFriendLimitCount();
  void PlusMaterialLimitCount();
  void MinusMaterialLimitCount();
  void PlusBlueprintLimitCount();
  void MinusBlueprintLimitCount();
  // Takes the master shop row's id, not a position in the menu.
  engine::Task<void> Extend(int32_t index);
  void LimitDialogClose();
  engine::Task<void> ApRecover();
  std::vector<WindowMessage> CreateAdmiralVoice() const;
  std::vector<WindowMessage> AddVoice() const { return CreateAdmiralVoice(); }

  core::ShellDialogPtr LastMessageBox() const { return _messageBox; }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  // One of the three extension counters.
  struct Counter {
    // The pointers lead into the scene that made the Counter, so it is built for one call and must
    // not outlive that scene.
    int32_t* counter;
    std::string* display;
    bool twoDigits;
    int32_t step;
    // Copied when the Counter is made, so a Counter kept across a purchase would hold the old
    // limit.
    int32_t limit;  // the current holding limit
    int32_t cap;
    int32_t unit;   // one step's price
    int32_t* after;
    int32_t* cost;
    CountButtons* buttons;
    std::vector<std::string> paths;
  };
  Counter Friend();
  Counter Material();
  Counter Blueprint();
  void Plus(const Counter& c);
  void Minus(const Counter& c);
  // Static because it reaches the scene only through the Counter's pointers.
  static void Refresh(const Counter& c);
  // Keeps the latest dialog for LastMessageBox; each new message replaces it.
  void Message(const std::string& text) { _messageBox = MessageBox(text); }

  core::ShellDialogPtr _messageBox;
  int32_t _materialExtendCost = 0;
  int32_t _blueprintExtendCost = 0;
  int32_t _frinedMaxLimit = 100;
  int32_t _materialMaxLimit = 1000;
  int32_t _blueprintMaxLimit = 1000;
  // A divisor in both Refresh and Extend, so it must not be 0. It is shared by all instances.
  static inline int32_t _materialIncrementValue = 20;

 public:
  using RefFields = engine::RefFields<&ShopScene::FriendLimit, &ShopScene::MaterialLimit, &ShopScene::BlueprintLimit,
                                      &ShopScene::FriendLimitButton, &ShopScene::MaterialLimitButton,
                                      &ShopScene::BlueprintLimitButton, &ShopScene::MessageWindow>;
};

}  // namespace kavro::scenes::shop::shop
