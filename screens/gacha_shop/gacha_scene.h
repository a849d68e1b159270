// The gacha screen: the open gachas in a paged, wrapping carousel, the one-draw and ten-draw
// confirmations against the tickets and the premium currency held, and the hand-over of the
// draw to the draw effect screen. It also serves the tutorial gacha and the special gacha of a
// present-box ticket.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/ui/graphic.h"
#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/user.msg_fwd.h"
#include "shell/screen_skeleton.h"
#include "ui/effects/letter_spacing.h"
#include "ui/widgets/dialog_box.h"
#include "ui/widgets/infinite_scroll.h"

namespace kavro::scenes::gacha::gacha {

class GachaScene : public ScreenSkeleton {
 public:
  using DialogBox = controls::dialogbox::DialogBox;
  using GachaRow = std::shared_ptr<api::types::master::Gacha>;

  static constexpr const char* kSceneName = "Gacha";

  GachaScene();

  GachaRow CurrentGacha;
  engine::Ref<engine::media::Animator> Buttons;
  std::vector<GachaRow> Gacha;
  std::vector<engine::media::SpritePtr> Thumbnails;
  std::vector<engine::media::SpritePtr> ThumbnailTexts;
  std::vector<engine::media::SpritePtr> Banners;
  engine::Ref<controls::infinitescroll::InfiniteScrollRect> InfiniteScrollRect;
  engine::Ref<controls::infinitescroll::InfiniteScroll> InfiniteScroll;
  bool IsSpecialGachaCost = false;
  std::shared_ptr<api::types::user::Inventory> UserInventory;
  engine::Ref<engine::media::Animator> RightArrow;
  engine::Ref<engine::media::Animator> LeftArrow;
  engine::Ref<engine::ui::Text> LeftUpText, LeftDownText, RightUpText, RightDownText;
  engine::Ref<controls::LetterSpacing> LeftDownTextSpacing, RightDownTextSpacing;
  engine::Ref<DialogBox> OneGachaTicketDialog, TenGachaTicketDialog, GachaRateDialog, TutorialGachaBeforeDialog,
      DoNotGachaDialog;
  engine::media::SpritePtr DummyBanner;

  bool CanOneTicketUse() const;
  bool CanTenTicketUse() const;
  bool HasPickupAdmiral() const;
  bool HasPickupBattleark() const;

  void GachaConfirmation(int32_t times);
  void SpecialGachaConfirmation();
  void AnalyzeStart();
  void SpecialGachaAnalyzeStart();
  void OnMoveAnimationStart();
  void OnMoveAnimationEnd();
  void DataBindingNotify();
  // The list index of carousel position i (a true modulo); 0, with a warning, without gachas.
  int32_t GetIndex(int32_t i) const;
  int32_t GetIndex() const;
  static engine::Task<engine::media::SpritePtr> GetSprite(std::string uri);

  bool IsTutorial() const { return _isTutorial; }
  int32_t GachaTimes() const { return _gachaTimes; }
  core::ShellDialogPtr LastMessageBox() const { return _messageBox; }
  // Whether a draw was handed over to the draw effect screen.
  bool HandedOver() const { return _handedOver; }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  engine::Task<void> Analyze();
  engine::Task<void> SpecialAnalyze();
  // The gacha at the carousel's centre, or null without gachas.
  GachaRow Centre() const;
  // Changes to the draw effect screen once per screen.
  engine::Task<void> HandOver(std::shared_ptr<core::SceneData> data);
  void SetCaptions(const GachaRow& gacha, bool single);
  void Confirm(const std::string& text, void (GachaScene::*start)());
  void Refuse(const std::string& text);

  core::ShellDialogPtr _messageBox;
  int32_t _gachaTimes = 0;
  std::shared_ptr<api::types::master::GachaCost> _gachaCost;
  bool _isTutorial = false;
  bool _handedOver = false;
  // A start of the hand-over runs (it answers a dialog, whatever the game's input lock).
  core::ActionGate _handingOver;

 public:
  using RefFields = engine::RefFields<&GachaScene::Buttons, &GachaScene::InfiniteScrollRect, &GachaScene::InfiniteScroll,
                                      &GachaScene::RightArrow, &GachaScene::LeftArrow, &GachaScene::LeftUpText,
                                      &GachaScene::LeftDownText, &GachaScene::RightUpText, &GachaScene::RightDownText,
                                      &GachaScene::LeftDownTextSpacing, &GachaScene::RightDownTextSpacing,
                                      &GachaScene::OneGachaTicketDialog, &GachaScene::TenGachaTicketDialog,
                                      &GachaScene::GachaRateDialog, &GachaScene::TutorialGachaBeforeDialog,
                                      &GachaScene::DoNotGachaDialog>;
};

}  // namespace kavro::scenes::gacha::gacha
