// Engine reflection of the hand-written members of the message classes, so that binding paths
// reach them by name (spelled as the layouts spell them). Each registration lives in the file
// that defines the members it registers; RegisterMembers() runs them all.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/master/admiral_colors.h"
#include "engine/core/color.h"
#include "engine/reflect/registry.h"

namespace kavro::api::types::user {}

namespace kavro::data {

// Registers the hand-written members of every message class, on top of the generated ones
// (messages::RegisterReflection() first). Once per process.
void RegisterMembers();

namespace member_registration {

namespace r = ::engine::reflect;
namespace types = api::types;
namespace master = api::types::master;
namespace user = api::types::user;

inline ::engine::Color ToEngineColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

inline r::Value OptionalInt(std::optional<int32_t> v) { return v ? r::Value(static_cast<int64_t>(*v)) : r::Value(); }
inline r::Value OptionalText(const std::optional<std::string>& v) { return v ? r::Value(std::string_view(*v)) : r::Value(); }

template <class T, size_t N>
std::vector<T> ToVector(const std::array<T, N>& a) { return std::vector<T>(a.begin(), a.end()); }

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

// One per file that defines members, in the order RegisterMembers() runs them.
void RegisterMasterAdmiralMembers();
void RegisterMasterBattlearkMembers();
void RegisterSettingMembers();
void RegisterProfileMembers();
void RegisterUserMembers();
void RegisterFriendsMembers();
void RegisterInventoryMembers();
void RegisterPresentMembers();
void RegisterShipbuildingProgressMembers();
void RegisterGachaItemMembers();
void RegisterUserShopMembers();
void RegisterUserMissionMembers();
void RegisterUnlockMembers();
void RegisterUserAdmiralMembers();
void RegisterUserBattlearkMembers();
void RegisterUnitMembers();
void RegisterSupportMembers();
void RegisterLoginBonusMembers();
void RegisterDeckMembers();
void RegisterItemListMembers();
void RegisterVoiceMembers();
void RegisterSkillMembers();
void RegisterPassiveMembers();
void RegisterRewardMembers();
void RegisterBattleStatusMembers();
void RegisterStageMembers();
void RegisterProbabilityItemMembers();
void RegisterStageWaveMembers();
void RegisterEnemyMembers();
void RegisterOddsMembers();
void RegisterGachaMembers();
void RegisterShipbuildingMembers();
void RegisterShopMembers();
void RegisterMissionMembers();
void RegisterBundleMembers();
void RegisterNotificationMembers();

}  // namespace member_registration
}  // namespace kavro::data
