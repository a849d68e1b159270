/*
 * Resolves a gacha item to its master row and derives the item's kind, id, rarity, attribute and
 * icon from it. AdmiralOf and BattlearkOf do the lookup, and the other item members build on them;
 * since both test the same oneof, at most one gives a row. No row is kept between calls, so the
 * answers follow the master data current at the time. The registration at the end exposes the same
 * members to bindings.
 */
#include "data/user/gacha_item.h"

#include "data/data_context.h"
#include "data/member_registration.h"

namespace kavro::api::types::user {

std::shared_ptr<master::Admiral> AdmiralOf(const GachaItem& item) {
  // The case test must come before the lookup: the id of the unset side reads as 0, and a master
  // row with id 0 would then match a battleark result.
  if (item.GachaItemCase() != GachaItem::GachaItemOneofCase::AdmiralId) return nullptr;
  auto all = data::DataContext::Master();
  return all && all->Admirals() ? (*all->Admirals())[item.AdmiralId()] : nullptr;
}

std::shared_ptr<master::Battleark> BattlearkOf(const GachaItem& item) {
  if (item.GachaItemCase() != GachaItem::GachaItemOneofCase::BattlearkId) return nullptr;
  auto all = data::DataContext::Master();
  return all && all->Battlearks() ? (*all->Battlearks())[item.BattlearkId()] : nullptr;
}

std::shared_ptr<messages::Message> ResultItemOf(const GachaItem& item) {
  if (auto admiral = AdmiralOf(item)) return admiral;
  return BattlearkOf(item);
}

data::Color32 GetRarityColor(int32_t rarity) {
  if (rarity == 4) return {255, 255, 255, 255};
  if (rarity == 5 || rarity == 6) return {253, 255, 54, 255};
  return {105, 204, 255, 255};
}

std::string GachaItem::GachaItemType() const {
  if (AdmiralOf(*this)) return "Admiral";
  if (BattlearkOf(*this)) return "Battleark";
  return "";
}

bool GachaItem::IsAdmiral() const { return AdmiralOf(*this) != nullptr; }
bool GachaItem::IsBattleark() const { return BattlearkOf(*this) != nullptr; }

// The row's own IsAdmiral is narrower than the item's, which asks just whether a row exists. A row
// with ExpItem Exponly passes the item's test and fails this one.
bool GachaItem::IsAdmiralNotMaterial() const {
  auto admiral = AdmiralOf(*this);
  return admiral && admiral->IsAdmiral();
}

bool GachaItem::IsBattlearkNotMaterial() const {
  auto battleark = BattlearkOf(*this);
  return battleark && battleark->IsBattleark();
}

int32_t GachaItem::Id() const { return AdmiralOf(*this) ? AdmiralId() : BattlearkId(); }

bool GachaItem::IsAdmiralArmament() const {
  auto admiral = AdmiralOf(*this);
  return admiral && admiral->IsArmament();
}

// An item without a master row has rarity 0, which GetRarityColor maps to light blue.
int32_t GachaItem::Rarity() const {
  if (auto admiral = AdmiralOf(*this)) return admiral->Rarity();
  if (auto battleark = BattlearkOf(*this)) return battleark->Rarity();
  return 0;
}

std::string GachaItem::GachaItemAttribute() const {
  if (auto admiral = AdmiralOf(*this)) return admiral->FactionNameTag();
  if (auto battleark = BattlearkOf(*this)) return battleark->ShipTypeTag();
  return "";
}

// Admirals use the faction tag here as they do for the attribute; battlearks differ, giving the
// ship maker instead of the ship type.
std::string GachaItem::GachaItemIcon() const {
  if (auto admiral = AdmiralOf(*this)) return admiral->FactionNameTag();
  if (auto battleark = BattlearkOf(*this)) return battleark->ShipMakerEnglishName();
  return "";
}

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

void RegisterGachaItemMembers() {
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
      // The row itself, as its own type, so that bindings reach its members.
      .Property("ResultItem",
                [](const G& g) -> r::Value {
                  // ResultItemOf does not serve here, as it returns the base Message pointer and
                  // the row's concrete type would be lost.
                  if (auto a = user::AdmiralOf(g)) return r::ToValue(a);
                  return r::ToValue(user::BattlearkOf(g));
                })
      .Property("Rarity", &G::Rarity)
      .Property("GachaRarityColor", [](const G& g) { return ToEngineColor(user::GachaRarityColorOf(g)); })
      .StaticMethod("GetRarityColor", [](int32_t rarity) { return ToEngineColor(user::GetRarityColor(rarity)); })
      .Property("GachaItemAttribute", &G::GachaItemAttribute)
      .Property("GachaItemIcon", &G::GachaItemIcon);
}

}  // namespace kavro::data::member_registration
