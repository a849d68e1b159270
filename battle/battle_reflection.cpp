/*
 * Registers the battle's display types with the engine's reflection registry under full names,
 * tying property names to fields, member functions or small lambdas. The lambdas adapt results to
 * a bindable form: shared texts become strings, an optional text becomes a Value, and raw effect
 * pointers become shared ones. RegisterBattleReflection runs the whole registration once per
 * process. A binding path has to match the strings given here, not the C++ member names.
 */
#include "battle/battle_reflection.h"

#include <mutex>

#include "battle/battle_system.h"
#include "engine/reflect/registry.h"
#include "kavro/types/master.msg.h"

namespace kavro::battle_system {

namespace {

namespace r = engine::reflect;

// An absent text becomes a default-constructed Value rather than an empty string.
r::Value OptionalText(std::optional<std::string_view> text) { return text ? r::Value(*text) : r::Value(); }

void RegisterAll() {
  r::Register<BattleColor>("kavro.battle_system.BattleColor")
      .Field("r", &BattleColor::r).Field("g", &BattleColor::g).Field("b", &BattleColor::b).Field("a", &BattleColor::a);

  using E = BattleEffect;
  // The shared texts read and write as texts.
  auto text = [](SharedValue<std::string> E::*member) {
    // Getter and setter for one shared text. Both capture the member pointer by value because they
    // outlive this call; the getter returns a reference into the shared value, while the setter
    // takes its own string and moves it in.
    return std::pair{[member](const E& e) -> const std::string& { return (e.*member).get(); },
                     [member](E& e, std::string value) { e.*member = std::move(value); }};
  };
  const auto [name, setName] = text(&E::Name);
  const auto [skillName, setSkillName] = text(&E::SkillName);
  const auto [targetName, setTargetName] = text(&E::TargetNameDisplay);
  r::Register<E>("kavro.battle_system.BattleEffect")
      .Property("Name", name, setName)
      .Property("SkillName", skillName, setSkillName)
      .Property("TurnDisplay", &E::TurnDisplay)
      .Property("TargetNameDisplay", targetName, setTargetName)
      .Field("BuffIconType", &E::BuffIconType)
      .Field("isShowIcon", &E::isShowIcon)
      .Property("Effect", &E::Effect);

  using S = BattleSkill;
  r::Register<S>("kavro.battle_system.BattleSkill")
      .Field("Name", &S::Name)
      .Field("Description", &S::Description)
      .Field("Sp", &S::Sp)
      .Field("MaxSp", &S::MaxSp)
      .Property("SpView", &S::SpView)
      .Property("MaxSpView", &S::MaxSpView)
      .Property("SkillMeter", &S::SkillMeter)
      .Property("SkillMeterView", &S::SkillMeterView)
      .Property("MeterPercentDisplay", [](const S& s) {
        // The labels are copied into strings, so that the property's value owns its text and does
        // not refer to this local.
        const auto labels = s.MeterPercentDisplay();
        return std::vector<std::string>(labels.begin(), labels.end());
      })
      .Property("TurnDisplay", &S::TurnDisplay)
      .Property("TargetNameDisplay", &S::TargetNameDisplay)
      .Property("IsSpEnough", &S::IsSpEnough)
      .Property("IsActivatable", &S::IsActivatable)
      .Property("DisableText", [](S& s) { return OptionalText(s.DisableText()); })
      .Property("IsShortage", &S::IsShortage)
      .Property("OutRange", &S::OutRange)
      .Property("HPFull", &S::HPFull)
      .Property("NoTarget", &S::NoTarget)
      .Property("IsPossible", &S::IsPossible);

  using US = BattleUnitStatus;
  // AdmiralColor is read through AdmiralColorValue(), so the bound name and the C++ name differ:
  // the method can be renamed without touching a layout, the string cannot.
  r::Register<US>("kavro.battle_system.BattleUnitStatus")
      .Field("Name", &US::Name)
      .Property("AdmiralColor", [](const US& s) { return s.AdmiralColorValue(); })
      .Property("CircleColor", [](const US& s) { return s.CircleColor(); })
      .Field("AdmiralImageId", &US::AdmiralImageId)
      .Field("BattlearkImageId", &US::BattlearkImageId);

  using U = BattleUnit;
  // Skills is copied slot for slot into a vector; a missing skill stays as a null entry, so that
  // index 1 still means the second slot.
  r::Register<U>("kavro.battle_system.BattleUnit")
      .Field("Status", &U::Status)
      .Property("Skills", [](const U& u) { return std::vector<std::shared_ptr<BattleSkill>>(u.Skills.begin(), u.Skills.end()); })
      .Property("DisplayEffects", [](U& u) {
        std::vector<std::shared_ptr<BattleEffect>> shown;
        // DisplayEffects() gives raw pointers while the property shares ownership, so each pointer
        // is looked up among the shared pointers the unit holds. The display order is kept: with
        // A, B, C held and C, A displayed, the result is C, A. A pointer the unit does not hold is
        // left out.
        for (BattleEffect* e : u.DisplayEffects()) {
          for (const auto& held : u.Effects()) {
            if (held.get() == e) shown.push_back(held);
          }
        }
        return shown;
      })
      .Property("IsFlagship", &U::IsFlagship)
      .Property("IsSupportShip", &U::IsSupportShip)
      .Property("Name", [](const U& u) { return u.Name(); })
      .Property("Row", [](const U& u) { return static_cast<int32_t>(u.Row()); })
      .Property("Column", [](const U& u) { return static_cast<int32_t>(u.Column()); })
      .Property("DistanceAtk", &U::DistanceAtk)
      .Property("DistanceAcc", &U::DistanceAcc)
      .Property("DistanceCount", &U::DistanceCount)
      .Property("IsAttackable", &U::IsAttackable)
      .Property("DisplayShortAtk", &U::DisplayShortAtk)
      .Property("DisplayShortAtkColor", &U::DisplayShortAtkColor)
      .Property("DisplayShortAcc", &U::DisplayShortAcc)
      .Property("DisplayShortAccColor", &U::DisplayShortAccColor)
      .Property("DisplayMiddleAtk", &U::DisplayMiddleAtk)
      .Property("DisplayMiddleAtkColor", &U::DisplayMiddleAtkColor)
      .Property("DisplayMiddleAcc", &U::DisplayMiddleAcc)
      .Property("DisplayMiddleAccColor", &U::DisplayMiddleAccColor)
      .Property("DisplayDef", &U::DisplayDef)
      .Property("DisplayRep", &U::DisplayRep)
      .Property("DisplayAvd", &U::DisplayAvd)
      .Property("DisplayDefColor", &U::DisplayDefColor)
      .Property("DisplayAvdColor", &U::DisplayAvdColor)
      .Property("DisplayRepColor", &U::DisplayRepColor)
      .Property("DisplayCount", &U::DisplayCount)
      .Property("DisplayCountColor", &U::DisplayCountColor)
      .Property("DisplayFireTypeName", &U::DisplayFireTypeName)
      .Property("DisplayShipTypeName", &U::DisplayShipTypeName)
      .Property("ShipTypeAddress", &U::ShipTypeAddress)
      .Property("BadgesAddress", &U::BadgesAddress)
      .Property("IconAlpha", &U::IconAlpha)
      .Property("CircleAlpha", &U::CircleAlpha)
      .Property("IsShowExpandButton", &U::IsShowExpandButton);

  using F = BattleFleet;
  r::Register<F>("kavro.battle_system.BattleFleet")
      .Field("Hp", &F::Hp)
      .Field("MaxHp", &F::MaxHp)
      .Property("IsDead", &F::IsDead)
      .Field("Units", &F::Units)
      .Property("HpDisplay", &F::HpDisplay);

  using B = BattleSystem;
  // Kept in a variable because the loop below adds more properties under names put together at run
  // time.
  auto reg = r::Register<B>("kavro.battle_system.BattleSystem");
  reg.Field("Turn", &B::Turn)
      .Field("Wave", &B::Wave)
      .Field("PlayerFleet", &B::PlayerFleet)
      .Field("EnemyFleet", &B::EnemyFleet)
      .Property("DistanceName", &B::DistanceName)
      .Property("DistanceAttackPossibleType", &B::DistanceAttackPossibleType)
      .Property("DisplayEnvironmentName", &B::DisplayEnvironmentName)
      .Property("DisplayEnvironmentHasSwitch", &B::DisplayEnvironmentHasSwitch)
      .Property("DisplayEnvironmentSwitch", &B::DisplayEnvironmentSwitch);
  struct Stat {
    const char* name;
    int32_t up, down;
  };
  // Each row gives a stat's part of the property names and the two numbers passed on to the
  // battle's display methods for it. The numbers cannot be derived from the row's position: Rep
  // ends at 10, but FireCount starts at 13.
  static constexpr Stat kStats[] = {{"Atk", 1, 2}, {"Def", 3, 4},  {"Avd", 5, 6},
                                    {"Acc", 7, 8}, {"Rep", 9, 10}, {"FireCount", 13, 14}};
  for (const Stat& s : kStats) {
    const int32_t up = s.up, down = s.down;
    // Each row yields three properties; Atk gives DisplayEnvironmentHasAtkEffect,
    // DisplayEnvironmentSmallAtk and DisplayEnvironmentMediumAtk. The lambdas hold copies of the
    // two numbers because they outlive the loop.
    reg.Property("DisplayEnvironmentHas" + std::string(s.name) + "Effect",
                 [up, down](const B& b) { return b.DisplayEnvironmentHasEffect(up, down); });
    reg.Property("DisplayEnvironmentSmall" + std::string(s.name),
                 [up, down](const B& b) { return b.DisplayEnvironmentChange(TagType::ShiptypeS, up, down); });
    reg.Property("DisplayEnvironmentMedium" + std::string(s.name),
                 [up, down](const B& b) { return b.DisplayEnvironmentChange(TagType::ShiptypeM, up, down); });
  }
}

}  // namespace

void RegisterBattleReflection() {
  static std::once_flag once;
  // Concurrent first callers wait until the registration is finished, and later calls do nothing.
  // If RegisterAll throws, the flag stays unset and the next call tries again.
  std::call_once(once, RegisterAll);
}

}  // namespace kavro::battle_system
