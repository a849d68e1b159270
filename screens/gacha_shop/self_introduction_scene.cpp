/*
 * Runs the introductions as an exchange between the scene and its timeline. LoadView takes the
 * draw from the scene data, Start gives the timeline the number of new admirals, and the timeline
 * then calls back by name to introduce one, step to the next and leave. Introduce pauses the
 * director and sets canTapMessage; a tap clears the flag and resumes the director. The position
 * "i" lives in the timeline's variables, not in a field, so CurrentGachaItem reads it from there.
 * The end of the timeline and the skip both leave through Leave.
 */
#include "screens/gacha_shop/self_introduction_scene.h"

#include <algorithm>
#include <string>

#include "binding/data_binding.h"
#include "data/user/gacha_item.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/registry.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/types.msg.h"
#include "scenes/story/presentation/message_controller.h"
#include "ui/timeline/director_extensions.h"

namespace kavro::scenes::gacha::selfintroduction {

namespace {

using core::binding::DataBinding;
using Extensions = programmable_timeline::core::extensions::PlayableDirectorExtensions;
namespace user = api::types::user;

ScreenValues IntroductionValues() {
  ScreenValues v;
  v.music = "";  // not in the tutorial: chosen in the load
  v.effectScreen = true;  // no header here
  return v;
}

// A variable that holds no int reads as 0, which makes CurrentGachaItem fall back to the first
// admiral.
int32_t IntOf(const programmable_timeline::core::program::VariableValue& v) {
  if (const auto* i = std::get_if<int32_t>(&v)) return *i;
  return 0;
}

}  // namespace

SelfIntroductionScene::SelfIntroductionScene() : ScreenSkeleton(IntroductionValues()) {}

void SelfIntroductionScene::RegisterReflection() {
  static const bool once = [] {
    // The timeline clips and binding templates use these names as plain strings, so a rename has
    // to be made on both sides.
    engine::reflect::Register<SelfIntroductionScene>(kTypeName)
        .Base<core::SceneBehaviour>()
        .Field("Tutorial", &SelfIntroductionScene::Tutorial)
        .Field("GachaId", &SelfIntroductionScene::GachaId)
        .Property("CurrentGachaItem", [](SelfIntroductionScene& s) { return s.CurrentGachaItem(); })
        .Method("SetSelfIntroduction", &SelfIntroductionScene::SetSelfIntroduction)
        .Method("ChangeNextAdmiral", &SelfIntroductionScene::ChangeNextAdmiral)
        .Method("ChangeScene", &SelfIntroductionScene::ChangeScene)
        .Method("OnTapSkip", &SelfIntroductionScene::OnTapSkip)
        .Method("CloseDialog", &SelfIntroductionScene::CloseDialog);
    return true;
  }();
  (void)once;
}

engine::timeline::Director* SelfIntroductionScene::PlayableDirector() {
  // Looked up on first use, not at construction, because the layout adds the director after this
  // component.
  if (!_playableDirector) _playableDirector = GetComponent<engine::timeline::Director>();
  return _playableDirector.Get();
}

SelfIntroductionScene::Item SelfIntroductionScene::CurrentGachaItem() {
  // Must come before the clamp: an empty list would make the upper bound -1, below the lower bound
  // 0, which std::clamp does not allow.
  if (UnknownGachaItems.empty()) return nullptr;
  const int32_t last = static_cast<int32_t>(UnknownGachaItems.size()) - 1;
  // After the last turn "i" equals the count. With two admirals, 2 is held at index 1, so the
  // bound name and picture still have an item during the closing fade.
  const int32_t i = std::clamp(IntOf(Extensions::Get(PlayableDirector(), "i")), 0, last);
  return UnknownGachaItems[static_cast<size_t>(i)];
}

engine::Task<bool> SelfIntroductionScene::LoadView(core::SceneState& state) {
  if (state.Data) {
    GachaId = state.Data->GetInt("GachaId", 0);
    CostItem = state.Data->Get<std::shared_ptr<user::Inventory>>("CostItem", nullptr);
    GachaItems = state.Data->Get<std::vector<Item>>("GachaItems", {});
    UnknownGachaItems = state.Data->Get<std::vector<Item>>("UnknownAdmirals", {});
    _isSpecialGacha = state.Data->GetBool("IsSpecialGacha", false);
    // Unlike the other fields, this one keeps its present value when the key is absent.
    if (state.Data->Exist("Tutorial")) Tutorial = state.Data->GetBool("Tutorial", false);
  }
  if (!Tutorial) {
    auto clip = co_await LoadBgmAudioClip("M03", true);
    core::SoundManager::PlayBGM(clip, 0, true, 0, -1, 1, 1);
  }
  DataBinding::Notify("User");
  co_return true;
}

// Matches the first values of the timeline's fades. The picture's own fade starts only at 0.65, so
// without this it could show before its turn.
void SelfIntroductionScene::OnEnable() {
  if (auto* fade = FadeImage.Get()) fade->alpha = 1;
  if (auto* admiral = AdmiralImage.Get()) admiral->alpha = 0;
}

void SelfIntroductionScene::Start() {
  engine::timeline::Director* director = PlayableDirector();
  if (!director) return;
  director->Play();
  // Set in the same call as Play, ahead of the loop's first test; a count of 0 skips the loop and
  // goes straight to the closing fade.
  Extensions::Set(director, "count", static_cast<int32_t>(UnknownGachaItems.size()));
}

// --- one introduction

void SelfIntroductionScene::SetSelfIntroduction() { engine::Forget(Introduce()); }

engine::Task<void> SelfIntroductionScene::Introduce() {
  Item item = CurrentGachaItem();
  auto admiral = item ? user::AdmiralOf(*item) : nullptr;
  if (!admiral) {
    // A result without a master row has nothing to say; the timeline goes on.
    core::Debug::LogWarning("SelfIntroduction: no master admiral");
    // Returns before the pause and with canTapMessage unset, so this admiral is passed over
    // without waiting for a tap.
    co_return;
  }
  const std::string name = admiral->Name();
  const std::string englishName = admiral->EnglishName();
  auto voices = admiral->GetAdmiralNormalVoices(api::types::AdmiralVoiceType::Gacha);
  auto voice = voices.empty() ? nullptr : voices.front();
  const std::string message = voice ? voice->Text() : "私は" + name + "です。";
  if (auto* window = WindowManager.Get()) {
    window->OnMessageNext();
    window->SetMessage(name, message, false, false, true, englishName, 0);
    window->Show(nullptr, 0.5f, false, true);
  }
  // The pause and the tap flag come before the voice is loaded, so a slow or failed load does not
  // keep the player from moving on.
  if (auto* director = PlayableDirector()) director->Pause();
  canTapMessage = true;
  // Stops the previous admiral's line even when this one has no voice, hence ahead of the check
  // below.
  core::SoundManager::StopVoice(0);
  if (!voice) co_return;
  auto clip = co_await core::Services().LoadAudioClip(admiral->VoiceAddress() + "Gacha/" + voice->FileName() + ".wav");
  if (clip) core::SoundManager::PlayVoice(clip, 0);
}

void SelfIntroductionScene::OnPointerClick(engine::ui::PointerEventData& eventData) {
  (void)eventData;
  auto* window = WindowManager.Get();
  auto* text = window ? window->messageController() : nullptr;
  // While the text is still typing a tap only completes it; canTapMessage stays set, so the next
  // tap moves on.
  if (text && !text->IsFinish()) {
    text->SetFinish();
    return;
  }
  if (!canTapMessage) return;
  // Cleared before the window hides, so further taps during the 0.2 hide cannot resume the
  // director a second time.
  canTapMessage = false;
  // The window may run this after the screen is gone; WhileAlive then drops the call.
  auto resume = engine::WhileAlive(this, [](SelfIntroductionScene* s) {
    if (auto* director = s->PlayableDirector()) director->Resume();
  });
  if (window) {
    window->Hide(resume, false, 0.2f);
  } else {
    // Without a window nothing else would call resume, and the timeline would stay paused.
    resume();
  }
}

void SelfIntroductionScene::ChangeNextAdmiral() {
  // Goes one past the last index on the final turn, which is what ends the loop: with two
  // admirals, 1 becomes 2 and 2 < 2 fails.
  Extensions::Set(PlayableDirector(), "i", IntOf(Extensions::Get(PlayableDirector(), "i")) + 1);
  DataBinding::Notify("Scene");
}

// --- leaving

void SelfIntroductionScene::OnTapSkip() {
  // Stopped first, so the timeline does not carry on behind the scene change.
  if (auto* director = PlayableDirector()) director->Stop();
  ChangeScene();
}

void SelfIntroductionScene::ChangeScene() { engine::Forget(Leave()); }

engine::Task<void> SelfIntroductionScene::Leave() {
  // The skip and the timeline's last clip can both ask to leave; the flag is not cleared again, so
  // only the first request changes the scene.
  if (_leaving) co_return;
  _leaving = true;
  if (Tutorial) {
    co_await core::GameManager::ChangeScene("ShipBuilding", std::make_shared<core::SceneData>(),
                                            core::GameManager::LoadingType::Normal);
    co_return;
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("GachaId", GachaId);
  data->Set("CostItem", CostItem);
  // Passes on the whole draw; the list of new admirals is left out, as its introductions are over.
  data->Set("GachaItems", GachaItems);
  data->Set("Tutorial", false);
  data->Set("IsSpecialGacha", _isSpecialGacha);
  co_await core::GameManager::ChangeScene("GachaResult", data, core::GameManager::LoadingType::Fast);
}

void SelfIntroductionScene::CloseDialog() { engine::Forget(CloseDialogAsync()); }

engine::Task<void> SelfIntroductionScene::CloseDialogAsync() {
  // The screen opens no box of its own; a box handed to it closes through its own button.
  _messageBox.reset();
  co_await engine::Delay(100);
}

engine::Task<void> SelfIntroductionScene::ReleaseAsync() {
  _playableDirector.Reset();
  co_await ScreenSkeleton::ReleaseAsync();
}

}  // namespace kavro::scenes::gacha::selfintroduction
