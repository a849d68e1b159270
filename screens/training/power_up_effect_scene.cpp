/*
 * Feeds the growth effect core with the two records of a powered-up admiral. LoadView takes the
 * old record from the scene data, looks up the held one by the same id, and passes both experience
 * values to LoadEffect. CurrentAdmiral then switches between the records at the reveal.
 */
#include "screens/training/power_up_effect_scene.h"

#include "engine/reflect/registry.h"
#include "framework/scene_state.h"
#include "screens/training/growth_effect_registration.h"

namespace kavro::scenes::trainingroom::powerupeffect {

PowerUpEffectScene::PowerUpEffectScene() : GrowthEffectCore({"PowerUp", true, false, true}) {}

void PowerUpEffectScene::RegisterReflection() {
  static const bool once = [] {
    auto type = engine::reflect::Register<PowerUpEffectScene>(kTypeName);
    type.Base<core::SceneBehaviour>()
        .Field("PrevAdmiral", &PowerUpEffectScene::PrevAdmiral)
        .Field("NewAdmiral", &PowerUpEffectScene::NewAdmiral)
        .Property("CurrentAdmiral", [](PowerUpEffectScene& s) { return s.CurrentAdmiral(); })
        .Method("AdmiralPowerUp", &PowerUpEffectScene::AdmiralPowerUp);
    training::RegisterGrowthEffectMembers(type);
    return true;
  }();
  (void)once;
}

engine::Task<bool> PowerUpEffectScene::LoadView(core::SceneState& state) {
  auto data = state.Data;
  PrevAdmiral = data ? data->Get<training::UserAdmiralPtr>("PrevAdmiral", nullptr) : nullptr;
  // Null when the admiral is no longer held; CurrentAdmiral then keeps to the old record.
  NewAdmiral = PrevAdmiral ? training::FindAdmiral(PrevAdmiral->Id()) : nullptr;
  std::optional<Experience> experience;
  if (PrevAdmiral) {
    // Without a new record nothing changed.
    const auto& after = NewAdmiral ? NewAdmiral : PrevAdmiral;
    // The level's bounds come from the old record, so 150 to 250 within 100 to 200 counts as a
    // level-up.
    experience = Experience{PrevAdmiral->CurrentExperimentPoint(), PrevAdmiral->NextExperimentPoint(),
                            PrevAdmiral->ExperimentPoint(), after->ExperimentPoint()};
  }
  LoadEffect(data.get(), experience);
  co_return true;
}

}  // namespace kavro::scenes::trainingroom::powerupeffect
