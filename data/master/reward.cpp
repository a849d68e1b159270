/*
 * Turns the type and id of a reward into a master row and answers flags, names and display texts
 * from it. Three lookup functions find the item, admiral or battleark, and the Reward members call
 * them directly or through small helpers. A lookup that finds nothing returns null, which the
 * members turn into false or empty text parts. The found item row is the one piece of state kept
 * in the reward. The last function publishes the lookups and members under string names.
 */
#include "data/master/reward.h"

#include "base/format.h"
#include "data/master/master_lookup.h"
#include "data/member_registration.h"

namespace kavro::api::types {

using data::master_lookup::Table;

// The held row is returned before the type or the tables are looked at, so it survives a later
// change of master data. The static cast checks nothing at run time: the holder must never be
// given anything but an Item.
std::shared_ptr<const master::Item> RewardItem(const Reward& reward) {
  if (const auto& held = reward.CachedItemHolder()) return std::static_pointer_cast<const master::Item>(held);
  if (reward.Type() != RewardType::Item) return nullptr;
  auto table = Table([](const master::All& a) { return a.Items(); });
  std::shared_ptr<const master::Item> row = table ? (*table)[reward.Id()] : nullptr;
  // A miss is not stored, so the next call searches again and can succeed once the row exists.
  if (row) reward.SetCachedItemHolder(row);
  return row;
}

std::shared_ptr<master::Admiral> RewardAdmiral(const Reward& reward) {
  // The type has to be tested first, since the same id may exist in several tables and the id
  // alone would pick an unrelated row.
  if (reward.Type() != RewardType::Admiral) return nullptr;
  auto table = Table([](const master::All& a) { return a.Admirals(); });
  return table ? (*table)[reward.Id()] : nullptr;
}

std::shared_ptr<master::Battleark> RewardBattleark(const Reward& reward) {
  if (reward.Type() != RewardType::Battleark) return nullptr;
  auto table = Table([](const master::All& a) { return a.Battlearks(); });
  return table ? (*table)[reward.Id()] : nullptr;
}

// Also true for a reward with a valid type whose id has no row, or when there is no master data at
// all.
bool Reward::IsNone() const { return !RewardItem(*this) && !RewardAdmiral(*this) && !RewardBattleark(*this); }

}  // namespace kavro::api::types

namespace kavro::api::types {
namespace {

using master::ItemDetail;

// False for admiral and battleark rewards too, because RewardItem gives them no row.
bool HasDetail(const Reward& r, ItemDetail detail) {
  auto item = RewardItem(r);
  return item && item->DetailId() == detail;
}

// The name or image id of the admiral, else the battleark, else the item; empty without a row.
template <class Get>
std::string OfFirstRow(const Reward& r, Get get) {
  // get is called with three different row types, so callers pass a generic lambda, and the member
  // it reads must exist on all three.
  if (auto a = RewardAdmiral(r)) return get(*a);
  if (auto b = RewardBattleark(r)) return get(*b);
  if (auto i = RewardItem(r)) return get(*i);
  return {};
}

// "【" + kind + "】" + rarity text + " " + name, every part empty for a missing row.
template <class Row, class Kind>
std::string BracketLine(const std::shared_ptr<Row>& row, Kind kind) {
  // Keeps the brackets and the separating space, so the callers' fixed text around the line looks
  // the same with or without a row.
  if (!row) return "【】 ";
  // Kind 大型艦, rarity text レアリティ2 and name アーク give "【大型艦】レアリティ2 アーク".
  return "【" + kind(*row) + "】" + row->RarityDisplay() + " " + row->Name();
}

std::string AdmiralLine(const Reward& r) {
  return BracketLine(RewardAdmiral(r), [](const master::Admiral& a) { return a.AbbreviationFactionName(); });
}

std::string BattlearkLine(const Reward& r) {
  return BracketLine(RewardBattleark(r), [](const master::Battleark& b) { return b.ShipTypeName(); });
}

template <class Row>
std::string NameOf(const std::shared_ptr<Row>& row) {
  return row ? row->Name() : std::string();
}

}  // namespace

bool Reward::IsAdmiral() const { return RewardAdmiral(*this) != nullptr; }
bool Reward::IsBattleark() const { return RewardBattleark(*this) != nullptr; }
bool Reward::IsItem() const { return RewardItem(*this) != nullptr; }

// Narrower than IsAdmiral: the row must exist and also call itself an admiral. An admiral row that
// only gives experience passes IsAdmiral but fails here.
bool Reward::IsAdmiralNotMaterial() const {
  auto a = RewardAdmiral(*this);
  return a && a->IsAdmiral();
}

bool Reward::IsBattlearkNotMaterial() const {
  auto b = RewardBattleark(*this);
  return b && b->IsBattleark();
}

bool Reward::IsExpItem() const {
  // An admiral that is no exp item falls through to the battleark lookup, which rejects the reward
  // by its type, so the result is still false.
  if (auto a = RewardAdmiral(*this); a && a->IsExpItem()) return true;
  if (auto b = RewardBattleark(*this)) return b->IsExpItem();
  return false;
}

// Matches RavEzede2 alone; an item whose detail is RavEzede1 answers false.
bool Reward::IsRavEzede() const { return HasDetail(*this, ItemDetail::RavEzede2); }
bool Reward::IsAdmiralPoint() const { return HasDetail(*this, ItemDetail::AdmiralPoint); }
bool Reward::IsRudPoint() const { return HasDetail(*this, ItemDetail::RudPoint); }
bool Reward::IsFriendPoint() const { return HasDetail(*this, ItemDetail::FriendPoint); }
bool Reward::IsGreenCrest() const { return HasDetail(*this, ItemDetail::GreenCrest); }
bool Reward::IsBlueCrest() const { return HasDetail(*this, ItemDetail::BlueCrest); }
bool Reward::IsRedCrest() const { return HasDetail(*this, ItemDetail::RedCrest); }
bool Reward::IsMaterial() const { return HasDetail(*this, ItemDetail::ShipbuidingMaterial); }

// Crests count as points here, so a reward can be true for both IsGreenCrest and IsPoint.
bool Reward::IsPoint() const {
  auto item = RewardItem(*this);
  return item && (item->IsPoint() || item->IsCrest());
}

// Names the row that was found, not the type that was set: an item reward with an unknown id gives
// an empty string.
std::string Reward::RewardItemType() const {
  if (RewardAdmiral(*this)) return "Admiral";
  if (RewardBattleark(*this)) return "Battleark";
  if (RewardItem(*this)) return "Item";
  return {};
}

std::string Reward::RewardItemTypeDisplay() const { return data::master_lookup::AsciiUpper(RewardItemType()); }

std::string Reward::RewardItemAttribute() const {
  if (auto a = RewardAdmiral(*this)) return a->FactionNameTag();
  if (auto b = RewardBattleark(*this)) return b->ShipTypeTag();
  // Items have no attribute, so they end here together with rewards that have no row.
  return {};
}

std::string Reward::RewardName() const {
  return OfFirstRow(*this, [](const auto& row) { return row.Name(); });
}

std::string Reward::RewardImageId() const {
  return OfFirstRow(*this, [](const auto& row) { return row.ImageId(); });
}

std::string Reward::ItemDisplay() const { return "《 " + NameOf(RewardItem(*this)) + " 》"; }
// There is no space after 《 because the line opens with its own bracket, unlike the simple forms,
// which pad the name on both sides. Without a row the result has two spaces before 》, one from
// BracketLine and one from here.
std::string Reward::AdmiralDisplay() const { return "《" + AdmiralLine(*this) + " 》"; }
std::string Reward::BattlearkDisplay() const { return "《" + BattlearkLine(*this) + " 》"; }
std::string Reward::AdmiralDisplaySimple() const { return "《 " + NameOf(RewardAdmiral(*this)) + " 》"; }
std::string Reward::BattlearkDisplaySimple() const { return "《 " + NameOf(RewardBattleark(*this)) + " 》"; }
// The count is printed even when the name is empty, so a missing row with count -2 reads "  ×-2".
std::string Reward::PresentItemDisplay() const {
  return NameOf(RewardItem(*this)) + "  ×" + base::ToString(Count());
}
std::string Reward::PresentAdmiralDisplay() const { return AdmiralLine(*this); }
std::string Reward::PresentBattlearkDisplay() const { return BattlearkLine(*this); }

std::string Reward::CountDisplay() const { return base::Format(Count(), "0"); }

}  // namespace kavro::api::types

namespace kavro::data::member_registration {

// The strings are the names by which the members are found, so renaming a C++ method must leave
// its string alone. Admiral, Battleark and Item go through lambdas because their lookups are free
// functions, not members of Reward.
void RegisterRewardMembers() {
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
}

}  // namespace kavro::data::member_registration
