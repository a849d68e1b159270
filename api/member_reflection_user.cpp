/*
 * Enters the player's records into the reflection registry: profile, inventory, docks, gacha
 * results, shops, missions, unlocks, badges and voices, along with the tunable settings. Four
 * functions each cover a group of types, and none of them uses a result of another. Where a value
 * comes from a member of the type, the member pointer is registered directly; where it comes from
 * a free function in the user namespace, a small lambda passes the object to it. Colors go through
 * ToEngineColor on the way out, so callers receive the engine's float color and not the byte color
 * of the data layer.
 */
#include "api/member_reflection_parts.h"

namespace kavro::api::member_reflection {

// Registers Setting, Profile, User and Friends. The one-letter aliases are local to each function,
// so the same letter can mean another type in the next one.
void RegisterTunablesAndPlayer() {
  using T = master::Setting;
  // The only type here that is registered under the master namespace. The growth coefficients come
  // as two parallel sets, four for admirals and four for battlearks, whose names differ only in
  // the prefix; a new growth stage would need an entry in both to keep them parallel.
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
  // SpecialFavoriteAdmiral, FavoriteAdmiralDisplay, SupportUnit and the text colors are computed
  // by free functions, hence the lambdas. ToEngineColor divides each channel by 255, so a byte
  // color of 255, 51, 0, 255 reaches the caller as 1.0, 0.2, 0.0, 1.0. OverAdmiralNumber and
  // OverBattlearkNumber are static fields and are reached without a profile object.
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
  // Only methods are registered, so both experience values are obtained by a call and not by a
  // property read.
  r::Register<user::User>("kavro.api.types.user.User")
      .Method("GetLevelExperience", &user::User::GetLevelExperience)
      .Method("GetCurrentLevelExperience", &user::User::GetCurrentLevelExperience);
  r::Register<user::Friends>("kavro.api.types.user.Friends")
      .Property("NotificationCount", &user::Friends::NotificationCount)
      .Property("NotificationCountDisplay", &user::Friends::NotificationCountDisplay)
      .Property("FriendCount", &user::Friends::FriendCount);
}

// Registers the item stock and its presents, the shipbuilding docks, gacha results and the shops.
// The two count types nested in Inventorys come first, under dotted names of their own.
void RegisterInventoryAndDocks() {
  using I = user::Inventorys;
  // The indexer is given a getter alone, which takes the object as const, so a count can be read
  // by its int32_t id but not stored through it.
  r::Register<I::ItemCount>("kavro.api.types.user.Inventorys.ItemCount")
      .Indexer([](const I::ItemCount& c, int32_t id) { return c[id]; });
  // A type of its own with the same shape, so that limits and counts stay apart in the registry
  // although both are indexed by an int32_t id.
  r::Register<I::ItemLimitCount>("kavro.api.types.user.Inventorys.ItemLimitCount")
      .Indexer([](const I::ItemLimitCount& c, int32_t id) { return c[id]; });
  // The spelling Inventorys is part of the registered name and has to stay for lookups to find the
  // type. It is also a different type from Inventory, registered below. GetInventory and
  // GetUsePresentInventory stand in the middle of the chain, yet the test dump prints properties
  // and methods in separate passes, so both appear there after the last property. Moving them
  // among the properties therefore leaves the dump unchanged, while swapping the two does not.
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
  // MasterItemOf is called for both Inventory and Item, and the argument type decides what it
  // works on. The result is registered under different names, MasterItem here and Master on Item.
  r::Register<user::Inventory>("kavro.api.types.user.Inventory")
      .Property("MasterItem", [](const user::Inventory& e) { return user::MasterItemOf(e); })
      .Property("IsUsePresent", &user::Inventory::IsUsePresent)
      .Property("IsSpecialGachaTicket", &user::Inventory::IsSpecialGachaTicket)
      .Property("IsApRecover", &user::Inventory::IsApRecover);
  // Kept under the short name Master, so code that handles both types by name has to use the right
  // one for each.
  r::Register<user::Item>("kavro.api.types.user.Item")
      .Property("Master", [](const user::Item& i) { return user::MasterItemOf(i); });
  using Pr = user::Present;
  // The end and received dates are each offered in two forms, a Local one and a Display one, under
  // separate names.
  r::Register<Pr>("kavro.api.types.user.Present")
      .Property("EndDateLocal", &Pr::EndDateLocal)
      .Property("ReceivedDateLocal", &Pr::ReceivedDateLocal)
      .Property("ServerTime", &Pr::ServerTime)
      .Property("MainReward", &Pr::MainReward)
      .Property("MainRewardCount", &Pr::MainRewardCount)
      .Property("EndDateDisplay", &Pr::EndDateDisplay)
      .Property("ReceivedDateDisplay", &Pr::ReceivedDateDisplay);
  using D = user::ShipbuildingProgress;
  // GetRemainingSecond, RemainingTime and HomeRemainingTime are methods while the progress values
  // are properties. The registry keeps the two kinds under separate lookups, so turning one into
  // the other breaks callers even if the name stays the same.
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
  // Registered separately from the single ShipbuildingProgress above: IsBuilding belongs to that
  // type, IsBuildingCount to this one.
  r::Register<user::ShipbuildingProgresses>("kavro.api.types.user.ShipbuildingProgresses")
      .Property("NotificationCount", &user::ShipbuildingProgresses::NotificationCount)
      .Property("IsBuildingCount", &user::ShipbuildingProgresses::IsBuildingCount)
      .Property("NotificationCountDisplay", &user::ShipbuildingProgresses::NotificationCountDisplay);
  using G = user::GachaItem;
  // Admiral, Battleark and ResultItem are resolved from the item by free functions. The rarity
  // color is offered twice, as a property of one item and as the static GetRarityColor, which
  // needs no item and takes the rarity as a number. Both convert with ToEngineColor, so their
  // results have the same type; a change to the conversion has to reach both.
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
  // MasterShop is looked up through a free function, so it is bound with a lambda, unlike
  // FastBuildRecord on Shops below.
  r::Register<user::Shop>("kavro.api.types.user.Shop")
      .Property("MasterShop", [](const user::Shop& s) { return user::MasterShopOf(s); });
  r::Register<user::Shops>("kavro.api.types.user.Shops")
      .Property("FastBuildRecord", &user::Shops::FastBuildRecord);
}


// Registers the mission records and the unlock lists. The counters and lists here mostly come with
// a Display twin, registered under the same name plus that suffix.
void RegisterMissionsAndUnlocks() {
  using MD = user::MissionDetail;
  // Master is resolved by a free function from the detail record, while the other members are
  // bound directly. IsReceive, IsComplete and IsWaitingForReceive are three separate flags, so a
  // caller should read the one it means.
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
  // There are four lists, daily, weekly, main and lounge, but five counters of missions not
  // received: event missions have a counter and no list of their own. A new mission kind needs its
  // counter and the Display twin added together to follow the pattern.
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
  // The four lists and their four Display twins are registered in the same order.
  // UnlockAdmiralGroup is a property of this type and is not the UnlockAdmiral type registered
  // next.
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
  // AdmiralOf is the function name also used for GachaItem; the argument type tells the two uses
  // apart.
  r::Register<user::UnlockAdmiral>("kavro.api.types.user.UnlockAdmiral")
      .Property("Admiral", [](const user::UnlockAdmiral& e) { return user::AdmiralOf(e); });
}

// Registers the item list, the normal badge and the voices.
void RegisterBadgesAndVoices() {
  // ItemList and NormalBadge sit directly under kavro.api.types, without the user segment that
  // Voice has, so a lookup that adds "user" would miss them. They still match the "kavro.api."
  // prefix and are part of the stored dump.
  r::Register<types::ItemList>("kavro.api.types.ItemList").Property("Master", &types::ItemList::Master);
  r::Register<types::NormalBadge>("kavro.api.types.NormalBadge")
      .Property("Passive", &types::NormalBadge::Passive)
      .Property("NextLevel", &types::NormalBadge::NextLevel);
  using V = user::Voice;
  // MasterAdmiral is read as a property, but the voices come from a method and have to be asked
  // for with a call.
  r::Register<V>("kavro.api.types.user.Voice")
      .Property("MasterAdmiral", &V::MasterAdmiral)
      .Method("GetNormalAdmiralVoices", &V::GetNormalAdmiralVoices);
}

}  // namespace kavro::api::member_reflection
