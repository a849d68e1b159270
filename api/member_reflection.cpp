#include "api/member_reflection.h"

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

namespace r = engine::reflect;
namespace master = types::master;
namespace user = types::user;

engine::Color ToEngineColor(data::Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

r::Value OptionalInt(std::optional<int32_t> v) { return v ? r::Value(static_cast<int64_t>(*v)) : r::Value(); }
r::Value OptionalText(const std::optional<std::string>& v) { return v ? r::Value(std::string_view(*v)) : r::Value(); }

// A list of an odds table, or null while its builder left it absent.
template <class L>
const L* Present(const std::optional<L>& list) {
  return list ? &*list : nullptr;
}

// A cost view made from the row, owned together with the row so that it never outlives it.
template <class Row, class Make>
void AddView(r::TypeBuilder<Row>& builder, std::string name, Make make) {
  using View = std::remove_cvref_t<decltype(make(std::declval<const Row&>()))>;
  r::PropertyInfo p;
  p.name = std::move(name);
  p.type = r::TypeRefOf<std::shared_ptr<View>>();
  p.get = [make](const std::shared_ptr<void>& self) -> r::Value {
    auto held = std::make_shared<std::pair<std::shared_ptr<void>, View>>(self, make(*static_cast<const Row*>(self.get())));
    return r::MakeObject(std::shared_ptr<View>(held, &held->second));
  };
  builder.info().AddProperty(std::move(p));
}

void RegisterOdds() {
  using PD = master::ProbabilityDisplay;
  using PT = master::ProbabilityDisplayTable;
  r::Register<PD>("kavro.api.types.master.ProbabilityDisplay")
      .Property("Rarity", [](const PD& d) { return OptionalText(d.Rarity()); })
      .Property("Caption", &PD::Caption)
      .Property("Type", [](const PD& d) { return OptionalText(d.Type()); })
      .Property("ProbabilityRaw", &PD::ProbabilityRaw)
      .Property("Probability", &PD::Probability);
  r::Register<PT>("kavro.api.types.master.ProbabilityDisplayTable")
      .Property("AdmiralRarity", [](const PT& t) { return Present(t.AdmiralRarity); })
      .Property("BattlearkRarity", [](const PT& t) { return Present(t.BattlearkRarity); })
      .Property("AdmiralPickup", [](const PT& t) { return Present(t.AdmiralPickup); })
      .Property("BattlearkPickup", [](const PT& t) { return Present(t.BattlearkPickup); })
      .Property("Admirals", [](const PT& t) { return Present(t.Admirals); })
      .Property("Battlearks", [](const PT& t) { return Present(t.Battlearks); });
  r::Register<master::Gacha>("kavro.api.types.master.Gacha")
      .Property("ProbabilityTable", &master::Gacha::ProbabilityTable)
      .Property("IsHeld", &master::Gacha::IsHeld);
  r::Register<master::Gachas>("kavro.api.types.master.Gachas")
      .Method("GetSortedPublicGachas", &master::Gachas::GetSortedPublicGachas);
  r::Register<master::GachaCost>("kavro.api.types.master.GachaCost")
      .Property("UseCost", [](const master::GachaCost& c) { return master::UseCost(c); })
      .Method("UsePresentCost", [](const master::GachaCost& c, int64_t id) { return master::UsePresentCost(c, id); });

  using S = master::Shipbuilding;
  auto recipe = r::Register<S>("kavro.api.types.master.Shipbuilding");
  recipe.Property("isNormal", &S::isNormal)
      .Property("isFriendDefault", &S::isFriendDefault)
      .Property("isFriend", &S::isFriend)
      .Property("isPickup", &S::isPickup)
      .Property("isTutorial", &S::isTutorial)
      .Property("SpMaterialRareItemCost", &S::SpMaterialRareItemCost)
      .Property("SpMaterialSpRareItemCost", &S::SpMaterialSpRareItemCost)
      .Property("ProbabilityTable", &S::ProbabilityTable);
  AddView(recipe, "ItemCostCount", [](const S& s) { return s.ItemCostCount(); });
  r::Register<S::CostCount>("kavro.api.types.master.Shipbuilding.CostCount")
      .Indexer([](const S::CostCount& c, int32_t itemId) { return c[itemId]; });
  using L = master::Shipbuildings;
  r::Register<L>("kavro.api.types.master.Shipbuildings")
      .Property("PublicShipbuildings", &L::PublicShipbuildings)
      .Property("SortedPublicFriendShipbuildings", &L::SortedPublicFriendShipbuildings)
      .Property("SortedPubliciFriendDefaultShipbuildings", &L::SortedPubliciFriendDefaultShipbuildings)
      .Property("SortedPublicPickupShipbuildings", &L::SortedPublicPickupShipbuildings)
      .Property("SortedPublicNormalShipbuildings", &L::SortedPublicNormalShipbuildings)
      .Property("SortedPublicShipbuildings", &L::SortedPublicShipbuildings);
  using B = master::Blueprint;
  auto blueprint = r::Register<B>("kavro.api.types.master.Blueprint");
  blueprint.Property("MasterBattleark", &B::MasterBattleark)
      .Property("ItemCount", &B::ItemCount)
      .Property("Time", &B::Time);
  AddView(blueprint, "ItemCostCount", [](const B& b) { return b.ItemCostCount(); });
  r::Register<B::CostCount>("kavro.api.types.master.Blueprint.CostCount")
      .Indexer([](const B::CostCount& c, int32_t itemId) { return c[itemId]; });
  r::Register<master::Blueprints>("kavro.api.types.master.Blueprints")
      .Property("HasBlueprintList", &master::Blueprints::HasBlueprintList);
}

void RegisterShopMissionsAndNotices() {
  using I = master::Item;
  r::Register<I>("kavro.api.types.master.Item")
      .Property("IsPrism", &I::IsPrism)
      .Property("IsPoint", &I::IsPoint)
      .Property("IsCrest", &I::IsCrest)
      .Property("IsBlueprint", &I::IsBlueprint);
  r::Register<master::Items>("kavro.api.types.master.Items")
      .Property("DisplayItems", &master::Items::DisplayItems);
  r::Register<master::Shop>("kavro.api.types.master.Shop")
      .Property("ItemTypeNameDisplay", &master::Shop::ItemTypeNameDisplay);
  using H = master::Shops;
  r::Register<H>("kavro.api.types.master.Shops")
      .Property("AdmiralPointList", &H::AdmiralPointList)
      .Property("RudPointList", &H::RudPointList)
      .Property("AdmiralPowerupList", &H::AdmiralPowerupList)
      .Property("AdmiralEvolveList", &H::AdmiralEvolveList)
      .Property("SkillPowerupList", &H::SkillPowerupList)
      .Property("BattlearkPowerupList", &H::BattlearkPowerupList)
      .Property("BattlearkEvolveList", &H::BattlearkEvolveList);
  using M = master::Mission;
  r::Register<M>("kavro.api.types.master.Mission")
      .Property("IdDisplay", &M::IdDisplay)
      .Property("EndDateLocal", &M::EndDateLocal)
      .Property("ServerTime", &M::ServerTime)
      .Property("IsItem", &M::IsItem)
      .Property("MainReward", &M::MainReward)
      .Property("MainRewardCount", &M::MainRewardCount)
      .Property("RemainingTimeDisplay", &M::RemainingTimeDisplay);
  r::Register<master::Bundle>("kavro.api.types.master.Bundle").Property("Size", &master::Bundle::Size);
  using N = master::Notification;
  r::Register<N>("kavro.api.types.master.Notification")
      .Property("StartDateTime", &N::StartDateTime)
      .Property("EndDateTime", &N::EndDateTime)
      .Property("StartDateDisplay", &N::StartDateDisplay)
      .Property("IsActive", &N::IsActive)
      .Property("IsNewInformation", &N::IsNewInformation)
      .Property("HasImage", &N::HasImage);
  using NS = master::Notifications;
  r::Register<NS>("kavro.api.types.master.Notifications")
      .Property("NotificationCount", &NS::NotificationCount)
      .Property("NormalNotificationList", &NS::NormalNotificationList)
      .Property("SimplicityNormalNotificationList", &NS::SimplicityNormalNotificationList)
      .Property("HasNormalNotification", &NS::HasNormalNotification)
      .Property("BugNotificationList", &NS::BugNotificationList)
      .Property("SimplicityBugNotificationList", &NS::SimplicityBugNotificationList)
      .Property("HasBugNotification", &NS::HasBugNotification)
      .Property("MemberNotificationList", &NS::MemberNotificationList)
      .Property("SimplicityMemberNotificationList", &NS::SimplicityMemberNotificationList)
      .Property("HasMemberNotification", &NS::HasMemberNotification);
  // Date-times of the views above: their calendar fields and their text.
  using D = ::base::DateTime;
  r::Register<D>("System.DateTime")
      .Property("Year", &D::Year)
      .Property("Month", &D::Month)
      .Property("Day", &D::Day)
      .Property("Hour", &D::Hour)
      .Property("Minute", &D::Minute)
      .Property("Second", &D::Second)
      .Text([](const D& d) { return d.ToString(); });
}

void RegisterAdmiral() {
  using A = master::Admiral;
  using S = A::Status;
  using D = A::StatusDisplay;
  r::Register<S>("kavro.api.types.master.Admiral.Status")
      .Field("Hp", &S::Hp).Field("Def", &S::Def).Field("Avd", &S::Avd).Field("Rep", &S::Rep).Field("Luk", &S::Luk)
      .Field("ShortAtk", &S::ShortAtk).Field("MiddleAtk", &S::MiddleAtk).Field("LongAtk", &S::LongAtk)
      .Field("ShortAcc", &S::ShortAcc).Field("MiddleAcc", &S::MiddleAcc).Field("LongAcc", &S::LongAcc);
  r::Register<D>("kavro.api.types.master.Admiral.StatusDisplay")
      .Field("Hp", &D::Hp).Field("Def", &D::Def).Field("Avd", &D::Avd).Field("Rep", &D::Rep).Field("Luk", &D::Luk)
      .Field("ShortAtk", &D::ShortAtk).Field("MiddleAtk", &D::MiddleAtk).Field("LongAtk", &D::LongAtk)
      .Field("ShortAcc", &D::ShortAcc).Field("MiddleAcc", &D::MiddleAcc).Field("LongAcc", &D::LongAcc);
  r::Register<A>("kavro.api.types.master.Admiral")
      .Property("StatusMinDisplay", &A::StatusMinDisplay)
      .Property("Skill1Data", &A::Skill1Data)
      .Property("Skill2Data", &A::Skill2Data)
      .Property("ArmamentAdmiral", &A::ArmamentAdmiral)
      .Property("LeaderBadgePassive", &A::LeaderBadgePassive)
      .Property("PersonalBadgePassives", &A::PersonalBadgePassives)
      .Property("HasPersonalBadge", &A::HasPersonalBadge)
      .Property("HasLeaderBadge", &A::HasLeaderBadge)
      .Property("MaxEvolveStage", &A::MaxEvolveStage)
      .Property("MaxLevel", &A::MaxLevel)
      .Property("MaxAdmiralBound", [](const A& a) { return OptionalInt(a.MaxAdmiralBound()); })
      .Property("PowerupCost", &A::PowerupCost)
      .Property("IsArmament", &A::IsArmament)
      .Property("IsFactionAll", &A::IsFactionAll)
      .Property("IsFactionElect", &A::IsFactionElect)
      .Property("IsFactionEnd", &A::IsFactionEnd)
      .Property("IsAdmiral", &A::IsAdmiral)
      .Property("IsExpItem", &A::IsExpItem)
      .Property("IsTakomiral", &A::IsTakomiral)
      .Property("CanGrowth", &A::CanGrowth)
      .Property("ArcanaType", &A::ArcanaType)
      .Property("SubArcanaType", &A::SubArcanaType)
      .Property("RarityStars", &A::RarityStars)
      .Property("RarityDisplay", &A::RarityDisplay)
      .Property("ENGLISH_NAME", &A::ENGLISH_NAME)
      .Property("ColummNameDisplay", &A::ColummNameDisplay)
      .Property("SimpleNameDisplay", &A::SimpleNameDisplay)
      .Property("ArmamentTypeDisplay", &A::ArmamentTypeDisplay)
      .Property("ShipType", &A::ShipType)
      .Property("SpecialtyShipName", &A::SpecialtyShipName)
      .Property("FactionNameTag", &A::FactionNameTag)
      .Property("SkillPointFactionNameTag", &A::SkillPointFactionNameTag)
      .Property("FactionName", &A::FactionName)
      .Property("AbbreviationFactionName", &A::AbbreviationFactionName)
      .Property("CrestName", &A::CrestName)
      .Property("AttributeType", &A::AttributeType)
      .Property("ArcanaName", &A::ArcanaName)
      .Property("AdmiralColor", [](const A& a) { return ToEngineColor(master::AdmiralColorOf(a)); })
      .Property("CircleColor", [](const A& a) { return ToEngineColor(master::CircleColorOf(a)); });
  r::Register<master::Admirals>("kavro.api.types.master.Admirals")
      .Property("DisplayAdmirals", &master::Admirals::DisplayAdmirals)
      .StaticField("ADMIRAL_NUMBER", &master::Admirals::ADMIRAL_NUMBER);
  r::Register<master::MasterAdmiralNormalBadge>("kavro.api.types.master.MasterAdmiralNormalBadge")
      .Property("Passive", &master::MasterAdmiralNormalBadge::Passive);
  r::Register<master::AdmiralVoice>("kavro.api.types.master.AdmiralVoice")
      .Property("VoiceTypeAddress", &master::AdmiralVoice::VoiceTypeAddress)
      .Property("AdmiralVoiceData", [](const master::AdmiralVoice& v) { return master::GetAdmiralVoiceData(v); },
                [](master::AdmiralVoice& v, engine::media::AudioClipPtr clip) { master::SetAdmiralVoiceData(v, std::move(clip)); });
}

void RegisterBattleark() {
  using B = master::Battleark;
  using S = B::Status;
  using D = B::StatusDisplay;
  r::Register<S>("kavro.api.types.master.Battleark.Status")
      .Field("Hp", &S::Hp).Field("Def", &S::Def).Field("Avd", &S::Avd).Field("Rep", &S::Rep)
      .Field("ShortAtk", &S::ShortAtk).Field("MiddleAtk", &S::MiddleAtk).Field("LongAtk", &S::LongAtk)
      .Field("ShortAcc", &S::ShortAcc).Field("MiddleAcc", &S::MiddleAcc).Field("LongAcc", &S::LongAcc)
      .Field("ShortCount", &S::ShortCount).Field("MiddleCount", &S::MiddleCount).Field("LongCount", &S::LongCount);
  r::Register<D>("kavro.api.types.master.Battleark.StatusDisplay")
      .Field("Hp", &D::Hp).Field("Def", &D::Def).Field("Rep", &D::Rep).Field("Avd", &D::Avd)
      .Field("ShortAtk", &D::ShortAtk).Field("MiddleAtk", &D::MiddleAtk).Field("LongAtk", &D::LongAtk)
      .Field("ShortAcc", &D::ShortAcc).Field("MiddleAcc", &D::MiddleAcc).Field("LongAcc", &D::LongAcc)
      .Field("ShortCount", &D::ShortCount).Field("MiddleCount", &D::MiddleCount).Field("LongCount", &D::LongCount);
  r::Register<B>("kavro.api.types.master.Battleark")
      .Property("StatusMinDisplay", &B::StatusMinDisplay)
      .Property("IsSmallShip", &B::IsSmallShip)
      .Property("IsMediumShip", &B::IsMediumShip)
      .Property("IsLargeShip", &B::IsLargeShip)
      .Property("IsContainerShip", &B::IsContainerShip)
      .Property("IsPowerUpItem", &B::IsPowerUpItem)
      .Property("IsBattleark", &B::IsBattleark)
      .Property("IsExpItem", &B::IsExpItem)
      .Property("ShipTypeName", &B::ShipTypeName)
      .Property("ShipTypeTag", &B::ShipTypeTag)
      .Property("FireTypeName", &B::FireTypeName)
      .Property("ArmamentTypeDisplay", &B::ArmamentTypeDisplay)
      .Property("JoinShipName", &B::JoinShipName)
      .Property("ShipMakerName", &B::ShipMakerName)
      .Property("ShipMakerEnglishName", &B::ShipMakerEnglishName)
      .Property("ENGILISH_MAKER_NAME", &B::ENGILISH_MAKER_NAME)
      .Property("ENGLISH_NAME", &B::ENGLISH_NAME)
      .Property("RarityStars", &B::RarityStars)
      .Property("RarityDisplay", &B::RarityDisplay)
      .Property("ColummNameDisplay", &B::ColummNameDisplay)
      .Property("HasSituationCorrectionId", &B::HasSituationCorrectionId)
      .Property("ShipPassives", &B::ShipPassives)
      .Property("MaxEvolveStage", &B::MaxEvolveStage)
      .Property("PowerupCost", &B::PowerupCost);
  r::Register<master::Battlearks>("kavro.api.types.master.Battlearks")
      .Property("DisplayBattlearks", &master::Battlearks::DisplayBattlearks);
}

void RegisterTunablesAndPlayer() {
  using T = master::Setting;
  r::Register<T>("kavro.api.types.master.Setting")
      .Property("EnemyHpScale", &T::EnemyHpScale)
      .Property("EnemyAtkScale", &T::EnemyAtkScale)
      .Property("EnemyDefScale", &T::EnemyDefScale)
      .Property("BattleCriticalRate", &T::BattleCriticalRate)
      .Property("BattleCriticalLukRate", &T::BattleCriticalLukRate)
      .Property("BattleCriticalDamageRate", &T::BattleCriticalDamageRate)
      .Property("BattleBaseHitRate", &T::BattleBaseHitRate)
      .Property("BattleMinimumDamage", &T::BattleMinimumDamage)
      .Property("BattleResistRate", &T::BattleResistRate)
      .Property("BattleWeakRate", &T::BattleWeakRate)
      .Property("BattleAttributeRate", &T::BattleAttributeRate)
      .Property("AdmiralGrowthVeryEarlyCoeff", &T::AdmiralGrowthVeryEarlyCoeff)
      .Property("AdmiralGrowthEarlyCoeff", &T::AdmiralGrowthEarlyCoeff)
      .Property("AdmiralGrowthLateCoeff", &T::AdmiralGrowthLateCoeff)
      .Property("AdmiralGrowthVeryLateCoeff", &T::AdmiralGrowthVeryLateCoeff)
      .Property("BattlearkGrowthVeryEarlyCoeff", &T::BattlearkGrowthVeryEarlyCoeff)
      .Property("BattlearkGrowthEarlyCoeff", &T::BattlearkGrowthEarlyCoeff)
      .Property("BattlearkGrowthLateCoeff", &T::BattlearkGrowthLateCoeff)
      .Property("BattlearkGrowthVeryLateCoeff", &T::BattlearkGrowthVeryLateCoeff);
  using P = user::Profile;
  r::Register<P>("kavro.api.types.user.Profile")
      .Property("FavoriteAdmiral", &P::FavoriteAdmiral)
      .Property("SpecialFavoriteAdmiral", [](const P& p) { return user::SpecialFavoriteAdmiralOf(p); })
      .Property("IsSpecialFavoriteAdmiralSet", &P::IsSpecialFavoriteAdmiralSet)
      .Property("IsHallam", &P::IsHallam)
      .Property("FavoriteAdmiralDisplay", [](const P& p) { return user::FavoriteAdmiralDisplayOf(p); })
      .Property("IsFavoriteAdmiralDisplay", &P::IsFavoriteAdmiralDisplay)
      .Property("SupportUnit", [](const P& p) { return user::SupportUnitOf(p); })
      .Property("CurrentExperimentPointDisplay", &P::CurrentExperimentPointDisplay)
      .Property("NextExperimentPointDisplay", &P::NextExperimentPointDisplay)
      .Property("IsAdmiralUpperLimit", &P::IsAdmiralUpperLimit)
      .Property("IsBattlearkUpperLimit", &P::IsBattlearkUpperLimit)
      .Property("AdmiralUpperLimitTextColor", [](const P& p) { return ToEngineColor(user::AdmiralUpperLimitTextColor(p)); })
      .Property("BattlearkUpperLimitTextColor", [](const P& p) { return ToEngineColor(user::BattlearkUpperLimitTextColor(p)); })
      .StaticField("OverAdmiralNumber", &P::OverAdmiralNumber)
      .StaticField("OverBattlearkNumber", &P::OverBattlearkNumber)
      .Property("MaxGachaAdmiral", &P::MaxGachaAdmiral)
      .Property("MaxGachaBattleark", &P::MaxGachaBattleark)
      .Property("IsGachaAdmiralUpperLimit", &P::IsGachaAdmiralUpperLimit)
      .Property("IsGachaBattlearkUpperLimit", &P::IsGachaBattlearkUpperLimit)
      .Property("GachaAdmiralUpperLimitTextColor", [](const P& p) { return ToEngineColor(user::GachaAdmiralUpperLimitTextColor(p)); })
      .Property("GachaBattlearkUpperLimitTextColor",
                [](const P& p) { return ToEngineColor(user::GachaBattlearkUpperLimitTextColor(p)); })
      .Method("GetRemainingApAllRecoverSecond", &P::GetRemainingApAllRecoverSecond);
  r::Register<user::User>("kavro.api.types.user.User")
      .Method("GetLevelExperience", &user::User::GetLevelExperience)
      .Method("GetCurrentLevelExperience", &user::User::GetCurrentLevelExperience);
  r::Register<user::Friends>("kavro.api.types.user.Friends")
      .Property("NotificationCount", &user::Friends::NotificationCount)
      .Property("NotificationCountDisplay", &user::Friends::NotificationCountDisplay)
      .Property("FriendCount", &user::Friends::FriendCount);
  r::Register<master::Bundle>("kavro.api.types.master.Bundle").Property("Size", &master::Bundle::Size);
}

void RegisterInventoryAndDocks() {
  using I = user::Inventorys;
  r::Register<I::ItemCount>("kavro.api.types.user.Inventorys.ItemCount")
      .Indexer([](const I::ItemCount& c, int32_t id) { return c[id]; });
  r::Register<I::ItemLimitCount>("kavro.api.types.user.Inventorys.ItemLimitCount")
      .Indexer([](const I::ItemLimitCount& c, int32_t id) { return c[id]; });
  r::Register<I>("kavro.api.types.user.Inventorys")
      .StaticField("SP_MATERIAL_RARE", &I::SP_MATERIAL_RARE)
      .StaticField("SP_MATERIAL_SP_RARE", &I::SP_MATERIAL_SP_RARE)
      .StaticField("TICKET_GACHA_01", &I::TICKET_GACHA_01)
      .StaticField("TICKET_GACHA_10", &I::TICKET_GACHA_10)
      .StaticField("USE_ITEM_ALL_AP_RECOVER", &I::USE_ITEM_ALL_AP_RECOVER)
      .StaticField("USE_ITEM_RATIO_AP_RECOVER", &I::USE_ITEM_RATIO_AP_RECOVER)
      .StaticField("USE_ITEM_FIXED_AP_RECOVER", &I::USE_ITEM_FIXED_AP_RECOVER)
      .Property("Count", &I::Count)
      .Property("LimitCount", &I::LimitCount)
      .Property("RavEzedeFree", &I::RavEzedeFree)
      .Property("RavEzedePayed", &I::RavEzedePayed)
      .Property("RavEzede", &I::RavEzede)
      .Property("AdmiralPoint", &I::AdmiralPoint)
      .Property("RudPoint", &I::RudPoint)
      .Property("FriendPoint", &I::FriendPoint)
      .Property("GreenCrest", &I::GreenCrest)
      .Property("BlueCrest", &I::BlueCrest)
      .Property("RedCrest", &I::RedCrest)
      .Property("FastBuildTicket", &I::FastBuildTicket)
      .Property("BuildingMaterialA", &I::BuildingMaterialA)
      .Property("BuildingMaterialB", &I::BuildingMaterialB)
      .Property("BuildingMaterialC", &I::BuildingMaterialC)
      .Property("BuildingMaterialD", &I::BuildingMaterialD)
      .Property("RavEzedeDisplay", &I::RavEzedeDisplay)
      .Property("AdmiralPointDisplay", &I::AdmiralPointDisplay)
      .Property("RudPointDisplay", &I::RudPointDisplay)
      .Property("MaxFastBuildingTicket", &I::MaxFastBuildingTicket)
      .Property("TotalBlueprint", &I::TotalBlueprint)
      .Method("GetInventory", &I::GetInventory)
      .Method("GetUsePresentInventory", &I::GetUsePresentInventory)
      .Property("UnreceivedPresents", &I::UnreceivedPresents)
      .Property("AcceptableUnreceivedPresents", &I::AcceptableUnreceivedPresents)
      .Property("ReceivedPresents", &I::ReceivedPresents)
      .Property("UnreceivedPresentsCount", &I::UnreceivedPresentsCount)
      .Property("ReceivedPresentsCount", &I::ReceivedPresentsCount)
      .Property("NotificationCount", &I::NotificationCount)
      .Property("NotificationCountDisplay", &I::NotificationCountDisplay);
  r::Register<user::Inventory>("kavro.api.types.user.Inventory")
      .Property("MasterItem", [](const user::Inventory& e) { return user::MasterItemOf(e); })
      .Property("IsUsePresent", &user::Inventory::IsUsePresent)
      .Property("IsSpecialGachaTicket", &user::Inventory::IsSpecialGachaTicket)
      .Property("IsApRecover", &user::Inventory::IsApRecover);
  r::Register<user::Item>("kavro.api.types.user.Item")
      .Property("Master", [](const user::Item& i) { return user::MasterItemOf(i); });
  using Pr = user::Present;
  r::Register<Pr>("kavro.api.types.user.Present")
      .Property("EndDateLocal", &Pr::EndDateLocal)
      .Property("ReceivedDateLocal", &Pr::ReceivedDateLocal)
      .Property("ServerTime", &Pr::ServerTime)
      .Property("MainReward", &Pr::MainReward)
      .Property("MainRewardCount", &Pr::MainRewardCount)
      .Property("EndDateDisplay", &Pr::EndDateDisplay)
      .Property("ReceivedDateDisplay", &Pr::ReceivedDateDisplay);
  using D = user::ShipbuildingProgress;
  r::Register<D>("kavro.api.types.user.ShipbuildingProgress")
      .Property("MasterBattleark", [](const D& d) { return user::MasterBattlearkOf(d); })
      .Property("Time", &D::Time)
      .Method("GetRemainingSecond", &D::GetRemainingSecond)
      .Method("RemainingTime", &D::RemainingTime)
      .Method("HomeRemainingTime", &D::HomeRemainingTime)
      .Property("ProgressPercent", &D::ProgressPercent)
      .Property("ProgressPercentInt", &D::ProgressPercentInt)
      .Property("ProgressPercentDisplay", &D::ProgressPercentDisplay)
      .Property("IsBuilding", &D::IsBuilding)
      .Property("IsBuildingComplete", &D::IsBuildingComplete)
      .Property("DockName", &D::DockName)
      .Property("RapidTicketCount", &D::RapidTicketCount);
  r::Register<user::ShipbuildingProgresses>("kavro.api.types.user.ShipbuildingProgresses")
      .Property("NotificationCount", &user::ShipbuildingProgresses::NotificationCount)
      .Property("IsBuildingCount", &user::ShipbuildingProgresses::IsBuildingCount)
      .Property("NotificationCountDisplay", &user::ShipbuildingProgresses::NotificationCountDisplay);
  using G = user::GachaItem;
  r::Register<G>("kavro.api.types.user.GachaItem")
      .Property("Admiral", [](const G& g) { return user::AdmiralOf(g); })
      .Property("Battleark", [](const G& g) { return user::BattlearkOf(g); })
      .Property("GachaItemType", &G::GachaItemType)
      .Property("IsAdmiral", &G::IsAdmiral)
      .Property("IsBattleark", &G::IsBattleark)
      .Property("IsAdmiralNotMaterial", &G::IsAdmiralNotMaterial)
      .Property("IsBattlearkNotMaterial", &G::IsBattlearkNotMaterial)
      .Property("Id", &G::Id)
      .Property("IsAdmiralArmament", &G::IsAdmiralArmament)
      .Property("ResultItem", [](const G& g) { return user::ResultItemOf(g); })
      .Property("Rarity", &G::Rarity)
      .Property("GachaRarityColor", [](const G& g) { return ToEngineColor(user::GachaRarityColorOf(g)); })
      .StaticMethod("GetRarityColor", [](int32_t rarity) { return ToEngineColor(user::GetRarityColor(rarity)); })
      .Property("GachaItemAttribute", &G::GachaItemAttribute)
      .Property("GachaItemIcon", &G::GachaItemIcon);
  r::Register<user::Shop>("kavro.api.types.user.Shop")
      .Property("MasterShop", [](const user::Shop& s) { return user::MasterShopOf(s); });
  r::Register<user::Shops>("kavro.api.types.user.Shops")
      .Property("FastBuildRecord", &user::Shops::FastBuildRecord);
}


void RegisterMissionsAndUnlocks() {
  using MD = user::MissionDetail;
  r::Register<MD>("kavro.api.types.user.MissionDetail")
      .Property("Master", [](const MD& d) { return user::MasterOf(d); })
      .Property("MasterCount", &MD::MasterCount)
      .Property("IsReceive", &MD::IsReceive)
      .Property("IsComplete", &MD::IsComplete)
      .Property("IsWaitingForReceive", &MD::IsWaitingForReceive)
      .Property("CountDisplay", &MD::CountDisplay)
      .Property("EndDateLocal", &MD::EndDateLocal)
      .Property("RemainingTimeDisplay", &MD::RemainingTimeDisplay);
  using M = user::Mission;
  r::Register<M>("kavro.api.types.user.Mission")
      .Property("DailyList", &M::DailyList)
      .Property("WeeklyList", &M::WeeklyList)
      .Property("MainList", &M::MainList)
      .Property("LoungeList", &M::LoungeList)
      .Property("NotReceivedDailyMission", &M::NotReceivedDailyMission)
      .Property("NotReceivedEventMission", &M::NotReceivedEventMission)
      .Property("NotReceivedMainMission", &M::NotReceivedMainMission)
      .Property("NotReceivedWeeklyMission", &M::NotReceivedWeeklyMission)
      .Property("NotReceivedLoungeMission", &M::NotReceivedLoungeMission)
      .Property("NotReceivedDailyMissionDisplay", &M::NotReceivedDailyMissionDisplay)
      .Property("NotReceivedEventMissionDisplay", &M::NotReceivedEventMissionDisplay)
      .Property("NotReceivedMainMissionDisplay", &M::NotReceivedMainMissionDisplay)
      .Property("NotReceivedWeeklyMissionDisplay", &M::NotReceivedWeeklyMissionDisplay)
      .Property("NotReceivedLoungeMissionDisplay", &M::NotReceivedLoungeMissionDisplay)
      .Property("NotificationCount", &M::NotificationCount)
      .Property("NotificationCountDisplay", &M::NotificationCountDisplay);
  using U = user::Unlock;
  r::Register<U>("kavro.api.types.user.Unlock")
      .Property("UnlockAdmiralGroup", &U::UnlockAdmiralGroup)
      .Property("AllList", &U::AllList)
      .Property("AttrAllList", &U::AttrAllList)
      .Property("AttrElectList", &U::AttrElectList)
      .Property("AttrEndList", &U::AttrEndList)
      .Property("AllListDisplay", &U::AllListDisplay)
      .Property("AttrAllListDisplay", &U::AttrAllListDisplay)
      .Property("AttrElectListDisplay", &U::AttrElectListDisplay)
      .Property("AttrEndListDisplay", &U::AttrEndListDisplay);
  r::Register<user::UnlockAdmiral>("kavro.api.types.user.UnlockAdmiral")
      .Property("Admiral", [](const user::UnlockAdmiral& e) { return user::AdmiralOf(e); });
}

template <class T, size_t N>
std::vector<T> ToVector(const std::array<T, N>& a) { return std::vector<T>(a.begin(), a.end()); }

// The stat, cost and display members that a fleet slot unit and a lent unit share.
template <class T>
void RegisterUnitStats(r::TypeBuilder<T> type) {
  type.Property("Hp", &T::Hp)
      .Property("Def", &T::Def)
      .Property("Avd", &T::Avd)
      .Property("Rep", &T::Rep)
      .Property("Luk", &T::Luk)
      .Property("ShortAtk", &T::ShortAtk)
      .Property("MiddleAtk", &T::MiddleAtk)
      .Property("LongAtk", &T::LongAtk)
      .Property("ShortAcc", &T::ShortAcc)
      .Property("MiddleAcc", &T::MiddleAcc)
      .Property("LongAcc", &T::LongAcc)
      .Property("Atk", [](const T& u) { return ToVector(u.Atk()); })
      .Property("Acc", [](const T& u) { return ToVector(u.Acc()); })
      .Property("Count", [](const T& u) { return ToVector(u.Count()); })
      .Property("AdmiralCost", &T::AdmiralCost)
      .Property("BattlearkCost", &T::BattlearkCost)
      .Property("Cost", &T::Cost)
      .Property("AvdDisplay", &T::AvdDisplay)
      .Property("ShortAccDisplay", &T::ShortAccDisplay)
      .Property("MiddleAccDisplay", &T::MiddleAccDisplay)
      .Property("LongAccDisplay", &T::LongAccDisplay)
      .Property("TotalValue", &T::TotalValue);
}

void RegisterBadgesAndVoices() {
  r::Register<types::ItemList>("kavro.api.types.ItemList").Property("Master", &types::ItemList::Master);
  r::Register<types::NormalBadge>("kavro.api.types.NormalBadge")
      .Property("Passive", &types::NormalBadge::Passive)
      .Property("NextLevel", &types::NormalBadge::NextLevel);
  using V = user::Voice;
  r::Register<V>("kavro.api.types.user.Voice")
      .Property("MasterAdmiral", &V::MasterAdmiral)
      .Method("GetNormalAdmiralVoices", &V::GetNormalAdmiralVoices);
}

void RegisterPlayerUnits() {
  using A = user::Admiral;
  r::Register<A::Skill1Material>("kavro.api.types.user.Admiral.Skill1Material")
      .Field("Crest", &A::Skill1Material::Crest)
      .Field("Material", &A::Skill1Material::Material);
  r::Register<A>("kavro.api.types.user.Admiral")
      .Property("Master", &A::Master)
      .Property("Cost", &A::Cost)
      .Property("Locked", &A::Locked)
      .Property("IsFavoriteAdmiral", &A::IsFavoriteAdmiral)
      .Property("HasNormalBadge", &A::HasNormalBadge)
      .Property("HasSpecialBadge", &A::HasSpecialBadge)
      .Property("Skills", [](const A& a) { return a.Skills(); })
      .Property("Skill1Enable", &A::Skill1Enable)
      .Property("Skill2Enable", &A::Skill2Enable)
      .Property("RawStatus", [](const A& a) { return a.RawStatus(); })
      .Property("Status", [](const A& a) { return a.Status(); })
      .Property("StatusDisplay", [](const A& a) { return a.StatusDisplay(); })
      .Property("TotalValue", &A::TotalValue)
      .Property("IsLukMax", &A::IsLukMax)
      .Property("MaxLevel", &A::MaxLevel)
      .Property("IsMaxLevel", &A::IsMaxLevel)
      .Property("IsFinalMaxLevel", &A::IsFinalMaxLevel)
      .Property("NextMaxLevel", &A::NextMaxLevel)
      .Property("NextEvolveStage", &A::NextEvolveStage)
      .Property("NextLevelExperiment", &A::NextLevelExperiment)
      .Property("NextSkillLevel", &A::NextSkillLevel)
      .Property("Skill1ChargeDisplay", &A::Skill1ChargeDisplay)
      .Property("NextSkill1ChargeDisplay", &A::NextSkill1ChargeDisplay)
      .Property("Skill1ParamDisplay", [](const A& a) { return OptionalText(a.Skill1ParamDisplay()); })
      .Property("NextSkill1ParamDisplay", [](const A& a) { return OptionalText(a.NextSkill1ParamDisplay()); })
      .Property("SkillMaterial", &A::SkillMaterial)
      .Field("HasFormationAnnotation", &A::HasFormationAnnotation)
      .Field("HasSupportFormationAnnotation", &A::HasSupportFormationAnnotation)
      .Field("HasLevelMaxAnnotation", &A::HasLevelMaxAnnotation)
      .Field("HasLastEvolutionAnnotation", &A::HasLastEvolutionAnnotation)
      .Field("HasArmamentAnnotation", &A::HasArmamentAnnotation)
      .Field("HasAwakenAnnotation", &A::HasAwakenAnnotation)
      .Field("HasSkillLevelMaxAnnotation", &A::HasSkillLevelMaxAnnotation)
      .Field("HasBadgeLevelMaxAnnotation", &A::HasBadgeLevelMaxAnnotation)
      .Field("HasFavoriteAnnotation", &A::HasFavoriteAnnotation)
      .Field("HasBaseSelectAnnotation", &A::HasBaseSelectAnnotation)
      .Field("HasSteerableUnavailableAnnotation", &A::HasSteerableUnavailableAnnotation)
      .Method("IsAvailable", [](const A& a, std::shared_ptr<user::Battleark> b) { return a.IsAvailable(b.get()); })
      .Method("GetDifferenceStatus", &A::GetDifferenceStatus)
      .Method("NextLevel", &A::NextLevel)
      .Method("CalcExperiment", &A::CalcExperiment)
      .Method("GetLevelNextExperience", &A::GetLevelNextExperience)
      .Method("GetBondsLevelNextExperience", &A::GetBondsLevelNextExperience)
      .Method("GetKey", [](const A& a) { return a.GetKey(); })
      .Method("SortOrder", [](const A& a, int32_t key) { return a.SortOrder(key); })
      .Method("Filter", [](const A& a, int32_t key) { return a.Filter(key); })
      .StaticMethod("GetUpperLimitLevel", &A::GetUpperLimitLevel);
  core::repeater::RegisterSortable<A>();

  using B = user::Battleark;
  r::Register<B>("kavro.api.types.user.Battleark")
      .Property("Master", &B::Master)
      .Property("Cost", &B::Cost)
      .Property("Locked", &B::Locked)
      .Property("RawStatus", [](const B& b) { return b.RawStatus(); })
      .Property("Status", [](const B& b) { return b.Status(); })
      .Property("StatusDisplay", [](const B& b) { return b.StatusDisplay(); })
      .Property("TotalValue", &B::TotalValue)
      .Property("MaxLevel", &B::MaxLevel)
      .Property("NextMaxLevel", &B::NextMaxLevel)
      .Property("NextLevelExperiment", &B::NextLevelExperiment)
      .Field("HasFormationAnnotation", &B::HasFormationAnnotation)
      .Field("HasSupportFormationAnnotation", &B::HasSupportFormationAnnotation)
      .Field("HasLvMaxAnnotation", &B::HasLvMaxAnnotation)
      .Field("HasLastEvolutionAnnotation", &B::HasLastEvolutionAnnotation)
      .Field("HasBaseSelectAnnotation", &B::HasBaseSelectAnnotation)
      .Field("HasSteerableUnavailableAnnotation", &B::HasSteerableUnavailableAnnotation)
      .Method("IsAvailable", [](const B& b, std::shared_ptr<user::Admiral> a) { return b.IsAvailable(a.get()); })
      .Method("NextLevel", &B::NextLevel)
      .Method("CalcExperiment", &B::CalcExperiment)
      .Method("GetDifferenceStatus", &B::GetDifferenceStatus)
      .Method("GetKey", [](const B& b) { return b.GetKey(); })
      .Method("SortOrder", [](const B& b, int32_t key) { return b.SortOrder(key); })
      .Method("Filter", [](const B& b, int32_t key) { return b.Filter(key); });
  core::repeater::RegisterSortable<B>();

  using U = user::Unit;
  auto unit = r::Register<U>("kavro.api.types.user.Unit");
  unit.Field("Admiral", &U::Admiral)
      .Field("Battleark", &U::Battleark)
      .Field("Deck", &U::Deck)
      .Field("IsSupport", &U::IsSupport)
      .Field("IsMobAdmiral", &U::IsMobAdmiral)
      .Field("IsMobBattleark", &U::IsMobBattleark)
      .Property("MobSex", [](const U& u) { return u.MobSex ? r::Value(*u.MobSex) : r::Value(); })
      .Property("AdmiralId", &U::AdmiralId)
      .Property("BattlearkId", &U::BattlearkId)
      .Property("IsUnitExist", &U::IsUnitExist)
      .Method("SetAdmiral", &U::SetAdmiral)
      .Method("SetBattleark", &U::SetBattleark)
      .Method("Clone", &U::Clone)
      .Property("HasAdmiral", &U::HasAdmiral)
      .Property("HasBattleark", &U::HasBattleark)
      .Property("HasUnit", &U::HasUnit)
      .Property("IsMob", &U::IsMob)
      .Property("IsEmptyAdmiral", &U::IsEmptyAdmiral)
      .Property("IsEmptyBattleark", &U::IsEmptyBattleark)
      .Property("IsEmpty", &U::IsEmpty)
      .Property("IsNormalUnitEmpty", &U::IsNormalUnitEmpty)
      .Property("IsFlagShip", &U::IsFlagShip)
      .Property("AdmiralImageId", &U::AdmiralImageId)
      .Property("BattlearkImageId", &U::BattlearkImageId)
      .Method("GetUnitStatus", &U::GetUnitStatus)
      .Method("GetMobUnitStatus", &U::GetMobUnitStatus)
      .Method("GetUnitDisplay", &U::GetUnitDisplay);
  RegisterUnitStats(unit);
  using S = user::Support;
  r::Register<S>("kavro.api.types.user.Support")
      .Property("NpcId", &S::NpcId)
      .Property("GuildName", &S::GuildName)
      .Property("FactionName", &S::FactionName)
      .Property("LastLoginText", &S::LastLoginText)
      .Property("IsFriend", &S::IsFriend)
      .Property("IsApprovalFriend", &S::IsApprovalFriend)
      .Property("IsPendingFriend", &S::IsPendingFriend)
      .Property("IsStranger", &S::IsStranger)
      .Property("IsMyself", &S::IsMyself)
      .Property("IsNpc", &S::IsNpc)
      .Method("SortOrder", &S::SortOrder)
      .Method("Filter", &S::Filter);
  core::repeater::RegisterSortable<S>();
  RegisterUnitStats(r::Register<user::SupportUnit>("kavro.api.types.user.SupportUnit"));
  using LB = user::LoginBonus;
  using LI = LB::LoginBonusItem;
  r::Register<LI>("kavro.api.types.user.LoginBonus.LoginBonusItem")
      .Field("RavEzede", &LI::RavEzede)
      .Field("AdmiralPoint", &LI::AdmiralPoint)
      .Field("RudPoint", &LI::RudPoint)
      .Field("FriendPoint", &LI::FriendPoint)
      .Field("GreenCrest", &LI::GreenCrest)
      .Field("BlueCrest", &LI::BlueCrest)
      .Field("RedCrest", &LI::RedCrest)
      .Field("Materials", &LI::Materials);
  auto list = [](std::optional<std::vector<LB::RewardPtr>> (LB::*get)() const) {
    return [get](const LB& b) { auto v = (b.*get)(); return v ? r::ToValue(std::move(*v)) : r::Value(); };
  };
  auto item = [](std::optional<LI> (LB::*get)() const) {
    return [get](const LB& b) { auto v = (b.*get)(); return v ? r::ToValue(std::move(*v)) : r::Value(); };
  };
  r::Register<LB>("kavro.api.types.user.LoginBonus")
      .Property("IsTotalLoginReceived", &LB::IsTotalLoginReceived)
      .Property("TotalLoginDayDisplay", &LB::TotalLoginDayDisplay)
      .Property("TotalLoginBonusList", list(&LB::TotalLoginBonusList))
      .Property("TotalLoginBonusItem", item(&LB::TotalLoginBonusItem))
      .Property("ContinueLoginBonusList", list(&LB::ContinueLoginBonusList))
      .Property("ContinueLoginBonusItem", item(&LB::ContinueLoginBonusItem))
      .Property("NextDayDisplay", &LB::NextDayDisplay)
      .Property("NextLoginBonusList", list(&LB::NextLoginBonusList))
      .Property("NextLoginBonusItem", item(&LB::NextLoginBonusItem));

  using D = user::Deck;
  r::Register<D>("kavro.api.types.user.Deck")
      .Property("Admirals", [](const D& d) { return ToVector(d.Admirals()); })
      .Property("Battlearks", [](const D& d) { return ToVector(d.Battlearks()); })
      .Property("Supportship", &D::Supportship)
      .Property("Units", [](D& d) { return ToVector(d.Units()); })
      .Property("IsSetFlagShipAdmiral", &D::IsSetFlagShipAdmiral)
      .Property("IsSetFlagShipBattleark", &D::IsSetFlagShipBattleark)
      .Property("FlagShipAdmiral", &D::FlagShipAdmiral)
      .Property("FlagShipBattleark", &D::FlagShipBattleark)
      .Property("TotalValue", [](D& d) { return d.TotalValue(); })
      .Property("Hp", [](D& d) { return d.Hp(); })
      .Property("ShortAtk", [](D& d) { return d.ShortAtk(); })
      .Property("MiddleAtk", [](D& d) { return d.MiddleAtk(); })
      .Property("LongAtk", [](D& d) { return d.LongAtk(); })
      .Property("Rep", [](D& d) { return d.Rep(); })
      .Property("ShortAcc", [](D& d) { return d.ShortAcc(); })
      .Property("MiddleAcc", [](D& d) { return d.MiddleAcc(); })
      .Property("LongAcc", [](D& d) { return d.LongAcc(); })
      .Property("ShortAccPercent", [](D& d) { return d.ShortAccPercent(); })
      .Property("MiddleAccPercent", [](D& d) { return d.MiddleAccPercent(); })
      .Property("LongAccPercent", [](D& d) { return d.LongAccPercent(); })
      .Property("Cost", [](D& d) { return d.Cost(); })
      .Property("CostView", [](D& d) { return d.CostView(); })
      .Property("DeckNoView", &D::DeckNoView)
      .Property("IsActive", &D::IsActive)
      .Property("IsEmpty", &D::IsEmpty)
      .Property("CanSortie", [](D& d) { return d.CanSortie(); })
      .Property("FactionCount", [](D& d) { return ToVector(d.FactionCount()); })
      .Property("FactionChart", [](D& d) { return ToVector(d.FactionChart()); })
      .Method("GetHasSameAdmiralGroup", [](D& d, int32_t id) { return d.GetHasSameAdmiralGroup(id); })
      .Method("SetUnit", [](D& d, int32_t i, int64_t a, int64_t b) { d.SetUnit(i, a, b); })
      .Method("ResetUnits", [](D& d) { d.ResetUnits(); })
      .Method("UpdateFlagShip", [](D& d) { d.UpdateFlagShip(); });
}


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
