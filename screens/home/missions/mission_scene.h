// The mission screen: the player's missions in four tabs, an advisor with three lines, and a
// tap on a completed mission that claims its reward into the present box.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/repeat_item.h"
#include "binding/selector.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "kavro/types/types.msg.h"
#include "kavro/types/user.msg_fwd.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/message_window.h"
#include "ui/widgets/scroll_view.h"

namespace kavro::scenes::home::mission {

class MissionScene : public ScreenSkeleton {
 public:
  using ScrollRectEx = ::kavro::controls::scrollview::ScrollRectEx;
  using Window = ::kavro::controls::messagewindow::MessageWindow;
  static constexpr const char* kSceneName = "Mission";

  MissionScene();

  engine::Ref<core::selector::Selector> ListSelector;
  engine::Ref<Window> MessageWindow;
  std::array<engine::media::AudioClipPtr, 3> VoiceClip;
  engine::Ref<ScrollRectEx> MainListScroll;
  engine::Ref<ScrollRectEx> DailyListScroll;
  engine::Ref<ScrollRectEx> WeeklyListScroll;
  engine::Ref<ScrollRectEx> MemberListScroll;
  engine::Ref<engine::media::Animator> MissionAnimator;

  void MainListScrollTop();
  void DailyListScrollTop();
  void WeeklyListScrollTop();
  void MemberListScrollTop();
  std::vector<Window::WindowMessage> CreateAdmiralVoice() const;

  // The screen's lock of a claim.
  std::optional<core::ActionGate::Pass> TakeAction() { return ScreenSkeleton::TakeAction(); }
  std::optional<core::ActionGate::Pass> TakeRequest() { return ScreenSkeleton::TakeRequest(); }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  void ScrollTop(int32_t tab, const char* trigger, ScrollRectEx* scroll);

 public:
  using RefFields = engine::RefFields<&MissionScene::ListSelector, &MissionScene::MessageWindow,
                                      &MissionScene::MainListScroll, &MissionScene::DailyListScroll,
                                      &MissionScene::WeeklyListScroll, &MissionScene::MemberListScroll,
                                      &MissionScene::MissionAnimator>;
};

// One row, bound to a mission of the player; a tap claims it when it is complete.
class MissionItem : public engine::CloneableComponent<MissionItem, core::repeater::RepeatItem>,
                    public engine::ui::IPointerClickHandler {
 public:
  void OnPointerClick(engine::ui::PointerEventData&) override;
  void OnDestroy() override;

  engine::Task<void> Claim();
  // The lines of the claim message; tells the present counter too.
  static std::vector<std::string> GetRewardDisplayList(const std::vector<std::shared_ptr<api::types::Reward>>& rewards);

  std::shared_ptr<api::types::user::MissionDetail> Bound();
  MissionScene* Scene();
  core::ShellDialogPtr LastMessageBox() const { return _messageBox.lock(); }

 private:
  static engine::Task<void> ClaimUnder(MissionScene& scene, MissionItem& item);

  engine::Ref<MissionScene> _missionScene;
  std::weak_ptr<core::ShellDialog> _messageBox;

 public:
  using RefFields = engine::RefFields<&MissionItem::_missionScene>;
};

void RegisterMissionScene();

}  // namespace kavro::scenes::home::mission
