#include "screens/training/power_up_effect_scene.h"

#include <algorithm>

#include "binding/data_binding.h"
#include "engine/core/rect_transform.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "framework/sound_manager.h"
#include "ui/timeline/director_extensions.h"

namespace kavro::scenes::trainingroom::powerupeffect {

namespace {

using Extensions = programmable_timeline::core::extensions::PlayableDirectorExtensions;

ScreenValues EffectValues() {
  ScreenValues v;
  v.effectScreen = true;
  return v;
}

void Play(const std::string& name) { engine::Forget(core::SoundManager::PlaySystemSE("SE/" + name + ".wav", -1, 1)); }

const engine::Color kNeutral{0.48f, 0.93f, 0.99f, 1};

}  // namespace

PowerUpEffectScene::PowerUpEffectScene() : ScreenSkeleton(EffectValues()) {}

void PowerUpEffectScene::RegisterReflection() {
  static const bool once = [] {
    engine::reflect::Register<PowerUpEffectScene>("Kavro.Scenes.TrainingRoom.PowerUpEffect.PowerUpEffectScene")
        .Base<core::SceneBehaviour>()
        .Field("PrevAdmiral", &PowerUpEffectScene::PrevAdmiral)
        .Field("NewAdmiral", &PowerUpEffectScene::NewAdmiral)
        .Property("CurrentAdmiral", [](PowerUpEffectScene& s) { return s.CurrentAdmiral(); })
        .Property("GetResultTypeName", [](PowerUpEffectScene& s) { return s.GetResultTypeName(); })
        .Property("GetResultTypeEnglishName", [](PowerUpEffectScene& s) { return s.GetResultTypeEnglishName(); })
        .Property("GetResultColor", [](PowerUpEffectScene& s) { return s.GetResultColor(); })
        .Method("StartBuildUpEffect", &PowerUpEffectScene::StartBuildUpEffect)
        .Method("PlayCircleGageSe", &PowerUpEffectScene::PlayCircleGageSe)
        .Method("PlayCircleGageCompleteSe", &PowerUpEffectScene::PlayCircleGageCompleteSe)
        .Method("PlayLevelUpSe", &PowerUpEffectScene::PlayLevelUpSe)
        .Method("PlaySe", &PowerUpEffectScene::PlaySe)
        .Method("AdmiralPowerUp", &PowerUpEffectScene::AdmiralPowerUp)
        .Method("EndBuildUpEffect", &PowerUpEffectScene::EndBuildUpEffect);
    return true;
  }();
  (void)once;
}

engine::Task<bool> PowerUpEffectScene::LoadView(core::SceneState& state) {
  auto data = state.Data;
  _mode = data ? data->GetString("Mode", "") : "";
  PrevAdmiral = data ? data->Get<training::UserAdmiralPtr>("PrevAdmiral", nullptr) : nullptr;
  NewAdmiral = PrevAdmiral ? training::FindAdmiral(PrevAdmiral->Id()) : nullptr;
  if (auto* gauge = ProgressBarAnimationChanger.Get(); gauge && PrevAdmiral) {
    gauge->MinValue = PrevAdmiral->CurrentExperimentPoint();
    gauge->MaxValue = PrevAdmiral->NextExperimentPoint();
    gauge->CurrentValue = PrevAdmiral->ExperimentPoint();
    // Without a new record nothing changed.
    const int32_t after = NewAdmiral ? NewAdmiral->ExperimentPoint() : PrevAdmiral->ExperimentPoint();
    gauge->NextValue = std::min(after, gauge->MaxValue);
    _isLevelUp = after > gauge->MaxValue;
  }
  if (auto* spec = Spec.Get()) spec->SetActive(_mode == "PowerUp");
  _powerUpResult = _mode == "PowerUp" || _mode == "Evolution"
                       ? (data ? data->Get<Grade>("Result", Grade::Unknown) : Grade::Unknown)
                       : Grade::Normal;
  core::binding::DataBinding::Notify("User");
  _endPowerUp = false;
  co_return true;
}

void PowerUpEffectScene::Start() {
  const auto grade = _powerUpResult;
  if (auto* own = PlayableDirector()) Extensions::SetMute(own, "UltraSuccessBG", grade != Grade::Excelent);
  if (auto* frame = BuildUpFrame.Get()) {
    Extensions::SetMute(frame, "SuccessTimeDilationTrack", grade != Grade::Normal);
    Extensions::SetMute(frame, "BGSuccessParticleTrack", grade == Grade::Normal);
    Extensions::SetMute(frame, "SuccessProgressTrack", grade != Grade::Normal);
    Extensions::SetMute(frame, "SuperSuccessProgressTrack", grade != Grade::Great);
    Extensions::SetMute(frame, "UltraSuccessProgressTrack", grade != Grade::Excelent);
  }
  StartBuildUpEffect();
  if (auto* frame = BuildUpFrame.Get()) Extensions::Set(frame, "ResultType", static_cast<int32_t>(grade));
  if (auto* bg = SpecSelectBg.Get()) {
    float y = 0;
    switch (grade) {
      case Grade::Normal: y = -100; break;
      case Grade::Great: y = -60; break;
      case Grade::Excelent: y = -20; break;
      default: return;
    }
    auto p = bg->LocalPosition();
    p.y = y;
    bg->SetLocalPosition(p);
  }
}

void PowerUpEffectScene::Update() { core::binding::DataBinding::Notify("Scene"); }

engine::timeline::Director* PowerUpEffectScene::PlayableDirector() {
  if (!_playableDirector) _playableDirector = GetComponent<engine::timeline::Director>();
  return _playableDirector.Get();
}

engine::Task<void> PowerUpEffectScene::ReleaseAsync() {
  _playableDirector.Reset();
  co_await ScreenSkeleton::ReleaseAsync();
}

std::optional<std::string> PowerUpEffectScene::GetResultTypeName() const {
  if (_mode == "PowerUp") {
    switch (_powerUpResult) {
      case Grade::Normal: return "強化成功";
      case Grade::Great: return "強化大成功";
      case Grade::Excelent: return "強化極大成功";
      default: return "強化謎成功";
    }
  }
  if (_mode == "Evolution") return "進化完了";
  if (_mode == "Skill") return "スキル強化完了";
  if (_mode == "Awaken") return "覚醒完了";
  if (_mode == "BadgePowerUp") return "バッジ強化完了";
  return std::nullopt;
}

std::optional<std::string> PowerUpEffectScene::GetResultTypeEnglishName() const {
  if (_mode == "PowerUp") {
    switch (_powerUpResult) {
      case Grade::Normal: return "SUCCESS";
      case Grade::Great: return "SUPER SUCCESS";
      case Grade::Excelent: return "ULTRA SUCCESS";
      default: return "UNKNOWN SUCECESS";
    }
  }
  if (_mode == "Evolution") return "EVOLUTION COMPLETED";
  if (_mode == "Skill") return "POWER UP COMPLETED";
  if (_mode == "Awaken") return "AWAKE COMPLETED";
  if (_mode == "BadgePowerUp") return "BADGE POWER UP COMPLETED";
  return std::nullopt;
}

engine::Color PowerUpEffectScene::GetResultColor() const {
  if (!_endPowerUp) return kNeutral;
  switch (_powerUpResult) {
    case Grade::Excelent: return {0.99216f, 1, 0.21176f, 1};
    case Grade::Great: return {1, 1, 1, 1};
    default: return kNeutral;
  }
}

void PowerUpEffectScene::StartBuildUpEffect() {
  if (auto* own = PlayableDirector()) own->Play();
}

void PowerUpEffectScene::PlayCircleGageSe() {
  Play(_powerUpResult == Grade::Excelent ? "main_SE017" : _powerUpResult == Grade::Great ? "main_SE015" : "main_SE013");
}

void PowerUpEffectScene::PlayCircleGageCompleteSe() {
  Play(_powerUpResult == Grade::Excelent ? "main_SE018" : _powerUpResult == Grade::Great ? "main_SE016" : "main_SE014");
}

void PowerUpEffectScene::PlayLevelUpSe() {
  if (_isLevelUp) Play("main_SE020");
}

void PowerUpEffectScene::PlaySe(std::string seType) { Play(seType); }

void PowerUpEffectScene::AdmiralPowerUp() { _endPowerUp = true; }

void PowerUpEffectScene::EndBuildUpEffect() {
  engine::Forget(core::GameManager::BackScene(std::shared_ptr<core::SceneData>(), core::GameManager::LoadingType::Fast));
}

}  // namespace kavro::scenes::trainingroom::powerupeffect
