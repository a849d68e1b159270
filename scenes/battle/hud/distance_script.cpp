/*
 * Drives the meter that shows the distance between the two fleets and moves it down step by step.
 * DistanceIndex is the current step, BDistance and ADistance the steps before and after a move,
 * and the marker methods turn such a step into positions and widths. Initialize has to come first;
 * the DistanceMeter timeline then calls the marker methods by name, and its last call settles the
 * markers and, on the first run, prepares the next step. When no step is left, the battle scene is
 * resumed directly instead.
 */
#include "scenes/battle/hud/distance_script.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/media/animator.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/timeline/director.h"
#include "engine/ui/graphic.h"
#include "framework/mono_behaviour_extensions.h"
#include "scenes/battle/battle_scene.h"
#include "ui/timeline/operators.h"
#include "ui/timeline/programmable_track.h"

namespace kavro::scenes::battle::ui::distance::script {

using core::MonoBehaviourExtensions;
using Axis = engine::RectTransform::Axis;

namespace {

void SetWidth(engine::RectTransform* rect, float width) {
  if (rect) rect->SetSizeWithCurrentAnchors(Axis::Horizontal, width);
}

void PlaceX(engine::RectTransform* rect, float x, float width) {
  if (!rect) return;
  // Just x changes; the marker keeps its own height on the meter.
  rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
  SetWidth(rect, width);
}

// An index outside the list, negative ones included, gives null, and the callers then leave the
// markers as they are.
engine::RectTransform* MarkAt(const std::vector<engine::Ref<engine::RectTransform>>& items, int index) {
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<size_t>(index)].Get();
}

}  // namespace

// A distance outside the table gives a width of 0 instead of reading past its end.
float DistanceScript::GetWidth(int distance) const {
  if (distance < 0 || static_cast<size_t>(distance) >= kMeterWidth.size()) return 0;
  return kMeterWidth[static_cast<size_t>(distance)];
}

engine::media::Animator* DistanceScript::Animator() {
  if (!_animator) _animator = GetNode()->GetComponent<engine::media::Animator>();
  return _animator;
}

// Puts the meter at a starting step without a move: before, after and current are all the same.
engine::Task<void> DistanceScript::Initialize(int distanceIndex) {
  init = true;
  if (CanvasGroup) CanvasGroup->alpha = 1;
  DistanceIndex = BDistance = ADistance = distanceIndex;
  SetWidth(MetersTarget, GetWidth(distanceIndex));
  SetWidth(Meters, GetWidth(distanceIndex));
  // Gives the layout a frame to apply the new widths, because SetDistanceMarker reads positions
  // and sizes from the marks.
  co_await MonoBehaviourExtensions::WaitFrame(this);
  SetDistanceMarker(DistanceIndex, DistanceItem, PlayerMarker, EnemyMarker);
}

void DistanceScript::ShowMeter() {
  if (auto* animator = Animator()) animator->SetBool("IsShow", true);
}

void DistanceScript::HideMeter() {
  if (auto* animator = Animator()) animator->SetBool("IsShow", false);
}

// Goes one step closer and stops at 0: from 3, BDistance becomes 3 and DistanceIndex 2; from 0,
// both are 0. ADistance is left to SetDistance.
void DistanceScript::NextDistance() {
  if (DistanceIndex >= 1) {
    BDistance = DistanceIndex;
    DistanceIndex -= 1;
  } else {
    BDistance = 0;
    DistanceIndex = 0;
  }
}

engine::Task<void> DistanceScript::SetDistance() {
  // Copied before the wait below, so the markers go to the step this call began with even if
  // DistanceIndex changes during that frame.
  const int after = DistanceIndex;
  ADistance = after;
  for (auto [target, shown] : {std::pair{PlayerMarkerTarget, PlayerMarker}, std::pair{EnemyMarkerTarget, EnemyMarker},
                               std::pair{MetersTarget, Meters}}) {
    // The targets start from where the visible parts stand now; their new width and marker places
    // follow below.
    if (target && shown) target->SetAnchoredPosition(shown->AnchoredPosition());
  }
  if (MetersTarget) {
    MetersTarget->SetSizeWithCurrentAnchors(Axis::Horizontal, GetWidth(after));
    if (Meters) MetersTarget->SetSizeWithCurrentAnchors(Axis::Vertical, Meters->RectSize().y);
  }
  co_await MonoBehaviourExtensions::WaitFrame(this);
  SetDistanceMarker(after, DistanceItem, PlayerMarkerTarget, EnemyMarkerTarget);
}

// Plays the move on the first run or while steps remain. At distance 0 there is nothing left to
// animate, so the scene is resumed here instead.
void DistanceScript::MoveDistancePlayableDirector() {
  if (init || DistanceIndex > 0) {
    if (DistanceMeter) {
      DistanceMeter->SetTime(0);
      // Applies the first frame right away, so the end state of the previous run is not seen
      // before playback begins.
      DistanceMeter->Evaluate();
      DistanceMeter->Play();
    }
    return;
  }
  if (BattleScene* scene = BattleScene::Instance) scene->Resume();
}

void DistanceScript::SetDistanceMarker(int distance, const std::vector<engine::Ref<Rect>>& items, Rect* player,
                                       Rect* enemy) {
  engine::RectTransform* mark = MarkAt(items, distance);
  if (!mark) return;
  // The two markers mirror each other around the middle: whichever side the mark lies on, the
  // player's marker goes to +x and the enemy's to -x.
  const float x = std::fabs(mark->AnchoredPosition().x);
  const float width = mark->RectSize().x;
  PlaceX(player, x, width);
  PlaceX(enemy, -x, width);
  const int n = static_cast<int>(DistanceItemLabels.size());
  // The number of leading labels held at 0. With 10 labels and DistanceIndex 2 it is 5 - 2 - 1 =
  // 2: labels 0 and 1 read 0, label 2 also gives 2 - 2 = 0, label 3 reads 1 and label 9 reads 7.
  // DistanceIndex is used here, not the distance argument.
  const int count = n / 2 - DistanceIndex - 1;
  for (int i = 0; i < n; ++i) {
    if (auto* label = DistanceItemLabels[static_cast<size_t>(i)].Get()) {
      label->text = i < count ? "DISTANCE 0" : "DISTANCE " + std::to_string(i - count);
    }
  }
}

void DistanceScript::SetAfterMarker() {
  // Playback is held while the markers are placed, then goes on from the same time.
  if (DistanceMeter) DistanceMeter->Pause();
  SetDistanceMarker(ADistance, AfterDistanceItem, AfterPlayerMarker, AfterEnemyMarker);
  if (DistanceMeter) DistanceMeter->Resume();
}

void DistanceScript::FinalAdjustmentMarker() {
  SetDistanceMarker(ADistance, AfterDistanceItem, AfterPlayerMarker, AfterEnemyMarker);
}

void DistanceScript::FinalAdjustmentDistance() {
  // Must come before the block below, which moves ADistance on. After Initialize(3) the markers
  // settle at 3 here; then NextDistance makes DistanceIndex 2 and SetDistance makes ADistance 2
  // for the following run.
  SetDistanceMarker(ADistance, DistanceItem, PlayerMarker, EnemyMarker);
  if (init) {
    NextDistance();
    engine::Forget(SetDistance());
  }
  // Cleared last, so later runs settle the markers without stepping. From then on
  // MoveDistancePlayableDirector goes by DistanceIndex alone.
  init = false;
}

void DistanceScript::ShowContent() {
  if (CanvasGroup) CanvasGroup->alpha = 1;
}

void DistanceScript::StartAnimation(const std::string& name) {
  if (auto* animator = Animator()) animator->Play(name);
}

void DistanceScript::FitMarkers() {
  engine::RectTransform* mark = MarkAt(DistanceItem, DistanceIndex);
  if (!mark) return;
  const float x = mark->AnchoredPosition().x;
  const float width = mark->RectSize().x;
  PlaceX(PlayerMarker, x, width);
  PlaceX(EnemyMarker, -x, width);
}

// Refits the markers every frame while the flag is set and once more in the first frame after it
// is cleared, so that they also follow the last change of size.
void DistanceScript::LateUpdate() {
  if (isFittingMarkerWidth) {
    FitMarkers();
    _fitOnceMore = true;
  } else if (_fitOnceMore) {
    FitMarkers();
    _fitOnceMore = false;
  }
}

engine::timeline::TimelineAssetPtr DistanceScript::CreateTimeline() {
  using programmable_timeline::core::program::ProgrammableTrack;
  using programmable_timeline::operators::function::FunctionClip;
  auto asset = std::make_shared<engine::timeline::TimelineAsset>("DistanceMeter");
  auto& track = asset->AddTrack<ProgrammableTrack>("DistanceMeter");
  // The order matters: fitting runs from 0.1 to 0.4, FinalAdjustmentMarker then still needs the
  // present ADistance, and FinalAdjustmentDistance comes last because it can change it.
  for (auto [at, method] : {std::pair{0.0, "ShowContent"}, std::pair{0.05, "SetAfterMarker"},
                            std::pair{0.1, "FitMarkerWidthOnEveryFrame"}, std::pair{0.4, "EndFitMarkerWidth"},
                            std::pair{0.45, "FinalAdjustmentMarker"}, std::pair{0.5, "FinalAdjustmentDistance"}}) {
    auto clip = std::make_shared<FunctionClip>();
    // Built as type name, slash, method name; both have to match the names in RegisterReflection.
    clip->Function.Method = std::string("DistanceScript/") + method;
    track.AddClip(at, at + 0.05, clip);
  }
  return asset;
}

void DistanceScript::RegisterReflection() {
  namespace r = engine::reflect;
  if (r::FindType("DistanceScript")) return;
  r::Register<DistanceScript>("DistanceScript")
      .Base<engine::Component>()
      .Field("DistanceIndex", &DistanceScript::DistanceIndex)
      .Field("ADistance", &DistanceScript::ADistance)
      .Field("BDistance", &DistanceScript::BDistance)
      .Method("SetAfterMarker", &DistanceScript::SetAfterMarker)
      .Method("FinalAdjustmentMarker", &DistanceScript::FinalAdjustmentMarker)
      .Method("FinalAdjustmentDistance", &DistanceScript::FinalAdjustmentDistance)
      .Method("FitMarkerWidthOnEveryFrame", &DistanceScript::FitMarkerWidthOnEveryFrame)
      .Method("EndFitMarkerWidth", &DistanceScript::EndFitMarkerWidth)
      .Method("ShowContent", &DistanceScript::ShowContent)
      .Method("StartAnimation", [](DistanceScript& d, std::string name) { d.StartAnimation(name); });
}

DistanceScript::DistanceScript() = default;
DistanceScript::DistanceScript(const DistanceScript&) = default;
DistanceScript::~DistanceScript() = default;

}  // namespace kavro::scenes::battle::ui::distance::script

void DistanceMakerRangeScript::Start() { _rect = GetNode()->GetRectTransform(); }

void DistanceMakerRangeScript::Update() {
  if (!Rect || !_rect) return;
  const float width = Rect->RectSize().x;
  // Takes half the width of Rect, so 300 gives 150. Widths up to 1 are skipped, which keeps the
  // last size while Rect has no real width yet.
  if (width > 1) _rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width / 2);
}
