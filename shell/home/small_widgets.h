// Small holders of the home map: the weekly quest pop-up's page switcher, the guerrilla battle
// button's marker and one wave of a stage's battle situation list.
#pragma once

#include <vector>

#include "binding/repeat_item.h"
#include "binding/selector.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kavro::scenes::home::home::popup::graphic::weeklyquest {

class SwapActiveGameObject : public engine::CloneableComponent<SwapActiveGameObject> {
 public:
  std::vector<engine::Ref<engine::Node>> List;
  int Index = 0;

  // Page i is shown exactly when i is Index.
  void SetGameObjectActive();
  void ChangeImage();
  void ChangeImage(int index);

  void Awake() override { SetGameObjectActive(); }
  using RefFields = engine::RefFields<&SwapActiveGameObject::List>;
};

}  // namespace kavro::scenes::home::home::popup::graphic::weeklyquest

namespace kavro::scenes::home::controls::guerrillabattle {

// Marks the guerrilla battle button in the layout.
class GuerrillaBattleButton : public engine::CloneableComponent<GuerrillaBattleButton> {};

}  // namespace kavro::scenes::home::controls::guerrillabattle

namespace kavro::scenes::home::battlesituation {

// One wave of a stage's battle situation list; its selectors show the wave through binding.
class Wave : public engine::CloneableComponent<Wave, core::repeater::RepeatItem> {
 public:
  engine::Ref<core::selector::Selector> DefaultPositionSelector;
  engine::Ref<core::selector::Selector> WeatherSelector;
  engine::Ref<core::selector::Selector> LandformSelector;
  engine::Ref<core::selector::Selector> SeaLevelSelector;
  engine::Ref<core::selector::Selector> DayPartSelector;

  using RefFields = engine::RefFields<&Wave::DefaultPositionSelector,
                                      &Wave::WeatherSelector,
                                      &Wave::LandformSelector,
                                      &Wave::SeaLevelSelector,
                                      &Wave::DayPartSelector>;
};

}  // namespace kavro::scenes::home::battlesituation
