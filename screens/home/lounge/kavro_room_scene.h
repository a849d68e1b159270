// The tarot room: the host opens her reading with one of three lines and hands over to the card
// effect; called again after it, she closes with one of three lines and goes back to the
// lounge. The room's timeline drives the visit; the room answers its calls and the taps.
#pragma once

#include <string>

#include "binding/image_binder.h"
#include "engine/timeline/director.h"
#include "framework/scene_behaviour.h"
#include "scenes/story/presentation/window_manager.h"

namespace kavro::scenes::home::admiral_lounge::tarot {

class KavroRoomScene : public core::SceneBehaviour {
 public:
  static constexpr const char* kSceneName = "KavroRoom";

  engine::Ref<adv::WindowManager> WindowManager;
  bool IsTarotEnd = false;
  bool IsDrawTarotToday = false;
  engine::Ref<core::binder::RawImageBinder> AdmiralImage;

  engine::timeline::Director* PlayableDirector();

  engine::Task<void> InitializeAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  engine::Task<void> ReleaseAsync() override;

  // --- called by the timeline
  void JumpToTarotEndWhenEndEffect();
  void ShowTarotStartText();
  void ShowTarotEndText();
  void ClickWait();
  void StartTarot();
  void EndTarot();

  // --- the full-screen button
  void OnClickAllScreen();

  void SetMessage(const std::string& message);
  void ChangeAdmiralFace(const std::string& assetName);
  void PlayTarotStartVoice(int index);
  void PlayTarotEndVoice(int index);

  // The variant (1 to 3) of the last line shown.
  int LastLine() const { return _lastLine; }

  static void RegisterReflection();

 private:
  void ShowLine(bool start);

  engine::Ref<engine::timeline::Director> _playableDirector;
  int _lastLine = 0;

 public:
  using RefFields = engine::RefFields<&KavroRoomScene::WindowManager, &KavroRoomScene::AdmiralImage,
                                      &KavroRoomScene::_playableDirector>;
};


}  // namespace kavro::scenes::home::admiral_lounge::tarot
