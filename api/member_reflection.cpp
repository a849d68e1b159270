#include "api/member_reflection.h"
#include "api/member_reflection_parts.h"

#include <optional>
#include <string>
#include <utility>

#include "binding/sortable_repeater.h"
#include "base/date_time.h"
#include "data/master/admiral_colors.h"
#include "data/user/gacha_item.h"
#include "data/user/inventory.h"
#include "data/user/mission.h"
#include "data/user/profile.h"
#include "data/user/shipbuilding.h"
#include "data/user/shop.h"
#include "data/user/unlock.h"
#include "battle/engine/battle_unit_status.h"
#include "data/user/unit.h"
#include "data/master/gacha_cost.h"
#include "data/master/reward.h"
#include "data/master/probability_display.h"
#include "engine/core/color.h"
#include "framework/admiral_voice_clip.h"
#include "engine/reflect/registry.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"

namespace kavro::api {
namespace {

using namespace member_reflection;

void RegisterSkillsAndPassives() {
  r::Register<master::Skill>("kavro.api.types.master.Skill")
      .Property("SkillType", &master::Skill::SkillType)
      .Property("SkillPassiveType", &master::Skill::SkillPassiveType)
      .Property("Effect", &master::Skill::Effect)
      .Property("TargetNameDisplay", [](const master::Skill& s) { return OptionalText(s.TargetNameDisplay()); })
      .Method("GetParam1Value", &master::Skill::GetParam1Value)
      .Method("GetParam2Value", &master::Skill::GetParam2Value);
  r::Register<master::SkillRelation>("kavro.api.types.master.SkillRelation")
      .Property("Skills", [](const master::SkillRelation& s) { return s.Skills(); })
      .Property("TargetNameDisplay", &master::SkillRelation::TargetNameDisplay);
  r::Register<master::SkillGrowth>("kavro.api.types.master.SkillGrowth")
      .Method("GetCharge", &master::SkillGrowth::GetCharge);
  r::Register<master::SkillRank>("kavro.api.types.master.SkillRank").Property("Crest", &master::SkillRank::Crest);
  r::Register<master::Effect>("kavro.api.types.master.Effect").Property("IconType", &master::Effect::IconType);
  r::Register<master::SkillEffect>("kavro.api.types.master.SkillEffect")
      .Property("Effect", &master::SkillEffect::Effect)
      .Property("TargetNameDisplay", &master::SkillEffect::TargetNameDisplay);
  r::Register<master::Passive>("kavro.api.types.master.Passive")
      .Property("Effect", &master::Passive::Effect)
      .Property("SkillPassiveType", &master::Passive::SkillPassiveType)
      .Property("BattleEnvironmentNameDisplay", &master::Passive::BattleEnvironmentNameDisplay)
      .Property("BuffTypeDisplay", &master::Passive::BuffTypeDisplay)
      .Property("BuffTypeTag", &master::Passive::BuffTypeTag)
      .Method("GetParam1Value", &master::Passive::GetParam1Value);
}

void RegisterRewardsAndBattleStatus() {
  using R = types::Reward;
  r::Register<R>("kavro.api.types.Reward")
      .Property("Admiral", [](const R& x) { return types::RewardAdmiral(x); })
      .Property("Battleark", [](const R& x) { return types::RewardBattleark(x); })
      .Property("Item", [](const R& x) { return types::RewardItem(x); })
      .Property("IsAdmiral", &R::IsAdmiral)
      .Property("IsBattleark", &R::IsBattleark)
      .Property("IsItem", &R::IsItem)
      .Property("IsNone", &R::IsNone)
      .Property("IsAdmiralNotMaterial", &R::IsAdmiralNotMaterial)
      .Property("IsBattlearkNotMaterial", &R::IsBattlearkNotMaterial)
      .Property("IsExpItem", &R::IsExpItem)
      .Property("IsRavEzede", &R::IsRavEzede)
      .Property("IsAdmiralPoint", &R::IsAdmiralPoint)
      .Property("IsRudPoint", &R::IsRudPoint)
      .Property("IsFriendPoint", &R::IsFriendPoint)
      .Property("IsGreenCrest", &R::IsGreenCrest)
      .Property("IsBlueCrest", &R::IsBlueCrest)
      .Property("IsRedCrest", &R::IsRedCrest)
      .Property("IsMaterial", &R::IsMaterial)
      .Property("IsPoint", &R::IsPoint)
      .Property("RewardItemType", &R::RewardItemType)
      .Property("RewardItemTypeDisplay", &R::RewardItemTypeDisplay)
      .Property("RewardItemAttribute", &R::RewardItemAttribute)
      .Property("RewardName", &R::RewardName)
      .Property("RewardImageId", &R::RewardImageId)
      .Property("ItemDisplay", &R::ItemDisplay)
      .Property("AdmiralDisplay", &R::AdmiralDisplay)
      .Property("BattlearkDisplay", &R::BattlearkDisplay)
      .Property("AdmiralDisplaySimple", &R::AdmiralDisplaySimple)
      .Property("BattlearkDisplaySimple", &R::BattlearkDisplaySimple)
      .Property("PresentItemDisplay", &R::PresentItemDisplay)
      .Property("PresentAdmiralDisplay", &R::PresentAdmiralDisplay)
      .Property("PresentBattlearkDisplay", &R::PresentBattlearkDisplay)
      .Property("CountDisplay", &R::CountDisplay)
      .Property("IsCountDisplay", &R::IsCountDisplay)
      .Property("IsBattleResultItemCountDisplay", &R::IsBattleResultItemCountDisplay);
  using S = user::BattleStatus;
  r::Register<S>("kavro.api.types.user.BattleStatus")
      .Property("Stage", &S::Stage)
      .Property("PointDropItem", &S::PointDropItem)
      .Property("DropItemDisplay", &S::DropItemDisplay)
      .Property("IsRavEzedeExist", &S::IsRavEzedeExist)
      .Property("IsShowRavEzedeOnResult", &S::IsShowRavEzedeOnResult);
}

void RegisterStagesAndWaves() {
  using S = master::Stage;
  r::Register<S>("kavro.api.types.master.Stage")
      .Property("UserStage", &S::UserStage)
      .Property("Parent", &S::Parent)
      .Property("FirstChild", &S::FirstChild)
      .Property("IsValid", &S::IsValid)
      .Property("IsGroup", &S::IsGroup)
      .Property("IsStoryGroup", &S::IsStoryGroup)
      .Property("IsStoryBattle", &S::IsStoryBattle)
      .Property("IsBattle", &S::IsBattle)
      .Property("IsTraining", &S::IsTraining)
      .Property("IsStory", &S::IsStory)
      .Property("IsLabel1Index", &S::IsLabel1Index)
      .Property("IsLabel2Index", &S::IsLabel2Index)
      .Property("IsLabel3Index", &S::IsLabel3Index)
      .Property("IsTutorialBannerDesign", &S::IsTutorialBannerDesign)
      .Property("IsPrologueBannerDesign", &S::IsPrologueBannerDesign)
      .Property("IsGeneral", &S::IsGeneral)
      .Property("HasIconAddress", &S::HasIconAddress)
      .Property("IsBattleDisplay", &S::IsBattleDisplay)
      .Property("IsStoryDisplay", &S::IsStoryDisplay)
      .Property("IsApDisplay", &S::IsApDisplay)
      .Property("IsFlash", &S::IsFlash)
      .Property("IsCleared", &S::IsCleared)
      .Property("IsRelease", &S::IsRelease)
      .Method("CanGuerrillaBattleStart", &S::CanGuerrillaBattleStart)
      .Property("MasterStageCount", &S::MasterStageCount)
      .Method("GetSortieNumberLimit", &S::GetSortieNumberLimit)
      .Property("SortieNumberLimit", &S::SortieNumberLimit)
      .Property("HasSortieNumberLimit", &S::HasSortieNumberLimit)
      .Property("RemainSortieNumberLimit", &S::RemainSortieNumberLimit)
      .Property("CanSortieNumberLimit", &S::CanSortieNumberLimit)
      .Property("MaxSortieNumber", &S::MaxSortieNumber)
      .Property("RemainAddSortieNumber", &S::RemainAddSortieNumber)
      .Property("CanSortieTimeLimitStage", &S::CanSortieTimeLimitStage)
      .Method("GetWave", &S::GetWave)
      .Property("TestWaveCount", &S::TestWaveCount)
      .Property("TestStageWaves", &S::TestStageWaves)
      .Property("SortItemIds", [](const S&) { return S::SortItemIds(); })
      .Method("GetFirstRewardPointList", &S::GetFirstRewardPointList)
      .Property("StoryOnlyFirstRewardList", &S::StoryOnlyFirstRewardList)
      .Method("FirstRewardList", [](const S& s) { return s.FirstRewardList(); })
      .Property("HasFirstRewardPoint", &S::HasFirstRewardPoint)
      .Property("IsRewardFirst", &S::IsRewardFirst)
      .Method("GetRewardPointList", &S::GetRewardPointList)
      .Method("ItemGetList", &S::ItemGetList)
      .Property("IsItemSmallIcon", &S::IsItemSmallIcon)
      .Property("TimeAndWeatherDisplay", &S::TimeAndWeatherDisplay)
      .Property("LandformDisplay", &S::LandformDisplay)
      .Property("EnemyFactionCountDisplay", &S::EnemyFactionCountDisplay)
      .Property("DistanceDisplay", &S::DistanceDisplay)
      .Property("FlasgShipEnemyNameDisplay", &S::FlasgShipEnemyNameDisplay);
  r::Register<master::Stages>("kavro.api.types.master.Stages")
      .Property("Stage", &master::Stages::Stage)
      .Property("ReleaseStageList", &master::Stages::ReleaseStageList)
      .Method("GetGuerrillaBattleStageId", &master::Stages::GetGuerrillaBattleStageId)
      .StaticField("SelectedStageId", &master::Stages::SelectedStageId);
  r::Register<master::ProbabilityItem>("kavro.api.types.master.ProbabilityItem")
      .Property("IsRewardNone", &master::ProbabilityItem::IsRewardNone)
      .Property("IsVisibleAnnotation", &master::ProbabilityItem::IsVisibleAnnotation,
                &master::ProbabilityItem::SetIsVisibleAnnotation);
  using W = master::StageWave;
  r::Register<W>("kavro.api.types.master.StageWave")
      .Property("Enemies", [](const W& w) { return w.Enemies(); })
      .Property("Weather", &W::Weather)
      .Property("Landform", &W::Landform)
      .Property("DayPart", &W::DayPart)
      .Property("SeaLevel", &W::SeaLevel)
      .Property("HasFactionAllEnemy", &W::HasFactionAllEnemy)
      .Property("HasFactionElectEnemy", &W::HasFactionElectEnemy)
      .Property("HasFactionEndEnemy", &W::HasFactionEndEnemy)
      .Property("IsShortDistance", &W::IsShortDistance)
      .Property("IsMiddleDistance", &W::IsMiddleDistance)
      .Property("IsLongDistance", &W::IsLongDistance)
      .Property("IsSuperLongDistance", &W::IsSuperLongDistance);
  r::Register<master::Weather>("kavro.api.types.master.Weather").Property("Type", &master::Weather::Type);
  r::Register<master::Landform>("kavro.api.types.master.Landform").Property("Type", &master::Landform::Type);
  r::Register<master::StageWaveEnemy>("kavro.api.types.master.StageWaveEnemy")
      .Property("Admiral", &master::StageWaveEnemy::Admiral)
      .Property("Battleark", &master::StageWaveEnemy::Battleark);
  r::Register<master::NPC>("kavro.api.types.master.NPC")
      .Property("Admiral", &master::NPC::Admiral)
      .Property("Battleark", &master::NPC::Battleark)
      .Property("AdmiralName", &master::NPC::AdmiralName);
  r::Register<master::Enemy>("kavro.api.types.master.Enemy")
      .Property("Admiral", &master::Enemy::Admiral)
      .Property("Battleark", &master::Enemy::Battleark)
      .Property("AdmiralName", &master::Enemy::AdmiralName)
      .Property("Skill1", &master::Enemy::Skill1)
      .Property("Skill2", &master::Enemy::Skill2);
}

}  // namespace

void RegisterMemberReflection() {
  static const bool once = [] {
    messages::RegisterReflection();
    RegisterAdmiral();
    RegisterBattleark();
    RegisterTunablesAndPlayer();
    RegisterInventoryAndDocks();
    RegisterMissionsAndUnlocks();
    RegisterPlayerUnits();
    RegisterBadgesAndVoices();
    RegisterSkillsAndPassives();
    RegisterRewardsAndBattleStatus();
    RegisterStagesAndWaves();
    RegisterOdds();
    RegisterShopMissionsAndNotices();
    return true;
  }();
  (void)once;
}

}  // namespace kavro::api
