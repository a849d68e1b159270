// The pieces of the member reflection (api/member_reflection.cpp), kept in several files so
// that none of them takes long to compile, and the helpers they share.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "battle/engine/battle_unit_status.h"
#include "binding/sortable_repeater.h"
#include "data/master/admiral_colors.h"
#include "data/master/gacha_cost.h"
#include "data/master/probability_display.h"
#include "data/master/reward.h"
#include "data/user/gacha_item.h"
#include "data/user/inventory.h"
#include "data/user/mission.h"
#include "data/user/profile.h"
#include "data/user/shipbuilding.h"
#include "data/user/shop.h"
#include "data/user/unit.h"
#include "data/user/unlock.h"
#include "engine/core/color.h"
#include "engine/reflect/registry.h"
#include "framework/admiral_voice_clip.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"

namespace kavro::api::member_reflection {

namespace r = engine::reflect;
namespace master = types::master;
namespace user = types::user;

inline engine::Color ToEngineColor(data::Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

inline r::Value OptionalInt(std::optional<int32_t> v) { return v ? r::Value(static_cast<int64_t>(*v)) : r::Value(); }
inline r::Value OptionalText(const std::optional<std::string>& v) { return v ? r::Value(std::string_view(*v)) : r::Value(); }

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

// Master rows (member_reflection_master.cpp).
void RegisterOdds();
void RegisterShopMissionsAndNotices();
void RegisterAdmiral();
void RegisterBattleark();
// Player records (member_reflection_user.cpp).
void RegisterTunablesAndPlayer();
void RegisterInventoryAndDocks();
void RegisterMissionsAndUnlocks();
void RegisterBadgesAndVoices();
// Player units, decks, lent units and login bonuses (member_reflection_units.cpp).
void RegisterPlayerUnits();

}  // namespace kavro::api::member_reflection
