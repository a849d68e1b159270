// What the experience page shows: gauges of one level segment each, one gauge per experience
// kind, one panel per admiral or the player.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kavro::scenes::battle::ui::battleresult {

// One segment of a gauge: its range MinValue to MaxValue, moved from InitValue to EndValue.
// BonusValue is the flagship bonus share of the gain (the same on every segment of a gauge).
class ExperimentMeterData {
 public:
  ExperimentMeterData(int32_t level, float maxValue, float minValue, float initValue, float endValue,
                      float bonusValue)
      : _level(level), _max(maxValue), _min(minValue), _init(initValue), _end(endValue), _bonus(bonusValue) {}
  int32_t Level() const { return _level; }
  float MaxValue() const { return _max; }
  float MinValue() const { return _min; }
  float InitValue() const { return _init; }
  float EndValue() const { return _end; }
  float BonusValue() const { return _bonus; }
  friend bool operator==(const ExperimentMeterData&, const ExperimentMeterData&) = default;

 private:
  int32_t _level;
  float _max, _min, _init, _end, _bonus;
};

// One gauge: a segment per level passed, in rising level order.
class ExperimentData {
 public:
  int32_t StartLevel = 0;
  int32_t EndLevel = 0;
  std::vector<ExperimentMeterData> ExperimentMeters;
  std::string StrBeforeLevelText;
  std::string StrBeforeFlagShipText;
  bool IsLevelUp() const { return StartLevel < EndLevel; }
};

// One panel: the experience gauge and, for an admiral, the bond gauge.
class ExperimentsData {
 public:
  std::shared_ptr<ExperimentData> NormalExperiment;
  std::shared_ptr<ExperimentData> BondsExperiment;
  bool IsUnit = false;
  bool IsFlagShip = false;
  std::string FaceImageString;
  std::string CharacterName;
};

}  // namespace kavro::scenes::battle::ui::battleresult
