/*
 * Shows the rewards of a first clear one after another and then leads to the home screen.
 * LoadAsync takes the stage from the scene data and derives the look, the first reward and the
 * number of listed rewards. Start plays the timeline, which calls back into the sounds,
 * StartRewardEffect and Pause. After that, each tap either moves Index to the next reward and
 * replays the effect, or fades out and changes the scene. Index, RewardType and _firstRewardCount
 * steer all of this, and the bound reward has to be registered again after Index changes.
 */
#include "shell/first_reward_effect/first_reward_effect_scene.h"

#include <any>

#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "engine/reflect/registry.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "engine/timeline/director.h"
#include "engine/timeline/persistent_event.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::first_reward_effect {
namespace {

using core::binding::DataBinding;
namespace master = api::types::master;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};
// The item id given to the reward that CurrentFirstReward makes up for Index -1.
constexpr int32_t kPremiumCurrencyItem = 8;
// Equals the 1.0 length of the animator's "FadeOut" state; change both together, or the scene
// changes before the fade ends or some time after it.
constexpr int kFadeOutMilliseconds = 1000;
// The system sound channel every sound of the screen plays on.
constexpr int kSeChannel = 0;

std::shared_ptr<master::Stage> StageOf(const FirstRewardEffectScene::BattleStatusPtr& status) {
  return status ? status->Stage() : nullptr;
}

// The bag's "BattleStatus"; a value of another type counts as none.
FirstRewardEffectScene::BattleStatusPtr BattleStatusOf(const core::SceneData* data) {
  // An absent key is an ordinary case and passes without a warning; only a value of the wrong type
  // is logged.
  if (!data || !data->Exist("BattleStatus")) return nullptr;
  try {
    // The stored value must be exactly this shared pointer type, as an any cast does no
    // conversion.
    return data->Get<FirstRewardEffectScene::BattleStatusPtr>("BattleStatus");
  } catch (const std::bad_any_cast&) {
    ::core::Debug::LogWarning("FirstRewardEffect: the scene data's BattleStatus is not a battle status");
    // The load goes on without a stage instead of failing, and LoadAsync then falls back to its
    // default look.
    return nullptr;
  }
}

}  // namespace

void FirstRewardEffectScene::RegisterReflection() {
  namespace r = engine::reflect;
  engine::timeline::RegisterSceneTypes();
  // Both the layout's Build and LoadAsync come through here, so the type is registered by
  // whichever is first.
  if (r::FindType("FirstRewardEffectScene")) return;
  using S = FirstRewardEffectScene;
  // These strings are what the timeline clips and the binders look up, so they must keep matching
  // the names used in the layout.
  r::Register<S>("FirstRewardEffectScene")
      .Base<engine::Component>()
      .Field("Index", &S::Index)
      .Field("RewardType", &S::RewardType)
      .Property("IsChapterOrSection", [](S& s) { return s.IsChapterOrSection(); })
      .Property("IsChapter", [](S& s) { return s.IsChapter(); })
      .Property("IsSection", [](S& s) { return s.IsSection(); })
      .Property("IsSubSection", [](S& s) { return s.IsSubSection(); })
      .Property("RewardTypeColor", [](S& s) { return s.RewardTypeColor(); })
      .Property("RewardTypeLightColor", [](S& s) { return s.RewardTypeLightColor(); })
      .Property("RewardBandTextColor", [](S& s) { return s.RewardBandTextColor(); })
      .Property("RewardBandTextDropShadowColor", [](S& s) { return s.RewardBandTextDropShadowColor(); })
      .Property("CurrentFirstReward", [](S& s) { return s.CurrentFirstReward(); })
      .Method("StartRewardEffect", &S::StartRewardEffect)
      .Method("Pause", &S::Pause)
      .Method("PlayGetRewardsShowSe", &S::PlayGetRewardsShowSe)
      .Method("PlayItemShowSe", &S::PlayItemShowSe)
      .Method("OnTapScreenButton", &S::OnTapScreenButton);
}

// Looked up at first use and then kept; while nothing is found, each call tries again.
engine::media::Animator* FirstRewardEffectScene::Animator() {
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  return _animator.Get();
}

engine::timeline::Director* FirstRewardEffectScene::PlayableDirector() {
  if (!_playableDirector) _playableDirector = GetComponent<engine::timeline::Director>();
  return _playableDirector.Get();
}

// ---- the look --------------------------------------------------------------------------------

engine::Color FirstRewardEffectScene::RewardTypeColor() const {
  switch (RewardType) {
    case kSubSection: return SubSectionRewardColor;
    case kSection: return SectionRewardColor;
    case kChapter: return ChapterRewardColor;
    default: return kWhite;
  }
}

engine::Color FirstRewardEffectScene::RewardTypeLightColor() const {
  switch (RewardType) {
    case kSubSection: return SubSectionRewardLightColor;
    case kSection: return SectionRewardLightColor;
    case kChapter: return ChapterRewardLightColor;
    default: return kWhite;
  }
}

// Only the section band, the darkest of the three colours, gets white text; the others get black.
engine::Color FirstRewardEffectScene::RewardBandTextColor() const { return IsSection() ? kWhite : kBlack; }

engine::Color FirstRewardEffectScene::RewardBandTextDropShadowColor() const {
  // An alpha of 0 hides the shadow, so the caption can keep its shadow component for each type.
  if (!IsSection()) return {0, 0, 0, 0};
  return {SectionRewardColor.r, SectionRewardColor.g, SectionRewardColor.b, 0.07f};
}

FirstRewardEffectScene::RewardPtr FirstRewardEffectScene::CurrentFirstReward() const {
  auto stage = StageOf(_battleStatus);
  // Index -1 stands for the currency reward, which is not in the stage's list and is put together
  // here from the stage's amount.
  if (Index == -1) {
    auto reward = std::make_shared<api::types::Reward>();
    reward->SetType(api::types::RewardType::Item);
    reward->SetId(kPremiumCurrencyItem);
    reward->SetCount(stage ? stage->FirstRewardRavEzede() : 0);
    return reward;
  }
  if (stage && Index >= 0 && Index < static_cast<int32_t>(stage->FirstReward().size()) &&
      stage->FirstReward()[Index]) {
    return stage->FirstReward()[Index];
  }
  // Without a stage, with an index outside the list or with a null entry, an empty reward is
  // returned. The result is never null, so the bindings always have an object to read.
  return std::make_shared<api::types::Reward>();
}

// ---- lifecycle -------------------------------------------------------------------------------

engine::Task<void> FirstRewardEffectScene::LoadAsync(core::SceneState& state) {
  RegisterReflection();
  co_await SceneBehaviour::LoadAsync(state);
  const core::SceneData* data = state.Data.get();
  // Not used on this screen, just handed on to the home screen after the last tap.
  _nextStageId = data ? data->GetInt("StageID", 0) : 0;
  _battleStatus = BattleStatusOf(data);
  auto stage = StageOf(_battleStatus);
  // A stage with a currency amount of 50 starts at -1 and shows that first; an amount of 0 starts
  // at the list's entry 0.
  Index = stage && stage->FirstRewardRavEzede() > 0 ? -1 : 0;
  DataBinding::Set("Scene", engine::reflect::Ref(*this), false);
  // Has to follow the choice of Index, because it binds the reward that Index points to at this
  // moment.
  RegisterCurrentFirstReward();
  // Only the last stage of a section or sub-section shows its first-clear list; no stage gives
  // the chapter look with the currency reward alone.
  const auto direction = stage ? stage->FirstRewardDirection() : master::FirstRewardDirection::Unknown;
  const int32_t listed = stage ? static_cast<int32_t>(stage->FirstReward().size()) : 0;
  // The looks are one step above the direction's name: the last section gets the chapter look, the
  // last sub-section the section look. A count of 0 makes the first tap leave the screen.
  switch (direction) {
    case master::FirstRewardDirection::LastSection:
      RewardType = kChapter;
      _firstRewardCount = listed;
      break;
    case master::FirstRewardDirection::LastSubSection:
      RewardType = kSection;
      _firstRewardCount = listed;
      break;
    case master::FirstRewardDirection::Normal:
      RewardType = kSubSection;
      _firstRewardCount = 0;
      break;
    default:
      RewardType = kChapter;
      _firstRewardCount = 0;
      break;
  }
}

// Binds the reward as it is now, so a later change of Index shows only after another call.
void FirstRewardEffectScene::RegisterCurrentFirstReward() const {
  DataBinding::Set("CurrentFirstReward", CurrentFirstReward(), false);
}

void FirstRewardEffectScene::Start() {
  if (engine::timeline::Director* director = PlayableDirector()) director->Play();
}

void FirstRewardEffectScene::OnDestroy() {
  _animator.Reset();
  _playableDirector.Reset();
}

// ---- the effect ------------------------------------------------------------------------------

void FirstRewardEffectScene::StartRewardEffect() {
  // Entering the "Start" state also runs the layout's item sound behaviour, which is how rewards
  // after the first get their sound.
  if (engine::media::Animator* a = Animator()) a->SetTrigger("Start");
  for (const auto* particles : {&Explode, &ChapterIdle, &ExplodeLight, &SectionIdle}) {
    // Restarted for each reward, so a burst still running from the previous one begins anew.
    if (engine::ui::ParticleSystem* p = particles->Get()) p->Restart(true);
  }
  if (engine::ui::Image* band = RewardBandImage.Get()) {
    switch (RewardType) {
      case kSubSection: band->sprite = SubSectionRewardBandImage; break;
      case kSection: band->sprite = SectionRewardBandImage; break;
      case kChapter: band->sprite = ChapterRewardBandImage; break;
      default: band->sprite = nullptr; break;
    }
  }
}

void FirstRewardEffectScene::Pause() {
  if (engine::timeline::Director* director = PlayableDirector()) director->Pause();
}

void FirstRewardEffectScene::PlaySe(const char* subSection, const char* section, const char* chapter) {
  // A reward type outside the three gives no address and so no sound. The sound is not awaited, so
  // the caller goes on at once.
  const char* address = RewardType == kSubSection ? subSection
                        : RewardType == kSection  ? section
                        : RewardType == kChapter  ? chapter
                                                  : nullptr;
  if (address) engine::Forget(core::SoundManager::PlaySystemSE(address, kSeChannel));
}

// The files come in pairs by reward type: a section opens with SE015 here and its item sound is
// SE016.
void FirstRewardEffectScene::PlayGetRewardsShowSe() {
  PlaySe("SE/main_SE013.wav", "SE/main_SE015.wav", "SE/main_SE017.wav");
}

void FirstRewardEffectScene::PlayItemShowSe() {
  PlaySe("SE/main_SE014.wav", "SE/main_SE016.wav", "SE/main_SE018.wav");
}

// ---- taps ------------------------------------------------------------------------------------

void FirstRewardEffectScene::OnTapScreenButton() { engine::Forget(TapAsync()); }

engine::Task<void> FirstRewardEffectScene::TapAsync() {
  // With a currency reward and two listed ones, Index starts at -1 and the count is 2: the first
  // tap shows entry 0, the second entry 1, and the third finds 1 + 1 >= 2 and leaves.
  if (Index + 1 >= _firstRewardCount) {
    // Taps during the fade-out ask for the same change again; the navigator refuses the repeat.
    if (engine::media::Animator* a = Animator()) a->SetTrigger("FadeOut");
    // Copied before the wait, so the code after it reads no member and does not depend on the
    // screen still being there. Keep it so when adding steps below.
    const int32_t nextStageId = _nextStageId;
    co_await engine::Delay(kFadeOutMilliseconds);
    auto data = std::make_shared<core::SceneData>();
    data->Set("StageID", nextStageId);
    data->Set("Result", std::string("Winner"));
    co_await core::GameManager::ChangeScene("Home", data, core::GameManager::LoadingType::Fast, false);
    co_return;
  }
  // The index moves first, then the binding, then the effect, so the band already carries the new
  // reward when its animation starts.
  ++Index;
  RegisterCurrentFirstReward();
  StartRewardEffect();
}

void CircleRotator::Update() {
  if (!_rectTransform) _rectTransform = GetNode()->GetRectTransform();
  if (engine::RectTransform* rect = _rectTransform.Get()) {
    // Scaling by the frame time keeps the turn independent of the frame rate: a speed of 12 adds
    // up to 6 over half a second, and a negative speed turns the other way.
    rect->GetNode()->Rotate({0, 0, Speed * engine::Time::deltaTime()});
  }
}

}  // namespace kavro::scenes::first_reward_effect
