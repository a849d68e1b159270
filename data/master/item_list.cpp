/*
 * Resolves the id held by an item line or a badge to its master row, looking it up in the current
 * tables on each call, and registers these members under string names.
 */
#include "data/master/master_lookup.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/types.msg.h"

namespace kavro::api::types {
namespace {

// The return type is the table's own row type with reference and const removed, so the caller gets
// a pointer of its own and not a reference into the table. Without a table the result is null.
template <class Get>
auto Row(Get get, int32_t id) -> std::remove_cvref_t<decltype((*get(std::declval<const master::All&>()))[id])> {
  auto table = data::master_lookup::Table(get);
  return table ? (*table)[id] : nullptr;
}

}  // namespace

std::shared_ptr<master::Item> ItemList::Master() const {
  return Row([](const master::All& a) { return a.Items(); }, ItemId());
}

std::shared_ptr<master::Passive> NormalBadge::Passive() const {
  return Row([](const master::All& a) { return a.Passives(); }, Id());
}

}  // namespace kavro::api::types

namespace kavro::data::member_registration {

void RegisterItemListMembers() {
  // The strings are independent of the C++ names: renaming a method does not rename its property.
  r::Register<types::ItemList>("kavro.api.types.ItemList").Property("Master", &types::ItemList::Master);
  r::Register<types::NormalBadge>("kavro.api.types.NormalBadge")
      .Property("Passive", &types::NormalBadge::Passive)
      .Property("NextLevel", &types::NormalBadge::NextLevel);
}

}  // namespace kavro::data::member_registration
