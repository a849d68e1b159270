#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "battle/skill/effect/battle_effect.h"

namespace kavro::battle_system {

class IBattleMaster;

// Magnifies the values of the holder's effects it selects: their magnification (from 1000)
// changes by Value and stays at 0 or above. Joining and leaving reset the selected effects'
// cached values. A magnifier never selects itself.
class MagnificationEffect : public BattleEffectWithParam {
 public:
  using BattleEffectWithParam::BattleEffectWithParam;
  bool Initialize(BattleUnit& unit) override;
  void OnGetEffectValueMagnification(BattleUnit& self, BattleEffect& effect, int32_t& magnification) override;
  void OnDelete() override;

  // The passive ids that Selects may accept: none outside [first, second].
  virtual std::pair<int32_t, int32_t> SelectedIds() const = 0;
  std::pair<int32_t, int32_t> MagnifiedPassiveIds() const final { return SelectedIds(); }

 protected:
  virtual bool Selects(const BattleEffect& effect) const = 0;

 private:
  void ResetSelected(BattleUnit& unit);
};

// Selects the effects of the passive whose id is its second parameter.
class PassiveMagnificationEffect final
    : public BattleEffectKindOf<PassiveMagnificationEffect, MagnificationEffect, BattleEffectKind::PassiveMagnification> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  std::pair<int32_t, int32_t> SelectedIds() const override { return {Value2(), Value2()}; }

 protected:
  bool Selects(const BattleEffect& effect) const override;
};

enum class BattleEnvironment : int32_t { Weather, Landform, DayPart, SeaLevel };

// Selects the effects of the passives that the master row of one environment lists (read at
// construction and again at copy; empty when the row is missing). A list read from a row is
// that row's own, held with the row.
class EnvironmentMagnificationEffect : public MagnificationEffect {
 public:
  EnvironmentMagnificationEffect() = default;
  EnvironmentMagnificationEffect(BattleEnvironment environment, int32_t environmentId, const IBattleMaster* master,
                                 ParamType type, int32_t value, ParamType type2, int32_t value2);
  EnvironmentMagnificationEffect(const EnvironmentMagnificationEffect& other);

  BattleEnvironment Environment() const { return _environment; }
  int32_t EnvironmentId() const { return _environmentId; }
  const std::vector<int32_t>& Ids() const { return _rowIds ? *_rowIds : _ids; }
  std::pair<int32_t, int32_t> SelectedIds() const override { return {_minId, _maxId}; }

  void WriteState(base::ByteWriter& writer) const override;
  bool ReadState(base::ByteReader& reader) override;

 protected:
  bool Selects(const BattleEffect& effect) const override;
  void SetEnvironment(BattleEnvironment environment) { _environment = environment; }
  // The copy rule in place: the list is read again.
  void BecomeCopy();

 private:
  void ReadIds(const IBattleMaster* master);
  // The master a copy reads its list from: its battle's, else the one it was made with.
  const IBattleMaster* CopyMaster() const;
  // The bounds of the list, for Selects.
  void IndexIds();

  BattleEnvironment _environment = BattleEnvironment::Weather;
  int32_t _environmentId = 0;
  // The list: the master row's (held by `_row`) or one of its own (loaded or copied).
  std::shared_ptr<const void> _row;
  const std::vector<int32_t>* _rowIds = nullptr;
  std::vector<int32_t> _ids;
  int32_t _minId = 0;
  int32_t _maxId = -1;
  const IBattleMaster* _master = nullptr;
};

template <class Self, BattleEffectKind K, BattleEnvironment E>
class EnvironmentMagnificationOf : public BattleEffectKindOf<Self, EnvironmentMagnificationEffect, K> {
 public:
  EnvironmentMagnificationOf() { this->SetEnvironment(E); }
  EnvironmentMagnificationOf(int32_t environmentId, const IBattleMaster* master, ParamType type, int32_t value,
                             ParamType type2, int32_t value2)
      : BattleEffectKindOf<Self, EnvironmentMagnificationEffect, K>(E, environmentId, master, type, value, type2,
                                                                     value2) {}
};

class WeatherMagnificationEffect final
    : public EnvironmentMagnificationOf<WeatherMagnificationEffect, BattleEffectKind::WeatherMagnification,
                                        BattleEnvironment::Weather> {
 public:
  using EnvironmentMagnificationOf::EnvironmentMagnificationOf;
  int32_t WeatherId() const { return EnvironmentId(); }
};
class LandFormMagnificationEffect final
    : public EnvironmentMagnificationOf<LandFormMagnificationEffect, BattleEffectKind::LandFormMagnification,
                                        BattleEnvironment::Landform> {
 public:
  using EnvironmentMagnificationOf::EnvironmentMagnificationOf;
  int32_t LandFormId() const { return EnvironmentId(); }
};
class DayPartMagnificationEffect final
    : public EnvironmentMagnificationOf<DayPartMagnificationEffect, BattleEffectKind::DayPartMagnification,
                                        BattleEnvironment::DayPart> {
 public:
  using EnvironmentMagnificationOf::EnvironmentMagnificationOf;
  int32_t DayPartId() const { return EnvironmentId(); }
};
class SeaLevelMagnificationEffect final
    : public EnvironmentMagnificationOf<SeaLevelMagnificationEffect, BattleEffectKind::SeaLevelMagnification,
                                        BattleEnvironment::SeaLevel> {
 public:
  using EnvironmentMagnificationOf::EnvironmentMagnificationOf;
  int32_t SeaLevelId() const { return EnvironmentId(); }
};

}  // namespace kavro::battle_system
