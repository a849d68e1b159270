// The admiral room: the hub of the player's own account. Its advisor speaks fixed lines, its
// buttons lead to the profile, the voice gallery, the support unit, the favourite choice, the
// web pages and the opening video; the birthday and options dialogs live on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "framework/action_gate.h"
#include "framework/scene_behaviour.h"
#include "framework/scene_state.h"
#include "ui/widgets/message_window.h"
#include "ui/widgets/video_image.h"

namespace kavro::scenes::admiral_room::admiral_room {

class AdmiralRoomScene : public core::SceneBehaviour {
 public:
  using MessageWindowType = controls::messagewindow::MessageWindow;
  using WindowMessage = MessageWindowType::WindowMessage;
  using VideoImage = controls::videoimage::VideoImage;
  static constexpr const char* kSceneName = "AdmiralRoom";
  static constexpr const char* kMusic = "M03";

  // --- layout
  // Blocks input while the opening video plays.
  engine::Ref<engine::Node> Block;
  engine::Ref<engine::media::Animator> Animator;
  engine::Ref<MessageWindowType> MessageWindow;
  // The voices of the advisor's lines 0, 1 and 2.
  std::vector<engine::media::AudioClipPtr> VoiceClip;

  engine::Task<void> InitializeAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  engine::Task<void> ReleaseAsync() override;
  engine::Task<bool> PrepareChangeScene(core::ChangeSceneType type, std::string address) override;
  void OnDestroy() override;

  // The moves: the overlay, the room's touch animation, then the next screen.
  engine::Task<void> ChangeScene(std::string address);
  engine::Task<void> ChangeSupportUnitScene();
  engine::Task<void> ChangeFavoriteAdmiral();

  void OpenGlossary();
  void OpenInformation();
  void OpenSupportPage();
  // Opens the support web page with the player's and the device's data; works before login.
  static void OpenSupportWebPage();
  // The game site's glossary page.
  static std::string GlossaryUrl();

  // Replays the opening video on `videoImage`, then the room's music from its start.
  engine::Task<void> PlayOpening(VideoImage* videoImage);

  std::vector<WindowMessage> CreateAdmiralVoice() const;
  std::vector<WindowMessage> AddVoice() const { return CreateAdmiralVoice(); }

  const engine::media::AudioClipPtr& Bgm() const { return _bgm; }

  static void RegisterReflection();

 private:
  engine::Task<void> Move(std::string target, std::shared_ptr<core::SceneData> data);
  engine::Task<void> PlayMusic();

  engine::media::AudioClipPtr _bgm;
  core::ActionGate _gate;

 public:
  using RefFields = engine::RefFields<&AdmiralRoomScene::Block, &AdmiralRoomScene::Animator,
                                      &AdmiralRoomScene::MessageWindow>;
};

void RegisterAdmiralRoomScene();

}  // namespace kavro::scenes::admiral_room::admiral_room
