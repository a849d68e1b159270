// One gauge of the experience page with its texts: it runs over every level segment of its
// data at 1 % of a segment's range per frame, then shows its final state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/task/routines.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/hud/result/experiment_data.h"
#include "scenes/battle/hud/result/experiment_slider.h"

namespace kavro::scenes::battle::ui::battleresult::script {

// How a gauge counts: an admiral's points restart on each level, the player's experience is a
// running total.
enum class MoveType : int32_t { Admiral = 0, Master = 1 };

class ExperimentDetail : public engine::CloneableComponent<ExperimentDetail> {
 public:
  // Every text of a list shows the same value.
  std::vector<engine::Ref<engine::ui::Text>> LvTexts;
  std::vector<engine::Ref<engine::ui::Text>> ExpTexts;
  std::vector<engine::Ref<engine::ui::Text>> NextExpTexts;
  engine::Ref<engine::ui::Text> BonusText;
  // The caption before the bonus (the data's text before a flagship bonus); may be absent.
  engine::Ref<engine::ui::Text> BonusCaptionText;
  engine::Ref<ExperimentSlider> Slider;
  // Its colour is the gauge's fill colour.
  engine::Ref<engine::ui::Image> OneGaugeFill;
  // The gain bar: where the current segment will end.
  engine::Ref<engine::ui::Image> GetValueFill;
  bool IsAnimationNow = false;

  // Prepares the gauge on its first segment.
  void Initialize(std::shared_ptr<const ExperimentData> list, MoveType mt);
  // The run: every segment in order, then the final state; `action` (may be null) runs after it.
  engine::Task<void> StartMoveSliderGauge(std::function<void()> action, engine::CancellationToken token);
  // The final state: the last segment's end, the texts, then `callback` (may be null).
  engine::Task<void> EndSetGauge(std::function<void()> callback, engine::CancellationToken token);
  // Starts the run as this gauge's main routine and returns it.
  engine::Routines::Handle MoveSlideValueLoop(std::function<void()> action);
  // Starts EndSetGauge as a routine of this gauge.
  engine::Routines::Handle StartEndSetGauge(std::function<void()> callback);
  // Stretches the gain bar to where `segment` ends.
  void GetValueBarChange(const ExperimentMeterData& segment);

  bool IsFinish() const { return _isFinish; }
  bool ForceTermination() const { return _forceTermination; }
  void ForceTerminate() { _forceTermination = true; }
  void EndMove() { _isFinish = _forceTermination = true; }
  void EndFunc() {
    IsAnimationNow = false;
    _isFinish = true;
  }
  void ForceTerminateFunc() {
    EndFunc();
    StartEndSetGauge(nullptr);
  }
  bool CheckEnd() const { return _forceTermination || _isFinish; }
  bool CheckLoopFinish() const { return !IsAnimationNow && _isFinish; }
  bool CheckAnimationNow() const { return IsAnimationNow && !_isFinish; }

  // The full-fill widths measured by the first admiral gauge and the first player gauge.
  static float CommonExpFillMaxWidth();
  static float MasterExpFillMaxWidth();

  void OnDisable() override { _routines.StopAll(); }
  void OnDestroy() override { _routines.StopAll(); }

 private:
  void SetTexts(const std::vector<engine::Ref<engine::ui::Text>>& texts, const std::string& value);
  void SetLevelTexts(const ExperimentMeterData& segment);
  // Points gained over all segments, less the flagship bonus (an admiral's gauge).
  float AdmiralGain() const;

  std::shared_ptr<const ExperimentData> _data;
  engine::Ref<engine::ui::Image> _fill;
  float _beforeUserExp = 0;
  engine::Routines::Handle _mainCoroutine;
  MoveType _moveProcessType = MoveType::Admiral;
  bool _isFinish = false;
  bool _forceTermination = false;
  engine::Routines _routines;

 public:
  using RefFields = engine::RefFields<&ExperimentDetail::LvTexts, &ExperimentDetail::ExpTexts,
                                      &ExperimentDetail::NextExpTexts, &ExperimentDetail::BonusText,
                                      &ExperimentDetail::BonusCaptionText,
                                      &ExperimentDetail::Slider, &ExperimentDetail::OneGaugeFill,
                                      &ExperimentDetail::GetValueFill, &ExperimentDetail::_fill>;
};

}  // namespace kavro::scenes::battle::ui::battleresult::script
