// The battle screen's start request and waves: the environment drawn for each wave, the enemy
// fleet, and the steps the timeline calls around waves.
#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/platform/preference_store.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/analytics.h"
#include "framework/game_manager.h"
#include "framework/notification_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/field/fields_controller.h"
#include "scenes/battle/hud/distance_script.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/hud/strategy_admirals.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "ui/effects/sprite_effect.h"

namespace kavro::scenes::battle {

namespace master = api::types::master;
using api::DataManager;
using battle_system::BattleParameter;
using battle_system::DayPartId;
using battle_system::LandformId;
using battle_system::SeaLevelId;
using battle_system::WeatherId;
using core::binding::DataBinding;
using core::notification::NotificationManager;

namespace {

// A non-empty random list replaces the single value; an empty one yields that value alone, so each
// loop over the result runs at least once.
template <class T>
std::vector<T> Choices(const std::vector<T>& random, T single) {
  return random.empty() ? std::vector<T>{single} : random;
}

}  // namespace

// Replaces the notice of full stamina. At 30 of 50 the old one is removed and a new one set for
// the remaining seconds; at 50 of 50 the old one stays when always is false and is removed without
// a successor when it is true.
void BattleScene::RescheduleApFullNotice(bool always) {
  if (engine::platform::PreferenceStore::GetInt("Config_Notification_ApRecover", 1) != 1) return;
  auto all = DataManager::User();
  auto profile = all ? all->Profile() : nullptr;
  auto* notifications = NotificationManager::Instance;
  if (!profile || !notifications) return;
  const bool below = profile->Stamina() < profile->MaxStamina();
  if (!below && !always) return;
  notifications->RemoveNotification(NotificationManager::NotificationType::ApAllRecover);
  if (below) {
    notifications->AddNotification(NotificationManager::NotificationType::ApAllRecover,
                                   profile->GetRemainingApAllRecoverSecond());
  }
}


engine::Task<std::shared_ptr<api::types::RpcResult>> BattleScene::RequestBattleStart(
    std::shared_ptr<const master::Stage> stage, std::shared_ptr<Support> support) {
  auto request = std::make_shared<api::types::BattleStartRequest>();
  request->SetStageId(stage ? stage->Id() : 0);
  if (support && support->All()) request->SetUseSuportUnit(support->All());
  DataManager::BatchFunction start = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionBattleStartAsync(*request)};
  };
  auto answer = co_await DataManager::OnBatchAsync(start);
  if (answer) RescheduleApFullNotice(false);
  co_return answer;
}

// Builds each allowed combination in a fixed nesting order: weather, landform, day part, sea
// level. The draw picks by index, so reordering the loops changes which environment a given number
// selects. With Fog and Storm, Billow and one other sea level, Noon and a landform other than
// Swirl, Fog with Billow and Storm without it fall out, leaving two of four.
std::vector<BattleParameter> BattleScene::EnvironmentCandidates(const MasterStageWave& wave,
                                                                std::optional<DayPartId> endingDayPart) {
  // "Continue" takes the day part of the wave that ended; before the first wave the wave's own,
  // and noon when that is "Continue" too.
  auto resolve = [&](DayPartId dayPart) {
    if (dayPart != DayPartId::Continue) return dayPart;
    DayPartId previous = endingDayPart.value_or(wave.DayPartId());
    return previous == DayPartId::Continue ? DayPartId::Noon : previous;
  };
  std::vector<BattleParameter> out;
  for (WeatherId weather : Choices(wave.RandomWeather(), wave.WeatherId())) {
    for (LandformId landform : Choices(wave.RandomLandform(), wave.LandformId())) {
      for (DayPartId rawDayPart : Choices(wave.RandomDayPart(), wave.DayPartId())) {
        for (SeaLevelId seaLevel : Choices(wave.RandomSeaLevel(), wave.SeaLevelId())) {
          const DayPartId dayPart = resolve(rawDayPart);
          const bool billow = seaLevel == SeaLevelId::Billow;
          // Storm and Swirl need Billow, while Fog and EarlyMorning exclude it. The day part is
          // tested after resolve, so a Continue that turns into EarlyMorning is excluded too.
          if (!billow && (weather == WeatherId::Storm || landform == LandformId::Swirl)) continue;
          if (billow && (weather == WeatherId::Fog || dayPart == DayPartId::EarlyMorning)) continue;
          BattleParameter p;
          p.Weather = weather;
          p.LandForm = landform;
          p.DayPart = dayPart;
          p.SeaLevel = seaLevel;
          out.push_back(std::move(p));
        }
      }
    }
  }
  // The filters can reject everything: Fog over Swirl fails with Billow and without it. The wave's
  // single values are then used unfiltered, so the list handed back is never empty.
  if (out.empty()) {
    BattleParameter p;
    p.Weather = wave.WeatherId();
    p.LandForm = wave.LandformId();
    p.DayPart = resolve(wave.DayPartId());
    p.SeaLevel = wave.SeaLevelId();
    out.push_back(std::move(p));
  }
  return out;
}

engine::Task<bool> BattleScene::NextWave() {
  std::optional<DayPartId> ending;
  // Read now, because BattleSystem->NextWave below receives the new environment; at wave 0 no wave
  // has ended and the value stays empty.
  if (BattleSystem->Wave != 0 && BattleSystem->DayPart) {
    ending = static_cast<DayPartId>(BattleSystem->DayPart->DayPartId());
  }
  if (Strategy) Strategy->ShowMaxHp();
  // BattleSystem->Wave is the number of the wave just fought, and so the zero-based index of the
  // next: 1 selects Waves[1], the second. With two waves, 2 ends here with false before the
  // environment or the enemy fleet is replaced.
  const int32_t index = BattleSystem->Wave;
  if (index < 0 || static_cast<size_t>(index) >= Waves.size()) co_return false;
  Wave = Waves[static_cast<size_t>(index)];
  auto enemies = Wave->EnemyUnits();
  auto candidates = EnvironmentCandidates(*Wave, ending);
  // The battle's own generator, before the engine's wave set-up: the draw is part of the state.
  const int32_t drawn = BattleSystem->Random(0, static_cast<int32_t>(candidates.size()));
  // Relies on Random leaving out its upper bound, since an index equal to the size would lie past
  // the end.
  BattleParameter parameter = candidates[static_cast<size_t>(drawn)];
  // The wave's positions start at 1 and the battle's at 0: position 5 becomes distance 4. The
  // flagship number is shifted likewise below.
  parameter.Distance = Wave->DefaultPosition() - 1;
  for (const auto& pattern : Wave->Pattern()) {
    // A null pattern becomes an empty list instead of being skipped, so later patterns keep their
    // index.
    parameter.Pattern.push_back(pattern ? pattern->Items() : std::vector<battle_system::StageWavePattern>{});
  }
  parameter.PatternRepeat = Wave->PatternRepeat();
  BattleSystem->NextWave(parameter, enemies, Wave->FlagShip() - 1);
  co_await EnemyFleetController->Initialize(this, BattleSystem->EnemyFleet);
  if (SpriteEffect) {
    for (const auto& unit : BattleSystem->EnemyFleet->Units) {
      co_await SpriteEffect->Prepare(unit->GetFireName());
      co_await SpriteEffect->Prepare(unit->GetHitName());
    }
  }
  DataBinding::Set("BattleSystem", BattleSystem, false);
  co_await core::GameManager::CollectGC();
  co_return true;
}

void BattleScene::OnInitialize() {
  DataBinding::Notify("BattleSystem");
  DataBinding::Notify("Scene");
  if (EnemyFleetController) {
    for (UnitController* view : EnemyFleetController->UnitControllers) {
      if (auto* animator = view->Animator()) animator->SetBool("Breakdown", false);
    }
  }
  if (DistanceScript && BattleSystem) engine::Forget(DistanceScript->Initialize(BattleSystem->Distance()));
  Attack = false;
}

// Reads the environment from the battle system, so it belongs after NextWave; a missing part is
// passed as the enumerator value 0.
engine::Task<void> BattleScene::SetUpField() {
  return FieldController->Initialized(
      static_cast<LandformId>(BattleSystem->Landform ? BattleSystem->Landform->LandformId() : 0),
      static_cast<WeatherId>(BattleSystem->Weather ? BattleSystem->Weather->WeatherId() : 0),
      static_cast<DayPartId>(BattleSystem->DayPart ? BattleSystem->DayPart->DayPartId() : 0),
      static_cast<SeaLevelId>(BattleSystem->SeaLevel ? BattleSystem->SeaLevel->SeaLevelId() : 0));
}

// The timeline calls this by name at each wave's start; its task is already complete, so there is
// nothing to wait for.
engine::Task<void> BattleScene::OnWaveStart() { return engine::CompletedTask(); }

engine::Task<void> BattleScene::OnWaveEnd() {
  // Reported first, while Wave and Turn still describe the wave that ended.
  if (Stage) core::Analytics::BattleWave(*Stage, BattleSystem->Wave, BattleSystem->Turn);
  co_await NextWave();
  co_await SetUpField();
  if (Strategy && Strategy->StrategyAdmiralsController) Strategy->StrategyAdmiralsController->TurnEnd();
  DataBinding::Notify("BattleSystem");
}

}  // namespace kavro::scenes::battle
