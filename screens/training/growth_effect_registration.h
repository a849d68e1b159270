// The members of a growth effect screen the layout binds and its timeline calls by name,
// registered on the screen's own type.
#pragma once

#include "engine/reflect/registry.h"
#include "screens/training/growth_effect_core.h"

namespace kavro::scenes::training {

template <class S>
void RegisterGrowthEffectMembers(engine::reflect::TypeBuilder<S>& type) {
  // No text (a mode without one) is a null value, which a text shows as nothing.
  auto text = [](const std::optional<std::string>& t) {
    return t ? engine::reflect::Value(std::string_view(*t)) : engine::reflect::Value();
  };
  type.Property("GetResultTypeName", [text](S& s) { return text(s.GetResultTypeName()); })
      .Property("GetResultTypeEnglishName", [text](S& s) { return text(s.GetResultTypeEnglishName()); })
      .Property("GetResultColor", [](S& s) { return s.GetResultColor(); })
      .Method("StartBuildUpEffect", [](S& s) { s.StartBuildUpEffect(); })
      .Method("PlayCircleGageSe", [](S& s) { s.PlayCircleGageSe(); })
      .Method("PlayCircleGageCompleteSe", [](S& s) { s.PlayCircleGageCompleteSe(); })
      .Method("PlayLevelUpSe", [](S& s) { s.PlayLevelUpSe(); })
      .Method("PlaySe", [](S& s, std::string se) { s.PlaySe(std::move(se)); })
      .Method("EndBuildUpEffect", [](S& s) { s.EndBuildUpEffect(); });
}

}  // namespace kavro::scenes::training
