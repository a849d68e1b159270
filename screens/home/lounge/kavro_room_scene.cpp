/*
 * Paces the visit by pausing and resuming a timeline that calls into the scene by method name.
 * Showing a line pauses the timeline, and a tap either completes the text or lets the timeline run
 * on. The flags read at load choose the part: with IsTarotEnd set, the timeline's first call jumps
 * to the closing label.
 */
#include "screens/home/lounge/kavro_room_scene.h"

#include <memory>

#include "engine/task/when_all.h"
#include "engine/platform/random.h"
#include "engine/reflect/registry.h"
#include "framework/game_manager.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "shell/menu.h"
#include "screens/home/lounge/host_voice.h"
#include "screens/home/lounge/lounge_lines.h"
#include "ui/timeline/director_extensions.h"

namespace kavro::scenes::home::admiral_lounge::tarot {
namespace {

using programmable_timeline::core::extensions::PlayableDirectorExtensions;

constexpr const char* kBody = "kvr1A01Z";

}  // namespace

void KavroRoomScene::RegisterReflection() {
  // The static runs the lambda on the first call only, so each build of the screen may call this.
  // The strings must match the method names used in KavroRoomTimeline.
  static const bool once = [] {
    using S = KavroRoomScene;
    engine::reflect::Register<S>("KavroRoomScene")
        .Base<core::SceneBehaviour>()
        .Method("JumpToTarotEndWhenEndEffect", &S::JumpToTarotEndWhenEndEffect)
        .Method("ShowTarotStartText", &S::ShowTarotStartText)
        .Method("ShowTarotEndText", &S::ShowTarotEndText)
        .Method("ClickWait", &S::ClickWait)
        .Method("StartTarot", &S::StartTarot)
        .Method("EndTarot", &S::EndTarot)
        .Method("OnClickAllScreen", &S::OnClickAllScreen);
    return true;
  }();
  (void)once;
}

engine::timeline::Director* KavroRoomScene::PlayableDirector() {
  if (!_playableDirector) _playableDirector = GetComponent<engine::timeline::Director>();
  return _playableDirector.Get();
}

engine::Task<void> KavroRoomScene::InitializeAsync() {
  co_await SceneBehaviour::InitializeAsync();
  co_await game::Menu::SetEnableOnShell(false, false, false);
}

engine::Task<void> KavroRoomScene::LoadAsync(core::SceneState& state) {
  co_await SceneBehaviour::LoadAsync(state);
  const core::SceneData* data = state.Data.get();
  // Without scene data both flags are false, which gives an opening visit.
  IsTarotEnd = data && data->GetBool("IsTarotEnd", false);
  IsDrawTarotToday = data && data->GetBool("IsDrawTarotToday", false);
  if (auto* director = PlayableDirector()) {
    // Rewinds and plays only after the flags are set, because the clip at 0.0 already reads
    // IsTarotEnd.
    director->Stop();
    director->SetTime(0);
    director->Play();
  }
}

engine::Task<void> KavroRoomScene::ReleaseAsync() {
  _playableDirector.Reset();
  co_await SceneBehaviour::ReleaseAsync();
}

void KavroRoomScene::JumpToTarotEndWhenEndEffect() {
  if (IsTarotEnd) PlayableDirectorExtensions::Jump(PlayableDirector(), "TarotEnd");
}

void KavroRoomScene::ShowLine(bool start) {
  // Holds the timeline at this line; OnClickAllScreen resumes it.
  if (auto* director = PlayableDirector()) director->Pause();
  // The upper bound is excluded, so r is 1, 2 or 3. One r picks text, face and voice together: 2
  // at the start gives StartLine(2) and "TarotStart02.wav".
  const int r = engine::platform::Random::Range(1, 4);
  _lastLine = r;
  const admiral_lounge::HostLine& line = start ? StartLine(r) : EndLine(r);
  SetMessage(line.text);
  // A face "kvr1H03Za" gives the picture name "kvr1A01Z+kvr1H03Za".
  ChangeAdmiralFace(std::string(kBody) + "+" + line.face);
  if (start) {
    PlayTarotStartVoice(r);
  } else {
    PlayTarotEndVoice(r);
  }
}

void KavroRoomScene::ShowTarotStartText() { ShowLine(true); }
void KavroRoomScene::ShowTarotEndText() { ShowLine(false); }

void KavroRoomScene::ClickWait() {
  if (auto* director = PlayableDirector()) director->Pause();
}

void KavroRoomScene::StartTarot() {
  // Keeps the timeline from running on into the closing part while the scene changes.
  if (auto* director = PlayableDirector()) director->Pause();
  auto data = std::make_shared<core::SceneData>();
  data->Set("IsDrawTarotToday", IsDrawTarotToday);
  engine::Forget(core::GameManager::ChangeScene("TarotEffect", data, core::GameManager::LoadingType::Fast, false));
}

void KavroRoomScene::EndTarot() {
  engine::Forget(core::GameManager::BackScene(std::shared_ptr<core::SceneData>(), core::GameManager::LoadingType::Fast));
}

void KavroRoomScene::OnClickAllScreen() {
  auto* window = WindowManager.Get();
  auto* controller = window ? window->messageController() : nullptr;
  // With no window or controller there is no text to complete, so the tap moves the timeline on
  // instead of leaving the room stuck.
  if (!controller || controller->IsFinish()) {
    if (auto* director = PlayableDirector()) director->Resume();
    return;
  }
  // Completes the text and leaves the timeline paused; the next tap resumes it.
  controller->SetIsFinish(true);
}

void KavroRoomScene::SetMessage(const std::string& message) {
  if (auto* window = WindowManager.Get())
    window->SetMessage(admiral_lounge::HostOf("Kavro").japanName, message, false, false, true, std::nullopt, 0);
}

void KavroRoomScene::ChangeAdmiralFace(const std::string& assetName) {
  // An empty name keeps the picture that is showing.
  if (assetName.empty()) return;
  if (auto* image = AdmiralImage.Get()) {
    image->AssetName = assetName;
    image->SetDirty(true);
  }
}

void KavroRoomScene::PlayTarotStartVoice(int index) {
  admiral_lounge::PlayHostVoice("TarotVoice/Other/TarotStart0" + std::to_string(index) + ".wav");
}

void KavroRoomScene::PlayTarotEndVoice(int index) {
  admiral_lounge::PlayHostVoice("TarotVoice/Other/TarotEnd0" + std::to_string(index) + ".wav");
}

}  // namespace kavro::scenes::home::admiral_lounge::tarot
