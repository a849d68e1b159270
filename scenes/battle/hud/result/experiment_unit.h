// One panel of the experience page: a face, a name and the experience gauge, with the bond
// gauge for an admiral.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/hud/result/battle_result_enums.h"
#include "scenes/battle/hud/result/experiment_data.h"
#include "scenes/battle/hud/result/experiment_detail.h"

namespace kavro::scenes::battle::ui::battleresult::script {

class ExperimentUnit : public engine::CloneableComponent<ExperimentUnit> {
 public:
  engine::Ref<engine::ui::Image> Face;
  // Shown only for the flagship, and only for the other panels.
  std::vector<engine::Ref<engine::Node>> FlagShipObjects;
  std::vector<engine::Ref<engine::Node>> NormalObjects;
  engine::Ref<ExperimentDetail> NormalDetail;
  engine::Ref<ExperimentDetail> BondsDetail;
  // The gauge the page runs.
  engine::Ref<ExperimentDetail> CurrentDetail;
  engine::Ref<engine::ui::Text> Name;
  // A layout setting the panel does not read.
  MoveType Mt = MoveType::Admiral;

  engine::Task<void> Initialized(std::shared_ptr<const ExperimentsData> d);
  // The panel's animator, taken on initialisation.
  engine::media::Animator* Animator() const { return _animator.Get(); }
  // Plays the state and waits for the animator's "Idle" (or the state's end outside a
  // transition); at once when the animator is inactive or disabled.
  engine::Task<void> StartAnimation(std::string animationName, float startTime);
  void SelectMoveGauge(AdmiralExperienceType aet);
  engine::Task<void> StartMoveGauge(AdmiralExperienceType aet);
  bool CheckIsPlayAnimation(const std::string& name) const { return CheckActiveAnimationName(name); }
  bool CheckActiveAnimationName(const std::string& name) const;
  bool CheckAnimationNormalizeTimeEnd(const std::string& name) const;

  void OnDestroy() override;

 private:
  std::shared_ptr<const ExperimentsData> _data;
  engine::Ref<engine::media::Animator> _animator;
  engine::media::SpritePtr _face;

 public:
  using RefFields = engine::RefFields<&ExperimentUnit::Face, &ExperimentUnit::FlagShipObjects,
                                      &ExperimentUnit::NormalObjects, &ExperimentUnit::NormalDetail,
                                      &ExperimentUnit::BondsDetail, &ExperimentUnit::CurrentDetail,
                                      &ExperimentUnit::Name, &ExperimentUnit::_animator>;
};

}  // namespace kavro::scenes::battle::ui::battleresult::script
