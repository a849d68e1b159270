/*
 * Enters the player's admirals, battlearks, units, decks, lent units and login bonuses into the
 * reflection registry, so that their members can be reached by name. One function does it type by
 * type through chained builder calls. Getters whose C++ result is a fixed array or an optional are
 * wrapped first: ToVector turns the array into a list, and an absent optional becomes a null
 * Value. RegisterUnitStats holds the members common to two of the types and is run on each
 * builder. The order of the calls in a chain is the order in which the registry dump of the test
 * prints the members, so reordering them shows up there.
 */
#include "api/member_reflection_parts.h"

namespace kavro::api::member_reflection {

namespace {

// Copies the array into a list of its own, in the same order and with one entry per slot, so {3,
// 0, 5} gives three entries and the zero is kept. T and N are deduced from the argument. Because
// the size drops out of the type, arrays of different lengths but the same element share one list
// type. Adding to or removing from the result leaves the source array as it was.
template <class T, size_t N>
std::vector<T> ToVector(const std::array<T, N>& a) { return std::vector<T>(a.begin(), a.end()); }

// The stat, cost and display members that a fleet slot unit and a lent unit share.
template <class T>
void RegisterUnitStats(r::TypeBuilder<T> type) {
  // T must offer all of these members, so adding one here that only one of the two unit types has
  // stops the other from compiling. Atk, Acc and Count go through ToVector because they come back
  // as fixed arrays, while the rest are bound directly by member pointer.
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

}  // namespace

// The strings are the full names the types are found under, with a dot where C++ nests one class
// in another. The registry dump selects types by the prefix "kavro.api.", so a name that leaves it
// drops out of the comparison.
void RegisterPlayerUnits() {
  using A = user::Admiral;
  // The nested type gets an entry of its own under the dotted name; registering Admiral does not
  // cover it.
  r::Register<A::Skill1Material>("kavro.api.types.user.Admiral.Skill1Material")
      .Field("Crest", &A::Skill1Material::Crest)
      .Field("Material", &A::Skill1Material::Material);
  // The two Skill1ParamDisplay getters return optional text, and OptionalText turns an absent one
  // into a null Value, which a caller can tell apart from an empty string. IsAvailable receives a
  // shared_ptr and passes on the raw pointer: the parameter keeps the battleark alive for the
  // length of the call, and a null argument arrives as nullptr. The lambdas for SortOrder and
  // Filter fix the key as an int32_t.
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
  // Called for Admiral, Battleark and Support, the three types here that register SortOrder and
  // Filter. Each call follows the registration of its own type.
  core::repeater::RegisterSortable<A>();

  using B = user::Battleark;
  // Mirrors the Admiral table where the two agree, with IsAvailable taking an admiral instead. The
  // names are not uniform: this type has HasLvMaxAnnotation where Admiral has
  // HasLevelMaxAnnotation. Members are looked up by these strings, so aligning the spelling would
  // break a lookup by the old name.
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
  // The builder is kept in a variable because the shared stat members are added to it after the
  // chain below.
  auto unit = r::Register<U>("kavro.api.types.user.Unit");
  // MobSex is an optional data member, yet it is registered as a property with a getter, so that
  // an unset value reads as null instead of a default number.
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
  // Runs after the chain above, so the shared stats follow the unit's own properties in the
  // registration order that the dump records.
  RegisterUnitStats(unit);
  using S = user::Support;
  // SortOrder and Filter are bound by member pointer here, without the lambdas that Admiral and
  // Battleark use, and GetKey is not registered.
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
  // A lent unit registers nothing beyond the shared stats, so the fresh builder is handed over
  // directly.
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
  // Makes a getter from a pointer to a member function, so that the three reward lists share one
  // null rule. An absent optional gives a null Value, while a present but empty vector still gives
  // a list, with no entries. The inner lambda holds its own copy of get, so it stays usable after
  // this function returns. Since v is a local result, its contents can be moved out.
  auto list = [](std::optional<std::vector<LB::RewardPtr>> (LB::*get)() const) {
    return [get](const LB& b) { auto v = (b.*get)(); return v ? r::ToValue(std::move(*v)) : r::Value(); };
  };
  // The same wrapping for a single LoginBonusItem. It is a separate lambda because the member
  // pointer type spells out the return type, so list could not accept these getters.
  auto item = [](std::optional<LI> (LB::*get)() const) {
    return [get](const LB& b) { auto v = (b.*get)(); return v ? r::ToValue(std::move(*v)) : r::Value(); };
  };
  // The total, continued and next bonuses each expose a list and an item, and each of the six may
  // be null on its own.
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
  // Most lambdas take a mutable D&, so these members need a deck that is not const even when they
  // are only read; Admirals and Battlearks accept a const one. The array getters return copies
  // made by ToVector, so editing the list does not change the deck's slots; SetUnit is the
  // registered call that takes a slot index and two 64-bit numbers. The braces without a return in
  // SetUnit, ResetUnits and UpdateFlagShip make their registered result void.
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

}  // namespace kavro::api::member_reflection
