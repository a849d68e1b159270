// Battle unit statuses of wave enemies, NPCs and enemies, and the NPC and enemy support records.
#include <array>
#include <string>

#include "base/int32.h"
#include "base/round.h"
#include "data/battle_unit_status.h"
#include "data/data_context.h"
#include "data/master/master_lookup.h"
#include "data/master/unit_status_fill.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {

namespace {

using data::master_lookup::Table;
using battle_system::BattleUnitStatus;
using StatusPtr = std::shared_ptr<BattleUnitStatus>;
using data::unit_status::FillShared;

// Gives null when the table is not there, so callers have to test the result before using it.
// Nothing is kept between calls.
std::shared_ptr<Admiral> FindAdmiral(int32_t id) {
  auto table = Table([](const All& a) { return a.Admirals(); });
  return table ? (*table)[id] : nullptr;
}

std::shared_ptr<Battleark> FindBattleark(int32_t id) {
  auto table = Table([](const All& a) { return a.Battlearks(); });
  return table ? (*table)[id] : nullptr;
}

// v × f ÷ 1000 in wrapping int32, truncated toward zero.
int32_t Per(int32_t v, int32_t f) { return base::WrapMul(v, f) / 1000; }
// The per-mille bonus 1000 + v.
int32_t Bonus(int32_t v) { return base::WrapAdd(1000, v); }

// The skills and badges of a wave enemy or NPC: the admiral's, at level 1.
void FillAdmiralSkills(BattleUnitStatus& s, const Admiral& a, const Battleark& b, int32_t bind) {
  s.Skill1Id = a.Skill1Id();
  s.Skill1Charge = a.Skill1Charge();
  s.Skill2Id = a.Skill2Id();
  s.Skill2Charge = a.Skill2Charge();
  s.Skill1Level = s.Skill2Level = 1;
  s.Skill1OverCharge = s.Skill2OverCharge = 0;
  s.LeaderBadge = a.LeaderBadge();
  s.PersonalBadges = a.PersonalBadge();
  s.SpecialBadgeId = SpecialBadge::Unknown;
  s.SpecialBadgeLevel = 1;
  s.AdmiralId = a.Id();
  // The only value this function takes from the battleark; the rest comes from the admiral, the
  // bind argument or fixed starting values.
  s.SituationCollectionId = b.SituationCorrectionId();
  // Only the value 1 sets the flag; 0, 2 or a negative number leaves it false.
  s.ResistBind = bind == 1;
}

// Logs the missing rows the way the wave enemy does; true when both exist.
bool HasRows(const std::shared_ptr<Admiral>& a, int32_t admiralId, const std::shared_ptr<Battleark>& b,
             int32_t battlearkId) {
  // The two checks are independent, so a row with two bad ids logs both messages before false is
  // returned.
  if (!a) data::DataContext::LogError("指定された敵アドミラルは存在しません。AdmiralId: " + std::to_string(admiralId));
  if (!b) data::DataContext::LogError("指定された敵バトルアークは存在しません。BattlearkId: " + std::to_string(battlearkId));
  return a && b;
}

// The unit values of a wave enemy or NPC (StageWaveEnemy and NPC share the fields).
template <class Row>
struct Unit {
  // Held by reference, so a Unit must not outlive its row. The uses here are short: a temporary
  // inside an accessor or a local in GetStatus.
  const Row& row;
  Admiral::Status a;
  Battleark::Status b;
  bool hasBattleark;
  // The first BattlearkStatus call fills the row's cache and the second one below reads it. The
  // statuses are copied into a and b; when a row is missing, its part keeps the default status and
  // the sums still run.
  explicit Unit(const Row& r) : row(r), hasBattleark(r.BattlearkStatus() != nullptr) {
    if (auto s = r.AdmiralStatus()) a = *s;
    if (auto s = r.BattlearkStatus()) b = *s;
  }
  // The admiral's value is a per-mille raise of the battleark's, not an amount added to it: 250 on
  // 800 gives 1.25 × 800 = 1000. The product is a double and is clamped to the int32 range, unlike
  // the wrapping steps in Per.
  static int32_t Boost(int32_t admiral, int32_t battleark) {
    return base::SaturatingToInt32((admiral / 1000.0 + 1.0) * battleark);
  }
  // A range without weapons has no accuracy, whatever the admiral brings: battleark 40 and admiral
  // 15 give 55 with a count of 2, but 0 with a count of 0. Without a battleark status it is 0 as
  // well, while Hp, Avd and Rep still add the admiral's part.
  int32_t Acc(int32_t count, int32_t battleark, int32_t admiral) const {
    return !hasBattleark || count == 0 ? 0 : base::WrapAdd(battleark, admiral);
  }
  int32_t Hp() const { return base::WrapAdd(b.Hp, a.Hp); }
  int32_t Avd() const { return base::WrapAdd(b.Avd, a.Avd); }
  int32_t Rep() const { return base::WrapAdd(b.Rep, a.Rep); }
  int32_t Def() const { return Boost(a.Def, b.Def); }
  // The order is short, middle, long. The unit accessors and the loops that fill Atk, Acc and
  // Count rely on these indexes, so the order must be the same in each array.
  std::array<int32_t, 3> Atk() const { return {Boost(a.ShortAtk, b.ShortAtk), Boost(a.MiddleAtk, b.MiddleAtk), Boost(a.LongAtk, b.LongAtk)}; }
  std::array<int32_t, 3> AccAll() const {
    return {Acc(b.ShortCount, b.ShortAcc, a.ShortAcc), Acc(b.MiddleCount, b.MiddleAcc, a.MiddleAcc),
            Acc(b.LongCount, b.LongAcc, a.LongAcc)};
  }
  std::array<int32_t, 3> Count() const { return {b.ShortCount, b.MiddleCount, b.LongCount}; }
};

// These three read a row's own columns into the same short, middle, long order, which lets one
// loop handle the ranges. What the numbers mean depends on the caller: a bonus in per mille or a
// finished value.
template <class Row>
std::array<int32_t, 3> RangeAtk(const Row& r) { return {r.ShortAtk(), r.MiddleAtk(), r.LongAtk()}; }
template <class Row>
std::array<int32_t, 3> RangeAcc(const Row& r) { return {r.ShortAcc(), r.MiddleAcc(), r.LongAcc()}; }
template <class Row>
std::array<int32_t, 3> RangeCount(const Row& r) { return {r.ShortCount(), r.MiddleCount(), r.LongCount()}; }

// Counts with a magnification: (count / 1000.0 + 1.0) × the battleark's, not truncated; without
// one the row's own.
template <class Row>
std::array<double, 3> Counts(const Row& r, const Unit<Row>& u) {
  std::array<double, 3> out{};
  const auto own = RangeCount(r);
  const auto ship = u.Count();
  // The magnification only selects the formula; its size does not enter. With one, an own value of
  // 250 and a ship count of 3 give 1.25 × 3 = 3.75, and the fraction is kept. Without one, an own
  // value of 3 is simply 3.
  for (size_t i = 0; i < 3; ++i) out[i] = r.Magnification() != 0 ? (own[i] / 1000.0 + 1.0) * ship[i] : own[i];
  return out;
}

template <class Row>
std::shared_ptr<const Admiral::Status> CachedAdmiralStatus(const Row& r, std::shared_ptr<const Admiral::Status>& cache) {
  // The status is computed once, at the row's admiral level, and kept in the row's cache. If the
  // admiral is not found nothing is stored, so a later call tries again. A level changed after the
  // first success has no effect on the kept status.
  if (!cache)
    if (auto a = FindAdmiral(r.AdmiralId())) cache = std::make_shared<const Admiral::Status>(a->GetStatus(r.AdmiralLevel(), -1));
  return cache;
}

template <class Row>
std::shared_ptr<const Battleark::Status> CachedBattlearkStatus(const Row& r,
                                                              std::shared_ptr<const Battleark::Status>& cache) {
  // Same rule as for the admiral: only a status that could be computed is kept, and a missing
  // battleark is looked up again on the next call.
  if (!cache)
    if (auto b = FindBattleark(r.BattlearkId()))
      cache = std::make_shared<const Battleark::Status>(b->GetStatus(r.BattlearkLevel(), -1));
  return cache;
}

}  // namespace

// ---- unit values of wave enemies and NPCs --------------------------------------------------

#define KAVRO_WAVE_UNIT_MEMBERS(Row)                                                                             \
  std::shared_ptr<Admiral> Row::Admiral() const { return FindAdmiral(AdmiralId()); }                             \
  std::shared_ptr<Battleark> Row::Battleark() const { return FindBattleark(BattlearkId()); }                     \
  std::shared_ptr<const Admiral::Status> Row::AdmiralStatus() const {                                            \
    return CachedAdmiralStatus(*this, _admiralStatus);                                                           \
  }                                                                                                              \
  std::shared_ptr<const Battleark::Status> Row::BattlearkStatus() const {                                        \
    return CachedBattlearkStatus(*this, _battlearkStatus);                                                       \
  }                                                                                                              \
  int32_t Row::UnitHp() const { return Unit<Row>(*this).Hp(); }                                                  \
  int32_t Row::UnitAvd() const { return Unit<Row>(*this).Avd(); }                                                \
  int32_t Row::UnitRep() const { return Unit<Row>(*this).Rep(); }                                                \
  int32_t Row::UnitDef() const { return Unit<Row>(*this).Def(); }                                                \
  int32_t Row::UnitShortAtk() const { return Unit<Row>(*this).Atk()[0]; }                                        \
  int32_t Row::UnitMiddleAtk() const { return Unit<Row>(*this).Atk()[1]; }                                       \
  int32_t Row::UnitLongAtk() const { return Unit<Row>(*this).Atk()[2]; }                                         \
  int32_t Row::UnitShortAcc() const { return Unit<Row>(*this).AccAll()[0]; }                                     \
  int32_t Row::UnitMiddleAcc() const { return Unit<Row>(*this).AccAll()[1]; }                                    \
  int32_t Row::UnitLongAcc() const { return Unit<Row>(*this).AccAll()[2]; }                                      \
  int32_t Row::UnitLuk() const { return Unit<Row>(*this).a.Luk; }                                                \
  std::vector<int32_t> Row::UnitCount() const {                                                                  \
    auto c = Unit<Row>(*this).Count();                                                                           \
    return {c[0], c[1], c[2]};                                                                                   \
  }
// Both row types get the same accessors from one definition, so a change to the macro reaches
// both. Each accessor builds its own Unit, which is cheap after the first call because the two
// statuses are cached in the row.
KAVRO_WAVE_UNIT_MEMBERS(StageWaveEnemy)
KAVRO_WAVE_UNIT_MEMBERS(NPC)
#undef KAVRO_WAVE_UNIT_MEMBERS

// ---- wave enemies --------------------------------------------------------------------------

std::shared_ptr<BattleUnitStatus> StageWaveEnemy::GetStatus(const StageMagnification* stageMagnification) const {
  auto status = std::make_shared<BattleUnitStatus>();
  auto a = Admiral();
  auto b = Battleark();
  // A missing row gives an empty status, not null, so callers can use the result without a test.
  // The messages are logged by HasRows.
  if (!HasRows(a, AdmiralId(), b, BattlearkId())) return status;
  StageMagnification w;
  if (stageMagnification) {
    w = *stageMagnification;
  } else {
    // Without factors from a wave each one is 1000, which leaves a value unchanged in Per.
    w.Hp = w.Atk = w.Def = w.Acc = w.Avd = 1000;
  }
  // The scales start neutral and stay so when there is no master data or no setting row. They
  // touch attack, defense and HP only; accuracy, Avd and Rep have no scale.
  int32_t atkScale = 1000, defScale = 1000, hpScale = 1000;
  if (auto all = data::DataContext::Master(); all && all->Setting()) {
    atkScale = all->Setting()->EnemyAtkScale();
    defScale = all->Setting()->EnemyDefScale();
    hpScale = all->Setting()->EnemyHpScale();
  }
  BattleUnitStatus& s = *status;
  s.Name = a->Name() + "(" + b->Name() + ")";
  FillShared(s, *a, *b, AdmiralLevel());
  FillAdmiralSkills(s, *a, *b, Bind());
  const Unit<StageWaveEnemy> u(*this);
  const int32_t m = Magnification();
  const auto atk = RangeAtk(*this), acc = RangeAcc(*this);
  // The magnification decides what the row's own columns mean. When it is not zero they are
  // per-mille bonuses on top of the unit values; when it is zero they are the stats themselves and
  // the unit values are left out, except for Luk.
  if (m != 0) {
    const auto uAtk = u.Atk(), uAcc = u.AccAll();
    for (size_t r = 0; r < 3; ++r) {
      // With a unit attack of 800, magnification 1500, bonus 100, scale 1000 and wave factor 1200
      // the steps give 1200, 1320, 1320 and 1584. Each step truncates, so the order is part of the
      // result: 3 by 1500 and then 2000 gives 4 and 8, the other way round 6 and 9. The product
      // before each division has to fit in int32, or it wraps.
      s.Atk[r] = Per(Per(Per(Per(uAtk[r], m), Bonus(atk[r])), atkScale), w.Atk);
      s.Acc[r] = Per(Per(Per(uAcc[r], m), Bonus(acc[r])), w.Acc);
    }
    // The arguments of Per can be swapped freely, but the nesting cannot: magnification first,
    // then the bonus, then the wave's factor. Def and Hp take their scale just before the wave's
    // factor.
    s.Avd = Per(w.Avd, Per(Bonus(Avd()), Per(u.Avd(), m)));
    s.Def = Per(w.Def, Per(Per(Bonus(Def()), Per(u.Def(), m)), defScale));
    // Rep gets neither a scale nor a wave factor, here and in the branch below.
    s.Rep = Per(Bonus(Rep()), Per(u.Rep(), m));
    s.Hp = Per(w.Hp, Per(Per(Bonus(Hp()), Per(u.Hp(), m)), hpScale));
  } else {
    for (size_t r = 0; r < 3; ++r) {
      // The own value is already final, so no bonus of 1000 is added: an attack of 500 at scale
      // 1200 and wave factor 1000 gives 600.
      s.Atk[r] = Per(Per(atk[r], atkScale), w.Atk);
      s.Acc[r] = Per(acc[r], w.Acc);
    }
    s.Avd = Per(Avd(), w.Avd);
    s.Def = Per(w.Def, Per(Def(), defScale));
    s.Rep = Rep();
    s.Hp = Per(w.Hp, Per(Hp(), hpScale));
  }
  // Taken from the admiral's status in both branches, without magnification or wave factor.
  s.Luk = u.a.Luk;
  s.Count = Counts(*this, u);
  return status;
}

// Gives one unit per slot in slot order, so the result has six entries and none is null. A slot
// whose admiral or battleark is missing ends up as an empty unit too, but with a logged message.
std::vector<std::shared_ptr<BattleUnitStatus>> StageWave::EnemyUnits() const {
  std::vector<std::shared_ptr<BattleUnitStatus>> units;
  units.reserve(6);
  for (const auto& slot : Enemies()) {
    if (!slot) {
      units.push_back(std::make_shared<BattleUnitStatus>());  // an absent slot is an empty unit
      continue;
    }
    // The address is needed only during the call, since GetStatus copies the factors.
    const StageWaveEnemy::StageMagnification factors = StageMagnification();
    units.push_back(slot->GetStatus(&factors));
  }
  return units;
}

// ---- NPCs ----------------------------------------------------------------------------------

std::string NPC::AdmiralName() const {
  auto a = Admiral();
  return a ? a->SimpleNameDisplay() : std::string();
}

std::shared_ptr<BattleUnitStatus> NPC::GetStatus() const {
  auto status = std::make_shared<BattleUnitStatus>();
  auto a = Admiral();
  auto b = Battleark();
  // As with wave enemies, a missing row yields an empty status that is not null.
  if (!HasRows(a, AdmiralId(), b, BattlearkId())) return status;
  BattleUnitStatus& s = *status;
  s.Name = a->Name() + "(" + b->Name() + ")";
  FillShared(s, *a, *b, AdmiralLevel());
  FillAdmiralSkills(s, *a, *b, Bind());
  const Unit<NPC> u(*this);
  const int32_t m = Magnification();
  const auto atk = RangeAtk(*this), acc = RangeAcc(*this);
  // The same two meanings of the own columns as for wave enemies, but without the setting's scales
  // and without wave factors.
  if (m != 0) {
    const auto uAtk = u.Atk(), uAcc = u.AccAll();
    for (size_t r = 0; r < 3; ++r) {
      s.Atk[r] = Per(Per(uAtk[r], m), Bonus(atk[r]));
      // A unit accuracy of 60 with magnification 1200 gives 72, and a bonus of 50 then makes it
      // 75, cut from 75.6.
      s.Acc[r] = Per(Per(uAcc[r], m), Bonus(acc[r]));
    }
    s.Avd = Per(Per(u.Avd(), m), Bonus(Avd()));
    s.Def = Per(Per(u.Def(), m), Bonus(Def()));
    s.Rep = Per(Bonus(Rep()), Per(u.Rep(), m));
    s.Hp = Per(Bonus(Hp()), Per(u.Hp(), m));
    s.Luk = u.a.Luk;
  } else {
    for (size_t r = 0; r < 3; ++r) s.Atk[r] = atk[r], s.Acc[r] = acc[r];
    s.Avd = Avd();
    s.Def = Def();
    s.Rep = Rep();
    s.Hp = Hp();
    // Without a magnification an NPC has no luck at all, whereas a wave enemy keeps its admiral's.
    s.Luk = 0;
  }
  s.Count = Counts(*this, u);
  return status;
}

// Id 0 and user id -1 are the same in all four user records built by NPC and Enemy. Skill levels
// of 1 and the Unknown badge match what FillAdmiralSkills puts into the battle status, so both
// views of the NPC agree.
std::shared_ptr<user::Admiral> NPC::CreateUserAdmiral() const {
  auto admiral = std::make_shared<user::Admiral>();
  admiral->SetId(0);
  admiral->SetUserId(-1);
  admiral->SetAdmiralId(AdmiralId());
  admiral->SetLevel(AdmiralLevel());
  admiral->SetSkill1Level(1);
  admiral->SetSkill2Level(1);
  admiral->SetSpecialBadge(SpecialBadge::Unknown);
  admiral->SetSpecialBadgeLevel(1);
  return admiral;
}

std::shared_ptr<user::Battleark> NPC::CreateUserBattleark() const {
  // The ship carries the combined values of GetStatus, with the admiral's share included, rather
  // than the bare battleark's. If a row is missing it is filled from the empty status;
  // CreateNpcSupport tests the rows before it comes here.
  const auto status = GetStatus();
  auto ship = std::make_shared<user::Battleark>();
  ship->SetId(0);
  ship->SetBattlearkId(BattlearkId());
  ship->SetUserId(-1);
  ship->SetLevel(BattlearkLevel());
  ship->SetHp(status->Hp);
  ship->SetAvd(status->Avd);
  ship->SetDef(status->Def);
  ship->SetRep(status->Rep);
  ship->SetShortAtk(status->Atk[0]), ship->SetMiddleAtk(status->Atk[1]), ship->SetLongAtk(status->Atk[2]);
  ship->SetShortAcc(status->Acc[0]), ship->SetMiddleAcc(status->Acc[1]), ship->SetLongAcc(status->Acc[2]);
  // The status holds counts as doubles because a magnified count can have a fraction; the user
  // record takes whole numbers, so the fraction is lost here and values outside int32 are clamped.
  ship->SetShortCount(base::SaturatingToInt32(status->Count[0]));
  ship->SetMiddleCount(base::SaturatingToInt32(status->Count[1]));
  ship->SetLongCount(base::SaturatingToInt32(status->Count[2]));
  return ship;
}

std::shared_ptr<user::Support> NPC::CreateNpcSupport() const {
  // Returns null instead of a half-filled record, so callers must test the result. The check comes
  // before anything is built.
  if (!HasRows(Admiral(), AdmiralId(), Battleark(), BattlearkId())) return nullptr;
  auto support = std::make_shared<user::Support>();
  support->SetUserName(AdmiralName());
  support->SetUserLevel(0);
  support->SetFriendCode(-1);
  support->SetNpcId(Id());
  auto unit = std::make_shared<user::SupportUnit>();
  unit->SetAdmiral(CreateUserAdmiral());
  unit->SetBattleark(CreateUserBattleark());
  // The unit is handed over after both halves are set, and the local pointer must not be used past
  // this line.
  support->SetAll(std::move(unit));
  return support;
}

// ---- enemies -------------------------------------------------------------------------------

std::shared_ptr<Admiral> Enemy::Admiral() const { return FindAdmiral(AdmiralId()); }
std::shared_ptr<Battleark> Enemy::Battleark() const { return FindBattleark(BattlearkId()); }

std::string Enemy::AdmiralName() const {
  auto a = Admiral();
  return a ? a->SimpleNameDisplay() : std::string();
}

// Null when the skill table is not there. Like the admiral and the battleark of an enemy, the row
// is looked up on each call and not cached.
std::shared_ptr<SkillRelation> Enemy::Skill1() const {
  auto table = Table([](const All& a) { return a.SkillRelations(); });
  return table ? (*table)[Skill1Id()] : nullptr;
}

std::shared_ptr<SkillRelation> Enemy::Skill2() const {
  auto table = Table([](const All& a) { return a.SkillRelations(); });
  return table ? (*table)[Skill2Id()] : nullptr;
}

// Scales the row's own stats by the argument and leaves the base stats of the admiral and
// battleark out. Here 0 makes the scaled stats zero; it does not select a second formula as
// Magnification does for NPCs and wave enemies. 1000 keeps the values, and 1500 turns 333 into
// 499.
std::shared_ptr<BattleUnitStatus> Enemy::GetUnitStatus(int32_t magnification) const {
  auto status = std::make_shared<BattleUnitStatus>();
  auto a = Admiral();
  auto b = Battleark();
  if (!HasRows(a, AdmiralId(), b, BattlearkId())) return status;
  BattleUnitStatus& s = *status;
  s.Name = Name();
  FillShared(s, *a, *b, AdmiralLevel());
  // Skill ids, levels and charges come from the enemy row, not from its admiral, so
  // FillAdmiralSkills is not used and its badge and bind values are not set here.
  s.Skill1Id = Skill1Id(), s.Skill1Level = Skill1Level(), s.Skill1OverCharge = Skill1OverCharge();
  s.Skill1Charge = Skill1Charge();
  s.Skill2Id = Skill2Id(), s.Skill2Level = Skill2Level(), s.Skill2OverCharge = Skill2OverCharge();
  s.Skill2Charge = Skill2Charge();
  const int32_t m = magnification;
  const auto atk = RangeAtk(*this), acc = RangeAcc(*this), count = RangeCount(*this);
  for (size_t r = 0; r < 3; ++r) {
    s.Atk[r] = Per(m, atk[r]);
    s.Acc[r] = Per(m, acc[r]);
    // Counts are copied without the magnification; a stronger enemy does not get more of them.
    s.Count[r] = count[r];
  }
  s.Avd = Per(m, Avd());
  s.Def = Per(m, Def());
  s.Rep = Per(m, Rep());
  s.Hp = Per(m, Hp());
  s.Luk = Per(m, Luk());
  return status;
}

std::shared_ptr<user::Admiral> Enemy::CreateUserAdmiral() const {
  auto admiral = std::make_shared<user::Admiral>();
  admiral->SetId(0);
  admiral->SetUserId(-1);
  admiral->SetAdmiralId(AdmiralId());
  admiral->SetLevel(AdmiralLevel());
  admiral->SetLuk(Luk());
  admiral->SetSkill1Level(Skill1Level());
  admiral->SetSkill1OverCharge(Skill1OverCharge());
  admiral->SetSkill2Level(Skill2Level());
  admiral->SetSkill2OverCharge(Skill2OverCharge());
  admiral->SetSpecialBadge(SpecialBadge());
  admiral->SetSpecialBadgeLevel(SpecialBadgeLevel());
  // Each badge is cloned so that the user admiral holds its own objects and not those of the
  // master row. Empty entries are kept as null, which preserves the positions.
  for (const auto& badge : NormalBadge()) admiral->NormalBadge().push_back(badge ? badge->Clone() : nullptr);
  return admiral;
}

std::shared_ptr<user::Battleark> Enemy::CreateUserBattleark() const {
  auto ship = std::make_shared<user::Battleark>();
  ship->SetId(0);
  ship->SetBattlearkId(BattlearkId());
  ship->SetUserId(-1);
  ship->SetLevel(BattlearkLevel());
  // These are the row's plain values with no magnification, so they match GetUnitStatus at 1000.
  ship->SetHp(Hp()), ship->SetAvd(Avd()), ship->SetDef(Def()), ship->SetRep(Rep());
  ship->SetShortAtk(ShortAtk()), ship->SetMiddleAtk(MiddleAtk()), ship->SetLongAtk(LongAtk());
  ship->SetShortAcc(ShortAcc()), ship->SetMiddleAcc(MiddleAcc()), ship->SetLongAcc(LongAcc());
  ship->SetShortCount(ShortCount()), ship->SetMiddleCount(MiddleCount()), ship->SetLongCount(LongCount());
  return ship;
}

std::shared_ptr<user::Support> Enemy::CreateNpcSupport() const {
  // Null when either row is missing, as for NPCs. Unlike there, no friend code and no NPC id are
  // set, so those two fields keep their defaults.
  if (!HasRows(Admiral(), AdmiralId(), Battleark(), BattlearkId())) return nullptr;
  auto support = std::make_shared<user::Support>();
  support->SetUserName(AdmiralName());
  support->SetUserLevel(0);
  auto unit = std::make_shared<user::SupportUnit>();
  unit->SetAdmiral(CreateUserAdmiral());
  unit->SetBattleark(CreateUserBattleark());
  support->SetAll(std::move(unit));
  return support;
}

}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

// Makes the linked rows available under their names as text. The battle statuses and the unit
// values are not registered here, so they are reached through the C++ methods.
void RegisterEnemyMembers() {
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

}  // namespace kavro::data::member_registration
