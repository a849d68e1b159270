// The newly met admirals of a draw introduce themselves in turn: the picture, the gacha voice
// line and its text in the story message window. A timeline loops over them; taps finish the
// text and move on, the skip leaves at once. Then the result list, or in the tutorial the ship
// building.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/timeline/director.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "kavro/types/user.msg_fwd.h"
#include "scenes/story/presentation/window_manager.h"
#include "shell/screen_skeleton.h"

namespace kavro::scenes::gacha::selfintroduction {

class SelfIntroductionScene : public ScreenSkeleton, public engine::ui::IPointerClickHandler {
 public:
  using Item = std::shared_ptr<api::types::user::GachaItem>;

  static constexpr const char* kSceneName = "SelfIntroduction";
  static constexpr const char* kTypeName = "Kavro.Scenes.Gacha.SelfIntroduction.SelfIntroductionScene";

  SelfIntroductionScene();

  std::vector<Item> GachaItems;
  std::vector<Item> UnknownGachaItems;
  engine::Ref<adv::WindowManager> WindowManager;
  int32_t GachaId = 0;
  std::shared_ptr<api::types::user::Inventory> CostItem;
  bool Tutorial = false;
  engine::Ref<engine::ui::CanvasGroup> FadeImage;
  engine::Ref<engine::ui::CanvasGroup> AdmiralImage;
  bool canTapMessage = false;

  // The admiral now introduced ("i", held at the last one); null without any.
  Item CurrentGachaItem();
  bool IsSpecialGacha() const { return _isSpecialGacha; }

  // --- called by the timeline and the layout
  void SetSelfIntroduction();
  void ChangeNextAdmiral();
  void ChangeScene();
  void OnTapSkip();
  void CloseDialog();

  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  engine::timeline::Director* PlayableDirector();
  void OnEnable() override;
  void Start() override;
  engine::Task<void> ReleaseAsync() override;

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  engine::Task<void> Introduce();
  engine::Task<void> Leave();
  engine::Task<void> CloseDialogAsync();

  core::ShellDialogPtr _messageBox;
  bool _isSpecialGacha = false;
  bool _leaving = false;
  engine::Ref<engine::timeline::Director> _playableDirector;

 public:
  using RefFields = engine::RefFields<&SelfIntroductionScene::WindowManager, &SelfIntroductionScene::FadeImage,
                                      &SelfIntroductionScene::AdmiralImage, &SelfIntroductionScene::_playableDirector>;
};

}  // namespace kavro::scenes::gacha::selfintroduction
