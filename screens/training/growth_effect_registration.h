// The members of a growth effect screen the layout binds and its timeline calls by name,
// registered on the screen's own type.
#pragma once

#include "engine/reflect/registry.h"
#include "screens/training/growth_effect_core.h"

namespace kavro::scenes::training {

template <class S>
void RegisterGrowthEffectMembers(engine::reflect::TypeBuilder<S>& type) {
  type.Property("GetResultTypeName", [](S& s) { return s.GetResultTypeName(); })
      .Property("GetResultTypeEnglishName", [](S& s) { return s.GetResultTypeEnglishName(); })
      .Property("GetResultColor", [](S& s) { return s.GetResultColor(); })
      .Method("StartBuildUpEffect", [](S& s) { s.StartBuildUpEffect(); })
      .Method("PlayCircleGageSe", [](S& s) { s.PlayCircleGageSe(); })
      .Method("PlayCircleGageCompleteSe", [](S& s) { s.PlayCircleGageCompleteSe(); })
      .Method("PlayLevelUpSe", [](S& s) { s.PlayLevelUpSe(); })
      .Method("PlaySe", [](S& s, std::string se) { s.PlaySe(std::move(se)); })
      .Method("EndBuildUpEffect", [](S& s) { s.EndBuildUpEffect(); });
}

}  // namespace kavro::scenes::training
