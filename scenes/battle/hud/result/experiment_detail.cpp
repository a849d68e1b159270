/*
 * Animates an experience gauge through its level segments and then settles it on the final values.
 * Initialize must come first: it stores the data and shows the starting state. MoveSlideValueLoop
 * then runs StartMoveSliderGauge, which steps the slider segment by segment and hands over to
 * EndSetGauge, where the callback runs. StartEndSetGauge can also be called directly to cut the
 * movement short, because EndSetGauge stops the main routine before writing the end state.
 */
#include "scenes/battle/hud/result/experiment_detail.h"

#include <algorithm>
#include <string>

#include "base/format.h"
#include "base/reset_registry.h"
#include "base/round.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/task/awaiters.h"
#include "engine/ui/layout.h"
#include "framework/debug.h"

namespace kavro::scenes::battle::ui::battleresult::script {
namespace {

// Shared by every gauge of the process: measured once per kind.
float commonExpFillMaxWidth = 0;
float masterExpFillMaxWidth = 0;

// The constant exists for the registration it performs; the reset puts both widths back to 0, so
// the next Initialize measures them again.
[[maybe_unused]] const bool kReset = base::RegisterReset(base::Layer::Game, "ExperimentDetail", [] {
  commonExpFillMaxWidth = 0;
  masterExpFillMaxWidth = 0;
});

std::string Whole(float value) { return base::ToString(base::SaturatingToInt32(value)); }

// A segment is done at its end or at the top of its range (the slider stops there), and at once
// when its range is empty.
bool SegmentDone(const ExperimentSlider& slider, const ExperimentMeterData& s) {
  return slider.Value() >= s.EndValue() || slider.Value() >= slider.MaxValue() ||
         slider.MaxValue() - slider.MinValue() <= 0;
}

}  // namespace

float ExperimentDetail::CommonExpFillMaxWidth() { return commonExpFillMaxWidth; }
float ExperimentDetail::MasterExpFillMaxWidth() { return masterExpFillMaxWidth; }

void ExperimentDetail::SetTexts(const std::vector<engine::Ref<engine::ui::Text>>& texts, const std::string& value) {
  for (const auto& t : texts) {
    if (t) t->SetText(value);
  }
}

void ExperimentDetail::SetLevelTexts(const ExperimentMeterData& segment) {
  SetTexts(LvTexts, _data->StrBeforeLevelText + base::ToString(segment.Level()));
}

float ExperimentDetail::AdmiralGain() const {
  float gain = 0;
  for (const auto& s : _data->ExperimentMeters) gain += s.EndValue() - s.InitValue();
  // The bonus is repeated on every segment, so it is taken off once, from the last. Segments 50 to
  // 100 and 100 to 130 with a bonus of 10 give 50 + 30 - 10 = 70. Needs _data with at least one
  // segment.
  return gain - _data->ExperimentMeters.back().BonusValue();
}

void ExperimentDetail::Initialize(std::shared_ptr<const ExperimentData> list, MoveType mt) {
  ExperimentSlider* slider = Slider.Get();
  _fill = nullptr;
  if (slider && slider->fillRect) _fill = slider->fillRect->GetNode()->GetComponent<engine::ui::Image>();
  _isFinish = _forceTermination = IsAnimationNow = false;
  _data = std::move(list);
  _moveProcessType = mt;
  if (!_data || _data->ExperimentMeters.empty()) {
    ::core::Debug::LogWarning("ExperimentDetail: a gauge without segments");
    // Dropping an empty list here lets the later routines test _data alone before they use front()
    // or back(); they still run their callback.
    _data = nullptr;
    return;
  }
  // A reference to the shared width of this kind, so the first gauge with a slider measures it and
  // later ones reuse it.
  float& width = mt == MoveType::Master ? masterExpFillMaxWidth : commonExpFillMaxWidth;
  if (width <= 0 && slider) width = slider->FillMaxWidth();

  const ExperimentMeterData& first = _data->ExperimentMeters.front();
  const ExperimentMeterData& last = _data->ExperimentMeters.back();
  if (slider) slider->SetSliderValues(first);
  if (BonusText) BonusText->SetText(base::ToString(last.BonusValue()));
  if (BonusCaptionText) BonusCaptionText->SetText(_data->StrBeforeFlagShipText);
  SetLevelTexts(first);
  // A Master gauge counts up from 0 during the movement, while the other kind shows its full gain
  // from the start.
  SetTexts(ExpTexts, mt == MoveType::Master ? "0" : base::ToString(AdmiralGain()));
  SetTexts(NextExpTexts, base::ToString(first.MaxValue() - first.InitValue()));
  if (mt == MoveType::Master) {
    if (slider) slider->SetSliderValues(first);
    _beforeUserExp = first.InitValue();
  }
}

engine::Routines::Handle ExperimentDetail::MoveSlideValueLoop(std::function<void()> action) {
  engine::Routines::Body run = [this, action](engine::CancellationToken token) {
    return StartMoveSliderGauge(action, token);
  };
  // Kept so that EndSetGauge can stop the movement. StartEndSetGauge does not store its own handle
  // here, otherwise EndSetGauge would stop itself.
  _mainCoroutine = _routines.Start(run);
  return _mainCoroutine;
}

engine::Routines::Handle ExperimentDetail::StartEndSetGauge(std::function<void()> callback) {
  engine::Routines::Body run = [this, callback](engine::CancellationToken token) {
    return EndSetGauge(callback, token);
  };
  return _routines.Start(run);
}

void ExperimentDetail::GetValueBarChange(const ExperimentMeterData& segment) {
  engine::RectTransform* bar = GetValueFill ? GetValueFill->GetNode()->GetRectTransform() : nullptr;
  ExperimentSlider* slider = Slider.Get();
  if (!bar || !slider) return;
  // Reads the slider's minimum, so SetSliderValues must already have run for this segment. With a
  // range of 100 to 200 and an end of 180, the bar reaches 80 / 100 = 0.8 of the width.
  const float range = segment.MaxValue() - slider->MinValue();
  // An empty range shows its bar full.
  float fraction = range > 0 ? (segment.EndValue() - slider->MinValue()) / range : 1;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  bar->SetAnchorMin({bar->AnchorMin().x, 0});
  bar->SetAnchorMax({fraction, 1});
  // Zero offsets make the bar's edges sit exactly on its anchors, so the fraction alone sets its
  // right edge.
  bar->SetOffsetMin({0, 0});
  bar->SetOffsetMax({0, 0});
}

engine::Task<void> ExperimentDetail::StartMoveSliderGauge(std::function<void()> action,
                                                          engine::CancellationToken token) {
  _isFinish = false;
  IsAnimationNow = true;
  ExperimentSlider* slider = Slider.Get();
  const bool master = _moveProcessType == MoveType::Master;
  if (_data && slider) {
    for (const ExperimentMeterData& s : _data->ExperimentMeters) {
      engine::ui::Text* next = NextExpTexts.empty() ? nullptr : NextExpTexts.front().Get();
      SetLevelTexts(s);
      slider->SetSliderValues(s);
      if (master) {
        slider->SetSliderValues(s);
        if (next) next->SetText(base::ToString(s.MaxValue()));
      }
      GetValueBarChange(s);
      // Tested before the first step, so a segment with an empty range or no gain passes without
      // using a frame.
      while (!SegmentDone(*slider, s)) {
        slider->AddSliderValue(s, 1);
        if (master) {
          // Measured from the value before the battle, across all segments: starting at 150, a
          // slider at 170 shows 20.
          if (!ExpTexts.empty() && ExpTexts.front()) ExpTexts.front()->SetText(Whole(slider->Value() - _beforeUserExp));
          if (next) next->SetText(Whole(s.MaxValue() - slider->Value()));
        }
        // Tested again after the step, so a finished segment leads straight into the next one
        // without an idle frame.
        if (SegmentDone(*slider, s)) break;
        co_await engine::NextFrame(token);
      }
    }
  }
  // Waited even without data or slider, so the end state and the callback come after a frame in
  // that case too.
  co_await engine::NextFrame(token);
  IsAnimationNow = false;
  _isFinish = true;
  // Keep this last: EndSetGauge stops _mainCoroutine, which is this very routine when
  // MoveSlideValueLoop started it.
  StartEndSetGauge(std::move(action));
}

engine::Task<void> ExperimentDetail::EndSetGauge(std::function<void()> callback, engine::CancellationToken token) {
  engine::Routines::Stop(_mainCoroutine);
  _mainCoroutine = nullptr;
  ExperimentSlider* slider = Slider.Get();
  if (_data && slider) {
    const ExperimentMeterData& last = _data->ExperimentMeters.back();
    slider->Initialized(last);
    if (GetValueFill) {
      engine::Color colour = OneGaugeFill ? OneGaugeFill->color : GetValueFill->color;
      // Zero alpha hides the bar that marked the target, now that the slider itself stands there.
      colour.a = 0;
      GetValueFill->color = colour;
      // The colour is written straight to the field, so the graphic is told to rebuild.
      GetValueFill->SetVerticesDirty();
    }
    slider->SetValue(last.EndValue());
    if (_fill) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(_fill->GetNode()->GetRectTransform());
    if (_data->ExperimentMeters.size() == 1) co_await engine::NextFrame(token);
    if (BonusText) BonusText->SetText(base::ToString(last.BonusValue()));
    SetTexts(ExpTexts, _moveProcessType == MoveType::Master ? base::ToString(last.EndValue() - _beforeUserExp)
                                                            : base::ToString(AdmiralGain()));
    SetTexts(NextExpTexts, base::ToString(last.MaxValue() - last.EndValue()));
    SetLevelTexts(last);
  }
  // Outside the data check, so a caller waiting on the callback is answered even when there was
  // nothing to show.
  if (callback) callback();
}

}  // namespace kavro::scenes::battle::ui::battleresult::script
