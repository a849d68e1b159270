/*
 * Registers members of the master data classes with the reflection registry under fixed names, so
 * that binding paths can read them. The work is split by subject into odds and recipes, shop with
 * missions and notices, admirals, and battlearks; each function fills the registry and returns
 * nothing. Most getters go in as member pointers, and a lambda stands where a value is converted
 * first, is a data member or comes from a free function. Renaming a C++ member breaks the build
 * here, but a changed name string still compiles and only breaks the paths that use it.
 */
#include "api/member_reflection_parts.h"

namespace kavro::api::member_reflection {

// Covers the gacha odds, the shipbuilding recipes and the blueprints. The short aliases hold for
// this function alone: S is Shipbuilding and B is Blueprint here, while in the functions below the
// same letters stand for other classes.
void RegisterOdds() {
  using PD = master::ProbabilityDisplay;
  using PT = master::ProbabilityDisplayTable;
  // Rarity and Type pass through OptionalText, so a path reads the result of that call and not the
  // getter's own value. Caption, ProbabilityRaw and Probability are registered just as their
  // getters return them.
  r::Register<PD>("kavro.api.types.master.ProbabilityDisplay")
      .Property("Rarity", [](const PD& d) { return OptionalText(d.Rarity()); })
      .Property("Caption", &PD::Caption)
      .Property("Type", [](const PD& d) { return OptionalText(d.Type()); })
      .Property("ProbabilityRaw", &PD::ProbabilityRaw)
      .Property("Probability", &PD::Probability);
  // The six parts of the table are data members, not getters, which is why they are named without
  // a call and wrapped in lambdas. Present gets the member and decides what a path sees for it.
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
  // Registered as a method, not a property, so a path has to call it by its full name, including
  // the Get.
  r::Register<master::Gachas>("kavro.api.types.master.Gachas")
      .Method("GetSortedPublicGachas", &master::Gachas::GetSortedPublicGachas);
  // UseCost and UsePresentCost are free functions taking the cost as their first argument, so
  // lambdas adapt them to the form of members. UseCost then reads like a property, while
  // UsePresentCost stays a method because it needs an int64 id from the caller.
  r::Register<master::GachaCost>("kavro.api.types.master.GachaCost")
      .Property("UseCost", [](const master::GachaCost& c) { return master::UseCost(c); })
      .Method("UsePresentCost", [](const master::GachaCost& c, int64_t id) { return master::UsePresentCost(c, id); });

  using S = master::Shipbuilding;
  // The registration is kept in a variable, because AddView further down needs the same object to
  // add ItemCostCount to this class.
  auto recipe = r::Register<S>("kavro.api.types.master.Shipbuilding");
  recipe.Property("isNormal", &S::isNormal)
      .Property("isFriendDefault", &S::isFriendDefault)
      .Property("isFriend", &S::isFriend)
      .Property("isPickup", &S::isPickup)
      .Property("isTutorial", &S::isTutorial)
      .Property("SpMaterialRareItemCost", &S::SpMaterialRareItemCost)
      .Property("SpMaterialSpRareItemCost", &S::SpMaterialSpRareItemCost)
      .Property("ProbabilityTable", &S::ProbabilityTable);
  // The lambda returns its result by value, so what a path gets does not point into the recipe.
  AddView(recipe, "ItemCostCount", [](const S& s) { return s.ItemCostCount(); });
  // An index in a path goes straight to the class's own operator[]: index 5 gives c[5]. How an
  // item without a cost is answered is therefore settled by that operator and not here. The
  // registered name uses a dot where C++ writes a double colon.
  r::Register<S::CostCount>("kavro.api.types.master.Shipbuilding.CostCount")
      .Indexer([](const S::CostCount& c, int32_t itemId) { return c[itemId]; });
  using L = master::Shipbuildings;
  // The names follow the C++ members letter by letter, including the extra i in
  // SortedPubliciFriendDefaultShipbuildings. Layout paths use the same spelling, so tidying the
  // string alone would cut them off.
  r::Register<L>("kavro.api.types.master.Shipbuildings")
      .Property("PublicShipbuildings", &L::PublicShipbuildings)
      .Property("SortedPublicFriendShipbuildings", &L::SortedPublicFriendShipbuildings)
      .Property("SortedPubliciFriendDefaultShipbuildings", &L::SortedPubliciFriendDefaultShipbuildings)
      .Property("SortedPublicPickupShipbuildings", &L::SortedPublicPickupShipbuildings)
      .Property("SortedPublicNormalShipbuildings", &L::SortedPublicNormalShipbuildings)
      .Property("SortedPublicShipbuildings", &L::SortedPublicShipbuildings);
  using B = master::Blueprint;
  // Follows the pattern of Shipbuilding above: plain getters first, then ItemCostCount added
  // through AddView on the kept registration.
  auto blueprint = r::Register<B>("kavro.api.types.master.Blueprint");
  blueprint.Property("MasterBattleark", &B::MasterBattleark)
      .Property("ItemCount", &B::ItemCount)
      .Property("Time", &B::Time);
  AddView(blueprint, "ItemCostCount", [](const B& b) { return b.ItemCostCount(); });
  // Blueprint has a CostCount class of its own, unrelated in C++ to the one in Shipbuilding, so it
  // needs its own registration and indexer.
  r::Register<B::CostCount>("kavro.api.types.master.Blueprint.CostCount")
      .Indexer([](const B::CostCount& c, int32_t itemId) { return c[itemId]; });
  r::Register<master::Blueprints>("kavro.api.types.master.Blueprints")
      .Property("HasBlueprintList", &master::Blueprints::HasBlueprintList);
}

// Covers items, shops, missions, bundles and notifications, and ends with the date-time class
// whose fields paths can read further.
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
  // What is registered is the getter, not a value, so ServerTime and RemainingTimeDisplay are
  // worked out when they are read, on the mission the path has reached.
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
  // Apart from the count, the entries come in three sets, for normal, bug and member
  // notifications. Each set has a full list, a Simplicity list and a Has flag, so a further kind
  // of notification would need all three.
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
  // The registered name differs from the C++ class, so paths and type lookups must use
  // System.DateTime. The leading double colon in the alias starts the lookup at the global
  // namespace, so that a nearer namespace called base cannot be picked instead. Text registers
  // ToString for showing the value as a whole, and a change to that format shows wherever a
  // date-time is bound without naming one of its fields.
  r::Register<D>("System.DateTime")
      .Property("Year", &D::Year)
      .Property("Month", &D::Month)
      .Property("Day", &D::Day)
      .Property("Hour", &D::Hour)
      .Property("Minute", &D::Minute)
      .Property("Second", &D::Second)
      .Text([](const D& d) { return d.ToString(); });
}

// The two status classes come first, then Admiral, its container, the normal badge and the voice.
// In this function S is Admiral::Status and D is Admiral::StatusDisplay.
void RegisterAdmiral() {
  using A = master::Admiral;
  using S = A::Status;
  using D = A::StatusDisplay;
  // Status and StatusDisplay offer the same eleven names, so a path can be moved from one to the
  // other by changing only the part before the field. A field added to one should be added to the
  // other to keep that true. They are registered as fields because they are plain data members.
  r::Register<S>("kavro.api.types.master.Admiral.Status")
      .Field("Hp", &S::Hp).Field("Def", &S::Def).Field("Avd", &S::Avd).Field("Rep", &S::Rep).Field("Luk", &S::Luk)
      .Field("ShortAtk", &S::ShortAtk).Field("MiddleAtk", &S::MiddleAtk).Field("LongAtk", &S::LongAtk)
      .Field("ShortAcc", &S::ShortAcc).Field("MiddleAcc", &S::MiddleAcc).Field("LongAcc", &S::LongAcc);
  r::Register<D>("kavro.api.types.master.Admiral.StatusDisplay")
      .Field("Hp", &D::Hp).Field("Def", &D::Def).Field("Avd", &D::Avd).Field("Rep", &D::Rep).Field("Luk", &D::Luk)
      .Field("ShortAtk", &D::ShortAtk).Field("MiddleAtk", &D::MiddleAtk).Field("LongAtk", &D::LongAtk)
      .Field("ShortAcc", &D::ShortAcc).Field("MiddleAcc", &D::MiddleAcc).Field("LongAcc", &D::LongAcc);
  // Three entries are converted on the way out. MaxAdmiralBound goes through OptionalInt, and the
  // two colours are worked out by free functions of the master namespace and then turned into the
  // engine's colour type by ToEngineColor. ColummNameDisplay is spelled as in the class, and paths
  // must spell it the same way.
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
  // ADMIRAL_NUMBER is static, so its address is an ordinary pointer and not a member pointer, and
  // reading it needs no Admirals object.
  r::Register<master::Admirals>("kavro.api.types.master.Admirals")
      .Property("DisplayAdmirals", &master::Admirals::DisplayAdmirals)
      .StaticField("ADMIRAL_NUMBER", &master::Admirals::ADMIRAL_NUMBER);
  r::Register<master::MasterAdmiralNormalBadge>("kavro.api.types.master.MasterAdmiralNormalBadge")
      .Property("Passive", &master::MasterAdmiralNormalBadge::Passive);
  // AdmiralVoiceData is the one property in this file given a setter, so a binding can write the
  // clip as well as read it. Getter and setter are free functions of the master namespace, hence
  // the lambdas; the clip arrives by value and is moved on.
  r::Register<master::AdmiralVoice>("kavro.api.types.master.AdmiralVoice")
      .Property("VoiceTypeAddress", &master::AdmiralVoice::VoiceTypeAddress)
      .Property("AdmiralVoiceData", [](const master::AdmiralVoice& v) { return master::GetAdmiralVoiceData(v); },
                [](master::AdmiralVoice& v, engine::media::AudioClipPtr clip) { master::SetAdmiralVoiceData(v, std::move(clip)); });
}

// Mirrors RegisterAdmiral for battlearks. Here B is master::Battleark, no longer Blueprint, and S
// and D are its own two status classes.
void RegisterBattleark() {
  using B = master::Battleark;
  using S = B::Status;
  using D = B::StatusDisplay;
  // Thirteen fields: unlike the admiral's status there is no Luk, but there are three counts, for
  // short, middle and long range. A path to Luk that works on an admiral finds nothing here.
  r::Register<S>("kavro.api.types.master.Battleark.Status")
      .Field("Hp", &S::Hp).Field("Def", &S::Def).Field("Avd", &S::Avd).Field("Rep", &S::Rep)
      .Field("ShortAtk", &S::ShortAtk).Field("MiddleAtk", &S::MiddleAtk).Field("LongAtk", &S::LongAtk)
      .Field("ShortAcc", &S::ShortAcc).Field("MiddleAcc", &S::MiddleAcc).Field("LongAcc", &S::LongAcc)
      .Field("ShortCount", &S::ShortCount).Field("MiddleCount", &S::MiddleCount).Field("LongCount", &S::LongCount);
  // The same thirteen names as in Status. Rep and Avd stand in the other order, which changes
  // nothing, since each name is paired with its own member.
  r::Register<D>("kavro.api.types.master.Battleark.StatusDisplay")
      .Field("Hp", &D::Hp).Field("Def", &D::Def).Field("Rep", &D::Rep).Field("Avd", &D::Avd)
      .Field("ShortAtk", &D::ShortAtk).Field("MiddleAtk", &D::MiddleAtk).Field("LongAtk", &D::LongAtk)
      .Field("ShortAcc", &D::ShortAcc).Field("MiddleAcc", &D::MiddleAcc).Field("LongAcc", &D::LongAcc)
      .Field("ShortCount", &D::ShortCount).Field("MiddleCount", &D::MiddleCount).Field("LongCount", &D::LongCount);
  // ENGILISH_MAKER_NAME and ColummNameDisplay are spelled as in the class; a path with the usual
  // spelling would not find them.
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

}  // namespace kavro::api::member_reflection
