/*
 * Loads and registers the battleark growth effect. LoadView takes the old record from the scene
 * data, looks up the held one by its id, and passes the experience before and after to LoadEffect;
 * CurrentBattleark switches from old to new at the reveal.
 */
#include "screens/shipyard/build_up_effect_scene.h"

#include "engine/reflect/registry.h"
#include "framework/scene_state.h"
#include "screens/training/growth_effect_registration.h"

namespace kavro::scenes::shipyard::buildupeffect {

BuildUpEffectScene::BuildUpEffectScene() : GrowthEffectCore({"BuildUp", false, true, false}) {}

// The static flag makes the registration run once, however often this is called.
void BuildUpEffectScene::RegisterReflection() {
  static const bool once = [] {
    auto type = engine::reflect::Register<BuildUpEffectScene>(kTypeName);
    type.Base<core::SceneBehaviour>()
        .Field("PrevBattleark", &BuildUpEffectScene::PrevBattleark)
        .Field("NewBattleark", &BuildUpEffectScene::NewBattleark)
        .Property("CurrentBattleark", [](BuildUpEffectScene& s) { return s.CurrentBattleark(); })
        .Method("BattlearkBuildUp", &BuildUpEffectScene::BattlearkBuildUp);
    training::RegisterGrowthEffectMembers(type);
    return true;
  }();
  (void)once;
}

engine::Task<bool> BuildUpEffectScene::LoadView(core::SceneState& state) {
  auto data = state.Data;
  PrevBattleark = data ? data->Get<training::UserBattlearkPtr>("PrevBattleark", nullptr) : nullptr;
  // Null when the id is no longer held; CurrentBattleark then stays on the old record after the
  // reveal too.
  NewBattleark = PrevBattleark ? training::FindBattleark(PrevBattleark->Id()) : nullptr;
  std::optional<Experience> experience;
  if (PrevBattleark) {
    // Without a held record the old one stands in, so experience starts and ends at the same
    // value.
    const auto& after = NewBattleark ? NewBattleark : PrevBattleark;
    experience = Experience{PrevBattleark->CurrentExperimentPoint(), PrevBattleark->NextExperimentPoint(),
                            PrevBattleark->ExperimentPoint(), after->ExperimentPoint()};
  }
  LoadEffect(data.get(), experience);
  co_return true;
}

}  // namespace kavro::scenes::shipyard::buildupeffect
