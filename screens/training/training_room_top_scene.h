// The training room's entry screen: the navigator's lines and the ways to the growth screens
// and to the dismissal screen.
#pragma once

#include <string>
#include <vector>

#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/message_window.h"

namespace kavro::scenes::trainingroom::top {

class TrainingRoomTopScene : public ScreenSkeleton {
 public:
  using MessageWindowType = controls::messagewindow::MessageWindow;
  using WindowMessage = MessageWindowType::WindowMessage;

  static constexpr const char* kSceneName = "TrainingRoomTop";

  TrainingRoomTopScene();

  // --- layout
  engine::Ref<engine::media::Animator> Animator;
  engine::Ref<MessageWindowType> MessageWindow;
  // The voices of the navigator's lines 0, 1 and 2.
  std::vector<engine::media::AudioClipPtr> VoiceClip;

  // Opens the growth screen at `address` once the departure has played.
  engine::Task<void> ChangeScene(std::string address);
  // Opens the dismissal screen with its selection rules.
  engine::Task<void> ChangeDismissScene();
  void ComingSoonDialogOpen();
  // The navigator's three lines.
  std::vector<WindowMessage> CreateAdmiralVoice() const;
  std::vector<WindowMessage> AddVoice() const { return CreateAdmiralVoice(); }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  engine::Task<void> Depart();

 public:
  using RefFields = engine::RefFields<&TrainingRoomTopScene::Animator, &TrainingRoomTopScene::MessageWindow>;
};

}  // namespace kavro::scenes::trainingroom::top
