// The distance meter: marks, a player and an enemy marker placed symmetrically about the
// meter's centre, "DISTANCE n" labels and a meter width by range index. Its own timeline plays
// the move and calls the marker operations at its keyframes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/task/task.h"
#include "engine/timeline/timeline_asset.h"

namespace engine {
class RectTransform;
}
namespace engine::media {
class Animator;
}
namespace engine::timeline {
class Director;
}
namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace kavro::scenes::battle::ui::distance::script {

class DistanceScript : public engine::CloneableComponent<DistanceScript> {
 public:
  DistanceScript();
  DistanceScript(const DistanceScript&);
  ~DistanceScript() override;
  using Rect = engine::RectTransform;

  engine::timeline::Director* DistanceMeter = nullptr;
  Rect* Meters = nullptr;
  Rect* MetersTarget = nullptr;
  std::vector<engine::Ref<Rect>> DistanceItem;
  std::vector<engine::Ref<Rect>> AfterDistanceItem;
  std::vector<engine::Ref<engine::ui::Text>> DistanceItemLabels;
  Rect* AfterPlayerMarker = nullptr;
  Rect* AfterEnemyMarker = nullptr;
  Rect* PlayerMarker = nullptr;
  Rect* EnemyMarker = nullptr;
  Rect* PlayerMarkerTarget = nullptr;
  Rect* EnemyMarkerTarget = nullptr;
  int32_t DistanceIndex = 4;
  int32_t ADistance = 4;
  int32_t BDistance = 0;
  engine::ui::CanvasGroup* CanvasGroup = nullptr;
  bool init = true;
  bool isFittingMarkerWidth = false;

  static constexpr std::array<float, 5> kMeterWidth{9522, 4600, 3160, 2420, 1920};

  // The meter's width at a range index (0 outside 0 to 4).
  float GetWidth(int distance) const;
  engine::Task<void> Initialize(int distanceIndex);
  void ShowMeter();
  void HideMeter();
  void NextDistance();
  engine::Task<void> SetDistance();
  void MoveDistancePlayableDirector();
  // Places the markers on the mark of `distance` and rewrites the labels from DistanceIndex;
  // a missing mark changes nothing.
  void SetDistanceMarker(int distance, const std::vector<engine::Ref<Rect>>& items, Rect* player, Rect* enemy);

  // Called by the meter's timeline and animations.
  void SetAfterMarker();
  void FinalAdjustmentMarker();
  void FinalAdjustmentDistance();
  void FitMarkerWidthOnEveryFrame() { isFittingMarkerWidth = true; }
  void EndFitMarkerWidth() { isFittingMarkerWidth = false; }
  void ShowContent();
  void StartAnimation(const std::string& name);

  void LateUpdate() override;
  void OnDestroy() override { _animator = nullptr; }

  // The meter's move: the after-marker placement, the per-frame fit while the markers travel,
  // the final adjustments; its end resumes the battle (the layout's stop handler).
  static engine::timeline::TimelineAssetPtr CreateTimeline();
  static void RegisterReflection();

 private:
  engine::media::Animator* Animator();
  void FitMarkers();

  engine::media::Animator* _animator = nullptr;
  bool _fitOnceMore = false;

 public:
  using RefFields = engine::RefFields<
      &DistanceScript::DistanceMeter, &DistanceScript::Meters, &DistanceScript::MetersTarget,
      &DistanceScript::DistanceItem, &DistanceScript::AfterDistanceItem, &DistanceScript::DistanceItemLabels,
      &DistanceScript::AfterPlayerMarker, &DistanceScript::AfterEnemyMarker, &DistanceScript::PlayerMarker,
      &DistanceScript::EnemyMarker, &DistanceScript::PlayerMarkerTarget, &DistanceScript::EnemyMarkerTarget,
      &DistanceScript::CanvasGroup, &DistanceScript::_animator>;
};

}  // namespace kavro::scenes::battle::ui::distance::script

// Keeps its own rectangle at half the width of another.
class DistanceMakerRangeScript : public engine::CloneableComponent<DistanceMakerRangeScript> {
 public:
  engine::RectTransform* Rect = nullptr;

  void Start() override;
  void Update() override;

 private:
  engine::RectTransform* _rect = nullptr;

 public:
  using RefFields = engine::RefFields<&DistanceMakerRangeScript::Rect, &DistanceMakerRangeScript::_rect>;
};
