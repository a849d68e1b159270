/*
 * Carries the outcome of a growth action from the opener's data into tracks, sounds, texts and
 * colour. LoadEffect stores the mode, the grade and the gauge's numbers; Start needs that grade,
 * mutes the tracks of the other grades and plays the screen's own director. The timelines then
 * call back into the sound methods and EndBuildUpEffect, while the text and colour getters answer
 * from the same stored state. Update notifies the Scene binding on each call, so the reveal needs
 * no notice of its own.
 */
#include "screens/training/growth_effect_core.h"

#include <algorithm>

#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"
#include "ui/timeline/director_extensions.h"

namespace kavro::scenes::training {

namespace {

using Extensions = programmable_timeline::core::extensions::PlayableDirectorExtensions;

ScreenValues EffectValues() {
  ScreenValues v;
  v.effectScreen = true;
  return v;
}

// Not awaited, so the caller goes on while the sound plays. The name comes without folder and
// extension: main_SE020 becomes SE/main_SE020.wav.
void Play(const std::string& name) { engine::Forget(core::SoundManager::PlaySystemSE("SE/" + name + ".wav", -1, 1)); }

const engine::Color kNeutral{0.48f, 0.93f, 0.99f, 1};

}  // namespace

GrowthEffectCore::GrowthEffectCore(Rules rules) : ScreenSkeleton(EffectValues()), _rules(std::move(rules)) {}

void GrowthEffectCore::LoadEffect(const core::SceneData* data, std::optional<Experience> experience) {
  _mode = data ? data->GetString("Mode", "") : "";
  if (auto* gauge = ProgressBarAnimationChanger.Get(); gauge && experience) {
    gauge->MinValue = experience->min;
    gauge->MaxValue = experience->max;
    gauge->CurrentValue = experience->current;
    // With a maximum of 300 and 450 after the gain, the bar stops at 300 and the level-up flag is
    // set; at exactly 300 the bar fills but the flag is false.
    gauge->NextValue = std::min(experience->after, gauge->MaxValue);
    _isLevelUp = experience->after > gauge->MaxValue;
  }
  if (auto* spec = Spec.Get()) spec->SetActive(_mode == _rules.powerUpMode);
  // A grade that is read but absent becomes Unknown; a mode whose grade is not read counts as
  // Normal.
  const bool readsResult = _rules.resultInEveryMode || _mode == _rules.powerUpMode || _mode == "Evolution";
  _result = readsResult ? (data ? data->Get<Grade>("Result", Grade::Unknown) : Grade::Unknown) : Grade::Normal;
  core::binding::DataBinding::Notify("User");
  _revealed = false;
}

void GrowthEffectCore::Start() {
  const auto grade = _result;
  // True silences a track, so each condition is the reverse of when the track plays. Of the tracks
  // named here, Great leaves the particles and SuperSuccess on, and Unknown leaves the particles
  // alone.
  if (auto* own = PlayableDirector()) Extensions::SetMute(own, "UltraSuccessBG", grade != Grade::Excelent);
  if (auto* frame = BuildUpFrame.Get()) {
    Extensions::SetMute(frame, "SuccessTimeDilationTrack", grade != Grade::Normal);
    Extensions::SetMute(frame, "BGSuccessParticleTrack", grade == Grade::Normal);
    Extensions::SetMute(frame, "SuccessProgressTrack", grade != Grade::Normal);
    Extensions::SetMute(frame, "SuperSuccessProgressTrack", grade != Grade::Great);
    Extensions::SetMute(frame, "UltraSuccessProgressTrack", grade != Grade::Excelent);
  }
  // Played after the mutes, so the director starts with this grade's tracks already chosen.
  StartBuildUpEffect();
  if (auto* frame = BuildUpFrame.Get(); frame && _rules.setsResultType)
    Extensions::Set(frame, "ResultType", static_cast<int32_t>(grade));
  if (auto* bg = SpecSelectBg.Get()) {
    float y = 0;
    switch (grade) {
      case Grade::Normal: y = -100; break;
      case Grade::Great: y = -60; break;
      case Grade::Excelent: y = -20; break;
      // Unknown leaves the background at the height the layout gave it.
      default: return;
    }
    auto p = bg->LocalPosition();
    p.y = y;
    bg->SetLocalPosition(p);
  }
}

void GrowthEffectCore::Update() { core::binding::DataBinding::Notify("Scene"); }

engine::timeline::Director* GrowthEffectCore::PlayableDirector() {
  // Looked up on first use and kept until ReleaseAsync, which drops it before the base class
  // releases the screen.
  if (!_playableDirector) _playableDirector = GetComponent<engine::timeline::Director>();
  return _playableDirector.Get();
}

engine::Task<void> GrowthEffectCore::ReleaseAsync() {
  _playableDirector.Reset();
  co_await ScreenSkeleton::ReleaseAsync();
}

// The grade changes the text in the power-up mode only; a mode without a text gives an empty
// optional.
std::optional<std::string> GrowthEffectCore::GetResultTypeName() const {
  if (_mode == _rules.powerUpMode) {
    switch (_result) {
      case Grade::Normal: return "強化成功";
      case Grade::Great: return "強化大成功";
      case Grade::Excelent: return "強化極大成功";
      default: return "強化謎成功";
    }
  }
  if (_mode == "Evolution") return "進化完了";
  if (_mode == "Skill" && _rules.skillTexts) return "スキル強化完了";
  if (_mode == "Awaken") return "覚醒完了";
  if (_mode == "BadgePowerUp") return "バッジ強化完了";
  return std::nullopt;
}

std::optional<std::string> GrowthEffectCore::GetResultTypeEnglishName() const {
  if (_mode == _rules.powerUpMode) {
    switch (_result) {
      case Grade::Normal: return "SUCCESS";
      case Grade::Great: return "SUPER SUCCESS";
      case Grade::Excelent: return "ULTRA SUCCESS";
      default: return "UNKNOWN SUCECESS";
    }
  }
  if (_mode == "Evolution") return "EVOLUTION COMPLETED";
  if (_mode == "Skill" && _rules.skillTexts) return "POWER UP COMPLETED";
  if (_mode == "Awaken") return "AWAKE COMPLETED";
  if (_mode == "BadgePowerUp") return "BADGE POWER UP COMPLETED";
  return std::nullopt;
}

engine::Color GrowthEffectCore::GetResultColor() const {
  // Until Reveal the colour is the same for all grades, so it cannot give the result away early.
  // Normal keeps this colour afterwards too.
  if (!_revealed) return kNeutral;
  switch (_result) {
    case Grade::Excelent: return {0.99216f, 1, 0.21176f, 1};
    case Grade::Great: return {1, 1, 1, 1};
    default: return kNeutral;
  }
}

void GrowthEffectCore::StartBuildUpEffect() {
  if (auto* own = PlayableDirector()) own->Play();
}

void GrowthEffectCore::PlayCircleGageSe() {
  Play(_result == Grade::Excelent ? "main_SE017" : _result == Grade::Great ? "main_SE015" : "main_SE013");
}

void GrowthEffectCore::PlayCircleGageCompleteSe() {
  Play(_result == Grade::Excelent ? "main_SE018" : _result == Grade::Great ? "main_SE016" : "main_SE014");
}

void GrowthEffectCore::PlayLevelUpSe() {
  if (_isLevelUp) Play("main_SE020");
}

void GrowthEffectCore::PlaySe(std::string seType) { Play(seType); }

void GrowthEffectCore::EndBuildUpEffect() {
  engine::Forget(core::GameManager::BackScene(std::shared_ptr<core::SceneData>(), core::GameManager::LoadingType::Fast));
}

}  // namespace kavro::scenes::training
