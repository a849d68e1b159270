// The requests the growth screens share: the admiral's power-up and evolution, the battleark's
// build-up and evolution. The screen's base goes to the growth effect screen as it was before
// the call (the merge replaces the record in the store), with the grade the server gave; a level
// gained is logged. A unit kind gives its own keys, screens and calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/data_manager.h"
#include "framework/game_manager.h"
#include "framework/scene_state.h"
#include "shell/screen_skeleton.h"
#include "screens/training/training_rules.h"

namespace kavro::scenes::training {

using GrowthGrade = api::types::StrengtheProbabilityType;

struct AdmiralGrowth {
  using Record = UserAdmiral;
  static constexpr const char* kIdKey = "AdmiralId";
  static constexpr const char* kMaterialsKey = "AdmiralIds";
  static constexpr const char* kPrevKey = "PrevAdmiral";
  static constexpr const char* kPowerUpMode = "PowerUp";
  static constexpr const char* kEffectScene = "PowerUpEffect";
  static UserAdmiralPtr Find(int64_t id) { return FindAdmiral(id); }
  static api::DataManager::BatchFunction PowerUp(int64_t id, const std::vector<int64_t>& materials);
  static api::DataManager::BatchFunction Evolution(int64_t id);
  static GrowthGrade PowerUpGrade(const api::types::RpcResult& result);
  static void LevelUp(const UserAdmiral& unit);
  static void EvolutionLevelUp(const UserAdmiral& unit);
};

struct BattlearkGrowth {
  using Record = UserBattleark;
  static constexpr const char* kIdKey = "BattlearkId";
  static constexpr const char* kMaterialsKey = "BattlearkIds";
  static constexpr const char* kPrevKey = "PrevBattleark";
  static constexpr const char* kPowerUpMode = "BuildUp";
  static constexpr const char* kEffectScene = "BuildUpEffect";
  static UserBattlearkPtr Find(int64_t id) { return FindBattleark(id); }
  static api::DataManager::BatchFunction PowerUp(int64_t id, const std::vector<int64_t>& materials);
  static api::DataManager::BatchFunction Evolution(int64_t id);
  static GrowthGrade PowerUpGrade(const api::types::RpcResult& result);
  static void LevelUp(const UserBattleark& unit);
  static void EvolutionLevelUp(const UserBattleark& unit);
};

template <class Unit>
class GrowthScreenOf : public ScreenSkeleton {
 protected:
  using ScreenSkeleton::ScreenSkeleton;
  using RecordPtr = std::shared_ptr<typename Unit::Record>;

  // The power-up of `before` with `materials`. A failed call brings the header back; a success
  // drops the screen's chosen materials.
  engine::Task<void> SendPowerUp(RecordPtr before, std::vector<RecordPtr> materials) {
    if (!before) co_return;
    std::vector<int64_t> ids;
    for (const auto& m : materials) ids.push_back(m->Id());
    auto result = co_await api::DataManager::OnBatchAsync(Unit::PowerUp(before->Id(), ids));
    if (!result) {
      RecoverAfterFailedAction();
      co_return;
    }
    if (auto after = Unit::Find(before->Id()); after && after->Level() != before->Level()) Unit::LevelUp(*after);
    const GrowthGrade grade = Unit::PowerUpGrade(*result);
    if (auto own = OwnData()) own->Remove(Unit::kMaterialsKey);
    co_await OpenEffect(Unit::kPowerUpMode, before, grade);
  }

  // The evolution of `before`; with `recoverOnFailure` a failed call brings the header back.
  engine::Task<void> SendEvolution(RecordPtr before, bool recoverOnFailure) {
    if (!before) co_return;
    auto result = co_await api::DataManager::OnBatchAsync(Unit::Evolution(before->Id()));
    if (!result) {
      if (recoverOnFailure) RecoverAfterFailedAction();
      co_return;
    }
    if (auto after = Unit::Find(before->Id())) Unit::EvolutionLevelUp(*after);
    co_await OpenEffect("Evolution", before, GrowthGrade::Excelent);
  }

  // The growth screen `scene` opened on `base`.
  static engine::Task<void> OpenFor(const char* scene, RecordPtr base) {
    if (!base) co_return;
    auto data = std::make_shared<core::SceneData>();
    data->Set(Unit::kIdKey, base->Id());
    co_await core::GameManager::NextScene(scene, data, core::GameManager::LoadingType::Fast);
  }

 private:
  static engine::Task<void> OpenEffect(std::string mode, RecordPtr before, GrowthGrade grade) {
    auto data = std::make_shared<core::SceneData>();
    data->Set("Mode", mode);
    data->Set(Unit::kPrevKey, before);
    data->Set("Result", grade);
    co_await core::GameManager::NextScene(Unit::kEffectScene, data, core::GameManager::LoadingType::Fast);
  }
};

}  // namespace kavro::scenes::training
