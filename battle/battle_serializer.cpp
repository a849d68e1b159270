/*
 * Turns a battle into one binary record and back. Save lets the battle prepare itself, then writes
 * header, random state, battle fields, environments and fleets in a fixed order; Load reads the
 * same order and returns null at the first value it does not accept. Pointers do not go into the
 * record: units are named by index and side, active effects by their position in the unit's list.
 * Fields carry no tags and are found by position alone, so the write and read functions of a type
 * must change together, along with kVersion.
 */
#include "battle/battle_serializer.h"

#include "battle/skill/effect/effect_kinds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <typeinfo>
#include <unordered_set>

namespace kavro::battle_system {

namespace {
constexpr char kMagic[4] = {'K', 'V', 'B', 'S'};
// These limits are tested while reading; Save writes whatever the battle holds. Each limit
// therefore has to stay above what play can reach, or a saved battle would not load again.
// kMaxString is 65536 and goes to the ByteReader as its maxString.
constexpr size_t kMaxString = 1 << 16;
constexpr size_t kMaxList = 256;
constexpr size_t kMaxUnits = 6;
constexpr size_t kMaxEffects = 1024;
// Far above any ship's shots at one range; a record beyond it would fire for hours.
constexpr double kMaxShotCount = 64;
constexpr size_t kMaxPatternTurns = 1024;
}  // namespace

namespace {
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
std::map<int32_t, BattleEffectRegistry::Factory>& Registry() {
  static std::map<int32_t, BattleEffectRegistry::Factory> registry = [] {
    std::map<int32_t, BattleEffectRegistry::Factory> kinds = {
        {static_cast<int32_t>(BattleEffectKind::Plain), [] { return std::make_shared<BattleEffect>(); }},
        {static_cast<int32_t>(BattleEffectKind::WithParam), [] { return std::make_shared<BattleEffectWithParam>(); }},
    };
    // emplace does not replace an existing key, so Plain and WithParam keep the factories above
    // even if this list repeats their numbers.
    for (auto& [kind, factory] : EffectKindFactories()) kinds.emplace(kind, std::move(factory));
    return kinds;
  }();
  return registry;
}
}  // namespace

// Registering a kind again replaces its factory. Registry() is reached only with the lock held, so
// the lock covers the map's first filling as well.
void BattleEffectRegistry::Register(int32_t kind, Factory factory) {
  std::lock_guard lock(RegistryMutex());
  Registry()[kind] = std::move(factory);
}

// Returns null for an unknown kind, which ReadEffect turns into a refused record. The factory runs
// while the lock is held, and std::mutex is not recursive, so a factory must not call Register or
// Create itself.
std::shared_ptr<BattleEffect> BattleEffectRegistry::Create(int32_t kind) {
  std::lock_guard lock(RegistryMutex());
  auto it = Registry().find(kind);
  return it == Registry().end() ? nullptr : it->second();
}

// Writes the same parameter block that WriteEffect puts straight into its own span for effects in
// the Params state. ReadState reads both, so the two paths have to stay alike.
void BattleEffectWithParam::WriteState(base::ByteWriter& w) const {
  base::ByteSpan s = w.Open(kParamsSize);
  WriteParams(s);
  w.Close(s);
}

bool BattleEffectWithParam::ReadState(base::ByteReader& r) {
  int32_t type = 0, calculated = 0, value = 0, type2 = 0, value2 = 0;
  bool hasCalculated = false;
  if (!r.I32(type) || !r.Bool(hasCalculated) || !r.I32(calculated) || !r.I32(value) || !r.I32(type2) || !r.I32(value2))
    return false;
  // A Percent parameter never survives construction.
  auto valid = [](int32_t t) { return IsKnown(static_cast<ParamType>(t)) && t != static_cast<int32_t>(ParamType::Percent); };
  if (!valid(type) || !valid(type2)) return r.Fail();
  // calculated is in the record even when hasCalculated is false, which keeps the block at one
  // length; the number is then dropped and nullopt restored.
  RestoreParams(static_cast<ParamType>(type), hasCalculated ? std::optional<int32_t>(calculated) : std::nullopt, value,
                static_cast<ParamType>(type2), value2);
  return true;
}

namespace {

// ---- writing ----

// Room a tag list takes.
size_t TagsSize(const std::vector<TagType>& tags) { return 4 + 4 * tags.size(); }

// Writes a count and then one int32 per tag, so three tags take 16 bytes, the figure TagsSize
// gives. Both branches must produce the same bytes; the first copies the list as one block, which
// works only where a tag has four bytes and the machine is little-endian.
[[gnu::always_inline]] inline void WriteTags(base::ByteSpan& s, const std::vector<TagType>& tags) {
  s.I32(static_cast<int32_t>(tags.size()));
  if constexpr (std::endian::native == std::endian::little && sizeof(TagType) == 4) {
    // The list in memory is its saved form.
    s.Raw(std::string_view(reinterpret_cast<const char*>(tags.data()), 4 * tags.size()));
  } else {
    for (TagType t : tags) s.I32(static_cast<int32_t>(t));
  }
}

// One byte for the flag, four for the count and four per number: 1 for no list, 5 for an empty
// one, 13 for two numbers. A missing list and an empty one thus stay distinct in the record.
size_t IntsSize(const std::optional<std::vector<int32_t>>& list) { return list ? 5 + 4 * list->size() : 1; }

void WriteInts(base::ByteSpan& s, const std::optional<std::vector<int32_t>>& list) {
  s.Bool(list.has_value());
  if (!list) return;
  s.I32(static_cast<int32_t>(list->size()));
  for (int32_t v : *list) s.I32(v);
}

void WriteColor(base::ByteSpan& s, const BattleColor& c) {
  s.F32(c.r);
  s.F32(c.g);
  s.F32(c.b);
  s.F32(c.a);
}

// Names and voice paths go through the writer one by one, since their sizes vary at two levels;
// the rest goes into one span whose size is summed first. That sum has to cover everything written
// through the span, so a new field needs its bytes added there and a matching read in ReadStatus.
void WriteStatus(base::ByteWriter& w, const BattleUnitStatus& s) {
  w.Str(s.Name);
  w.Str(s.AdmiralName);
  w.I32(static_cast<int32_t>(s.BattleVoicePaths.size()));
  for (const auto& [key, paths] : s.BattleVoicePaths) {
    w.Str(key);
    w.I32(static_cast<int32_t>(paths.size()));
    for (const auto& p : paths) w.Str(p);
  }
  // The fixed fields take 141 bytes besides the arrays, lists and texts.
  base::ByteSpan o = w.Open(144 + 4 * (s.Atk.size() + s.Acc.size()) + 8 * s.Count.size() + TagsSize(s.Sex) +
                        TagsSize(s.ShipType) + TagsSize(s.Tags) + s.AdmiralVoiceAddress.size() +
                        s.AdmiralImageId.size() + s.BattlearkImageId.size() + IntsSize(s.PersonalBadges) +
                        IntsSize(s.SituationCollectionId));
  WriteTags(o, s.Sex);
  o.Str(s.AdmiralVoiceAddress);
  o.Str(s.AdmiralImageId);
  o.Str(s.BattlearkImageId);
  o.I32(static_cast<int32_t>(s.AdmiralImageColor));
  o.Bool(s.ResistBind);
  WriteColor(o, s.SerializableAdmiralColor);
  WriteColor(o, s.SerializableCircleColor);
  o.I32(s.AdmiralId);
  o.I32(s.AdmiralLevel);
  o.I32(s.AdmiralRarity);
  for (int32_t v : s.Atk) o.I32(v);
  for (int32_t v : s.Acc) o.I32(v);
  o.I32(s.Avd);
  for (double v : s.Count) o.F64(v);
  o.I32(s.Def);
  o.I32(s.Rep);
  o.I32(s.Hp);
  o.I32(s.Luk);
  WriteTags(o, s.ShipType);
  o.I32(s.FireType);
  WriteTags(o, s.Tags);
  for (int32_t v : {s.Skill1Id, s.Skill1Level, s.Skill1OverCharge, s.Skill1Charge, s.Skill2Id, s.Skill2Level,
                    s.Skill2OverCharge, s.Skill2Charge, s.LeaderBadge})
    o.I32(v);
  WriteInts(o, s.PersonalBadges);
  o.I32(static_cast<int32_t>(s.SpecialBadgeId));
  o.I32(s.SpecialBadgeLevel);
  o.I64(s.UserAdmiralId);
  WriteInts(o, s.SituationCollectionId);
  o.I32(s.Attribute);
  w.Close(o);
}

// A missing passive is a single false byte. For a present one the common fields come first, and an
// environment adds its id and passive ids after the name, which is where ReadEnvironment expects
// them.
void WritePassive(base::ByteWriter& w, const BattlePassive* p) {
  if (!p) {
    w.Bool(false);
    return;
  }
  // The fixed fields take 24 bytes besides the name.
  base::ByteSpan s = w.Open(24 + p->Name.size());
  s.Bool(true);
  s.I32(static_cast<int32_t>(p->Kind()));
  s.Bool(p->HasTriggerUnit());
  s.I32(p->TriggerUnitIndex());
  s.Bool(p->TriggerUnitIsPlayer());
  s.I32(p->PassiveId);
  s.I32(p->PassiveLevel());
  s.Str(p->Name);
  w.Close(s);
  // The engine's own passive classes are told by their type alone; badges and situations, the
  // most of them, are final kinds and no environment.
  const std::type_info& type = typeid(*p);
  // Comparing type_info addresses is a quick first test. Equal addresses prove the same type, but
  // one type can have several type_info objects, for instance across shared libraries. A miss here
  // therefore proves nothing, and the slower operator== and dynamic_cast below settle it.
  if (&type == &typeid(BattleBadge) || &type == &typeid(BattleSituationCollection)) return;
  const BattleEnvironmentPassive* environment = nullptr;
  if (&type == &typeid(BattleWeather) || &type == &typeid(BattleLandform) || &type == &typeid(BattleDayPart) ||
      &type == &typeid(BattleSeaLevel)) {
    environment = static_cast<const BattleEnvironmentPassive*>(p);
  } else if (type == typeid(BattleBadge) || type == typeid(BattleSituationCollection)) {
    return;
  } else {
    environment = dynamic_cast<const BattleEnvironmentPassive*>(p);
  }
  if (environment) {
    base::ByteSpan e = w.Open(8 + 4 * environment->PassiveIds.size());
    e.I32(environment->Id());
    e.I32(static_cast<int32_t>(environment->PassiveIds.size()));
    for (int32_t id : environment->PassiveIds) e.I32(id);
    w.Close(e);
  }
}

void WritePassives(base::ByteWriter& w, const std::vector<std::shared_ptr<BattlePassive>>& list) {
  w.I32(static_cast<int32_t>(list.size()));
  for (const auto& p : list) WritePassive(w, p.get());
}

void WriteSkill(base::ByteWriter& w, const std::shared_ptr<BattleSkill>& s) {
  if (!s) {
    w.Bool(false);
    return;
  }
  // The fixed fields take 42 bytes besides the texts.
  base::ByteSpan o = w.Open(48 + s->Name.size() + s->Description.size());
  o.Bool(true);
  o.I32(s->TriggerUnitIndex());
  o.Bool(s->TriggerUnitIsPlayer());
  o.I32(s->StoredSkillId());
  o.I32(s->SkillChargeValue());
  o.I32(s->SkillId);
  o.Str(s->Name);
  o.Str(s->Description);
  o.I32(s->Sp);
  o.I32(s->MaxSp);
  o.I32(s->Level);
  o.I32(s->Index);
  w.Close(o);
}

void WriteEffect(base::ByteWriter& w, const BattleEffect& e) {
  const std::string& name = e.Name.get();
  const std::string& skillName = e.SkillName.get();
  const std::string& targetName = e.TargetNameDisplay.get();
  const std::vector<TagType>& target1 = e.Target1.get();
  const std::vector<TagType>& target2 = e.Target2.get();
  // Saved() decides how the effect's own state is stored. In the Params state the parameters go
  // into the same span, which spares a second Open; in any other state WriteState adds its bytes
  // after the span is closed. ReadEffect ends with ReadState in both cases.
  const BattleEffect::SavedKind saved = e.Saved();
  const bool params = saved.state == BattleEffect::SavedState::Params;
  // The fixed fields take 81 bytes besides the texts and tag lists; parameters follow them.
  base::ByteSpan s = w.Open(88 + name.size() + skillName.size() + targetName.size() + e.BuffIconType.size() +
                        TagsSize(target1) + TagsSize(target2) + (params ? BattleEffectWithParam::kParamsSize : 0));
  s.I32(saved.kind);
  s.I64(e.Serial());
  s.I32(e.UnitIndex());
  s.Bool(e.UnitIsPlayer());
  s.Bool(e.HasTriggerUnit());
  s.I32(e.TriggerUnitIndex());
  s.Bool(e.TriggerUnitIsPlayer());
  s.Str(name);
  s.Str(skillName);
  s.I32(e.HalfTurn);
  s.I32(static_cast<int32_t>(e.EndType_));
  s.I32(e.EndCount);
  s.I32(e.Priority);
  s.I32(e.EffectId);
  s.Str(targetName);
  s.I32(static_cast<int32_t>(e.ConditionType_));
  s.I32(e.ConditionValue);
  WriteTags(s, target1);
  WriteTags(s, target2);
  s.Bool(e.isPassive);
  s.Bool(e.isBadge);
  s.I32(e.SkillId);
  s.I32(e.PassiveId);
  s.Bool(e.isShowIcon);
  s.Bool(e.deleted);
  s.Bool(e.IsAttackSkill);
  s.Bool(e.ActiveWhenTarget2Exist);
  s.Str(e.BuffIconType);
  if (params) static_cast<const BattleEffectWithParam&>(e).WriteParams(s);
  w.Close(s);
  if (!params) e.WriteState(w);
}

// effectBytes gathers the bytes the unit's effects take.
void WriteUnit(base::ByteWriter& w, const BattleUnit& u, size_t& effectBytes) {
  w.I32(u.Index);
  w.Bool(u.IsPlayer);
  w.I32(u.Position);
  // Both slots are written, an empty one as a false byte, so ReadUnit can read two skills without
  // a count.
  WriteSkill(w, u.Skills[0]);
  WriteSkill(w, u.Skills[1]);
  WritePassive(w, u.LeaderBadge.get());
  WritePassives(w, u.PersonalBadges);
  WritePassives(w, u.NormalBadges);
  WritePassive(w, u.SituationColleciton.get());
  WriteStatus(w, *u.Status);
  const auto& effects = u.Effects();
  w.I32(static_cast<int32_t>(effects.size()));
  // Effect bytes are measured apart from the rest of the unit because RecordShape keeps separate
  // figures for units and effects.
  const size_t before = w.Size();
  for (const auto& e : effects) WriteEffect(w, *e);
  effectBytes += w.Size() - before;
  // A unit without a cached active list is not the same as one whose cached list is empty. The
  // first saves a lone false flag and is restored as nullopt, the second saves true and a count of
  // 0 and is restored as an empty vector.
  const auto* active = u.CachedActiveEffects();
  if (!active) {
    w.Bool(false);
    return;
  }
  base::ByteSpan s = w.Open(5 + 4 * active->size());
  s.Bool(true);
  s.I32(static_cast<int32_t>(active->size()));
  for (BattleEffect* e : *active) {
    // The raw pointer becomes its position in Effects(): with effects A, B, C and active C, A the
    // record holds 2, 0. A pointer outside Effects() would give the size of the list, which
    // ReadUnit refuses, so the active list must name only effects the unit holds.
    size_t at = 0;
    while (at < effects.size() && effects[at].get() != e) ++at;
    s.I32(static_cast<int32_t>(at));
  }
  w.Close(s);
}

void WriteFleet(base::ByteWriter& w, const BattleFleet& f, size_t& effectBytes) {
  w.I32(f.Hp);
  w.I32(f.MaxHp);
  w.I32(f.Flagship);
  w.I32(f.Supportship);
  w.I32(static_cast<int32_t>(f.Units.size()));
  for (const auto& u : f.Units) WriteUnit(w, *u, effectBytes);
}

// Bytes a record takes per unit (besides its effects) and per effect, as recent records took
// them: a record is about as long as its units and effects took in the last few.
struct RecordShape {
  size_t perUnit = 1024;
  size_t perEffect = 256;
  // With 12 units, 10 effects and the starting figures this is 12 * 1024 + 10 * 256 = 14848, plus
  // an eighth (1856), plus 1024: 17728 bytes. The margin lets a record be somewhat longer than the
  // last ones without outgrowing its room.
  size_t Expect(size_t units, size_t effects) const {
    const size_t bytes = units * perUnit + effects * perEffect;
    return bytes + bytes / 8 + 1024;
  }
  // bytes - effectBytes still contains the header and the random state, so perUnit carries a share
  // of them too. The divisions round up: 1000 bytes for 3 effects give 334. A count of zero is
  // skipped, which avoids a division by zero and leaves that figure as it was.
  void Learn(size_t units, size_t effects, size_t bytes, size_t effectBytes) {
    // A larger figure is taken at once, while a smaller one lets the kept value sink by 1/32 per
    // save: 1024 becomes 992 when 500 was seen. One short record thus hardly shrinks the next
    // reservation.
    auto keep = [](size_t& kept, size_t seen) { kept = std::max(seen, kept - kept / 32); };
    if (units > 0) keep(perUnit, (bytes - effectBytes + units - 1) / units);
    if (effects > 0) keep(perEffect, (effectBytes + effects - 1) / effects);
  }
};

// ---- reading ----

bool IsKnownEnvironment(BattlePassiveKind kind, int32_t id) {
  // Each environment kind has its own id enum, so an id is checked against the enum of its kind; a
  // kind that is no environment yields false.
  switch (kind) {
    case BattlePassiveKind::Weather: return IsKnown(static_cast<WeatherId>(id));
    case BattlePassiveKind::Landform: return IsKnown(static_cast<LandformId>(id));
    case BattlePassiveKind::DayPart: return IsKnown(static_cast<DayPartId>(id));
    case BattlePassiveKind::SeaLevel: return IsKnown(static_cast<SeaLevelId>(id));
    default: return false;
  }
}

bool ReadTags(base::ByteReader& r, std::vector<TagType>& tags) {
  size_t n = 0;
  if (!r.Count(n, kMaxList)) return false;
  tags.clear();
  for (size_t i = 0; i < n; ++i) {
    int32_t v = 0;
    if (!r.I32(v)) return false;
    if (!IsKnownTagType(v)) return r.Fail();
    tags.push_back(static_cast<TagType>(v));
  }
  return true;
}

// The text is read into a plain string and moved in whole, so a failed read leaves the shared
// value as it was.
bool ReadShared(base::ByteReader& r, SharedValue<std::string>& text) {
  std::string value;
  if (!r.Str(value)) return false;
  text = std::move(value);
  return true;
}

bool ReadShared(base::ByteReader& r, SharedValue<std::vector<TagType>>& tags) {
  std::vector<TagType> value;
  if (!ReadTags(r, value)) return false;
  tags = std::move(value);
  return true;
}

bool ReadInts(base::ByteReader& r, std::optional<std::vector<int32_t>>& list) {
  bool present = false;
  if (!r.Bool(present)) return false;
  list.reset();
  if (!present) return true;
  size_t n = 0;
  if (!r.Count(n, kMaxList)) return false;
  list.emplace();
  for (size_t i = 0; i < n; ++i) {
    int32_t v = 0;
    if (!r.I32(v)) return false;
    list->push_back(v);
  }
  return true;
}

bool ReadColor(base::ByteReader& r, BattleColor& c) { return r.F32(c.r) && r.F32(c.g) && r.F32(c.b) && r.F32(c.a); }

template <typename E>
bool ReadEnum(base::ByteReader& r, E& out) {
  int32_t v = 0;
  if (!r.I32(v)) return false;
  if (!IsKnown(static_cast<E>(v))) return r.Fail();
  out = static_cast<E>(v);
  return true;
}

bool ReadStatus(base::ByteReader& r, BattleUnitStatus& s) {
  if (!r.Str(s.Name) || !r.Str(s.AdmiralName)) return false;
  size_t keys = 0;
  if (!r.Count(keys, kMaxList)) return false;
  for (size_t i = 0; i < keys; ++i) {
    std::string key;
    size_t n = 0;
    if (!r.Str(key) || !r.Count(n, kMaxList)) return false;
    // Keys are unique in the map, so Save writes each one once; a repeated key would merge two
    // path lists into one and is refused.
    if (s.BattleVoicePaths.count(key)) return r.Fail();
    auto& paths = s.BattleVoicePaths[key];
    for (size_t j = 0; j < n; ++j) {
      std::string p;
      if (!r.Str(p)) return false;
      paths.push_back(std::move(p));
    }
  }
  if (!ReadTags(r, s.Sex) || !r.Str(s.AdmiralVoiceAddress) || !r.Str(s.AdmiralImageId) || !r.Str(s.BattlearkImageId) ||
      !ReadEnum(r, s.AdmiralImageColor) || !r.Bool(s.ResistBind) || !ReadColor(r, s.SerializableAdmiralColor) ||
      !ReadColor(r, s.SerializableCircleColor) || !r.I32(s.AdmiralId) || !r.I32(s.AdmiralLevel) ||
      !r.I32(s.AdmiralRarity))
    return false;
  for (int32_t& v : s.Atk) if (!r.I32(v)) return false;
  for (int32_t& v : s.Acc) if (!r.I32(v)) return false;
  if (!r.I32(s.Avd)) return false;
  for (double& v : s.Count) {
    if (!r.F64(v)) return false;
    // isfinite is needed besides the limit: NaN > kMaxShotCount is false, so a NaN would pass the
    // second test alone. Exactly 64 is accepted.
    if (!std::isfinite(v) || v > kMaxShotCount) return r.Fail();
  }
  if (!r.I32(s.Def) || !r.I32(s.Rep) || !r.I32(s.Hp) || !r.I32(s.Luk) || !ReadTags(r, s.ShipType) ||
      !r.I32(s.FireType) || !ReadTags(r, s.Tags))
    return false;
  for (int32_t* v : {&s.Skill1Id, &s.Skill1Level, &s.Skill1OverCharge, &s.Skill1Charge, &s.Skill2Id, &s.Skill2Level,
                     &s.Skill2OverCharge, &s.Skill2Charge, &s.LeaderBadge})
    if (!r.I32(*v)) return false;
  return ReadInts(r, s.PersonalBadges) && ReadEnum(r, s.SpecialBadgeId) && r.I32(s.SpecialBadgeLevel) &&
         r.I64(s.UserAdmiralId) && ReadInts(r, s.SituationCollectionId) && r.I32(s.Attribute);
}

bool ReadUnitRef(base::ByteReader& r, int32_t& index, bool& isPlayer) {
  if (!r.I32(index) || !r.Bool(isPlayer)) return false;
  if (index < 0 || index >= static_cast<int32_t>(kMaxUnits)) return r.Fail();
  return true;
}

// A badge or situation passive of the unit at `place` of a side.
bool ReadUnitPassive(base::ByteReader& r, std::shared_ptr<BattlePassive>& out, int32_t place, bool isPlayer) {
  bool present = false;
  if (!r.Bool(present)) return false;
  out.reset();
  if (!present) return true;
  int32_t kind = 0, index = 0, passiveId = 0, level = 0;
  bool hasTrigger = false, triggerIsPlayer = false;
  std::string name;
  if (!r.I32(kind) || !r.Bool(hasTrigger) || !r.I32(index) || !r.Bool(triggerIsPlayer) || !r.I32(passiveId) ||
      !r.I32(level) || !r.Str(name))
    return false;
  // A badge or situation must name the unit it is stored with as its trigger, so its index and
  // side are compared with the place being read.
  if (!hasTrigger || index != place || triggerIsPlayer != isPlayer) return r.Fail();
  if (kind == static_cast<int32_t>(BattlePassiveKind::Badge)) {
    // No battle or finished unit is at hand here, so the pointers are null; Restore is given the
    // index, side and level instead.
    out = std::make_shared<BattleBadge>(nullptr, nullptr, passiveId, level);
  } else if (kind == static_cast<int32_t>(BattlePassiveKind::SituationCollection)) {
    out = std::make_shared<BattleSituationCollection>(nullptr, nullptr, passiveId);
  } else {
    return r.Fail();
  }
  out->Name = std::move(name);
  out->Restore(true, index, isPlayer, level);
  return true;
}

// The wave environment of one kind.
template <class P>
bool ReadEnvironment(base::ByteReader& r, std::shared_ptr<P>& out, BattlePassiveKind want) {
  bool present = false;
  if (!r.Bool(present)) return false;
  out.reset();
  if (!present) return true;
  int32_t kind = 0, index = 0, passiveId = 0, level = 0, id = 0;
  bool hasTrigger = false, triggerIsPlayer = false;
  std::string name;
  size_t n = 0;
  if (!r.I32(kind) || !r.Bool(hasTrigger) || !r.I32(index) || !r.Bool(triggerIsPlayer) || !r.I32(passiveId) ||
      !r.I32(level) || !r.Str(name) || !r.I32(id) || !r.Count(n, kMaxList))
    return false;
  // An environment has no trigger unit, so that flag is refused when set. The kind must also fit
  // the slot being read: a Landform cannot be loaded as the Weather.
  if (kind != static_cast<int32_t>(want) || hasTrigger || !IsKnownEnvironment(want, id)) return r.Fail();
  std::vector<int32_t> ids;
  for (size_t i = 0; i < n; ++i) {
    int32_t v = 0;
    if (!r.I32(v)) return false;
    ids.push_back(v);
  }
  auto p = std::make_shared<P>(nullptr, id, false);
  p->PassiveId = passiveId;
  p->Restore(false, index, triggerIsPlayer, level);
  p->Initialize(&name, std::move(ids));
  out = std::move(p);
  return true;
}

bool ReadPassives(base::ByteReader& r, std::vector<std::shared_ptr<BattlePassive>>& list, int32_t place, bool isPlayer) {
  size_t n = 0;
  if (!r.Count(n, kMaxList)) return false;
  list.clear();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<BattlePassive> p;
    if (!ReadUnitPassive(r, p, place, isPlayer)) return false;
    // A single badge may be absent, but a list entry may not, since the count already says how
    // many there are.
    if (!p) return r.Fail();
    list.push_back(std::move(p));
  }
  return true;
}

bool ReadSkill(base::ByteReader& r, std::shared_ptr<BattleSkill>& out, int32_t slot) {
  bool present = false;
  if (!r.Bool(present)) return false;
  out.reset();
  if (!present) return true;
  auto s = std::make_shared<BattleSkill>();
  int32_t index = 0, stored = 0, charge = 0;
  bool isPlayer = false;
  if (!ReadUnitRef(r, index, isPlayer) || !r.I32(stored) || !r.I32(charge) || !r.I32(s->SkillId) || !r.Str(s->Name) ||
      !r.Str(s->Description) || !r.I32(s->Sp) || !r.I32(s->MaxSp) || !r.I32(s->Level) || !r.I32(s->Index))
    return false;
  // The stored Index has to equal the slot. Whether the skill belongs to the right unit is checked
  // in ReadUnit, which knows the unit's place.
  if (s->Index != slot) return r.Fail();
  s->Restore(index, isPlayer, stored, charge);
  out = std::move(s);
  return true;
}

bool ReadEffect(base::ByteReader& r, std::shared_ptr<BattleEffect>& out) {
  int32_t kind = 0;
  if (!r.I32(kind)) return false;
  auto e = BattleEffectRegistry::Create(kind);
  // The created object must report the kind it was asked for, so a factory registered under the
  // wrong number is refused here instead of being saved under another kind later.
  if (!e || e->Kind() != kind) return r.Fail();
  int64_t serial = 0;
  int32_t unitIndex = 0, triggerIndex = 0;
  bool unitIsPlayer = false, hasTrigger = false, triggerIsPlayer = false;
  // The trigger's index is range-checked even when hasTrigger is false, so an effect without a
  // trigger still has to store an index of 0 … 5.
  if (!r.I64(serial) || !ReadUnitRef(r, unitIndex, unitIsPlayer) || !r.Bool(hasTrigger) ||
      !ReadUnitRef(r, triggerIndex, triggerIsPlayer))
    return false;
  if (serial <= 0) return r.Fail();
  e->SetSerial(serial);
  e->SetLinks(unitIndex, unitIsPlayer, hasTrigger, triggerIndex, triggerIsPlayer);
  // The order is that of WriteEffect, with ReadState last because the effect's own state follows
  // the common fields. The chain ends in Fail() so that the reader is marked even if a ReadState
  // override only returns false.
  if (!ReadShared(r, e->Name) || !ReadShared(r, e->SkillName) || !r.I32(e->HalfTurn) || !ReadEnum(r, e->EndType_) ||
      !r.I32(e->EndCount) || !r.I32(e->Priority) || !r.I32(e->EffectId) || !ReadShared(r, e->TargetNameDisplay) ||
      !ReadEnum(r, e->ConditionType_) || !r.I32(e->ConditionValue) || !ReadShared(r, e->Target1) ||
      !ReadShared(r, e->Target2) || !r.Bool(e->isPassive) || !r.Bool(e->isBadge) || !r.I32(e->SkillId) ||
      !r.I32(e->PassiveId) || !r.Bool(e->isShowIcon) || !r.Bool(e->deleted) || !r.Bool(e->IsAttackSkill) ||
      !r.Bool(e->ActiveWhenTarget2Exist) || !r.Str(e->BuffIconType) || !e->ReadState(r))
    return r.Fail();
  out = std::move(e);
  return true;
}

bool ReadUnit(base::ByteReader& r, std::shared_ptr<BattleUnit>& out, int32_t place, bool isPlayer,
              std::unordered_set<int64_t>& serials, int64_t maxSerial) {
  auto u = std::make_shared<BattleUnit>();
  if (!r.I32(u->Index) || !r.Bool(u->IsPlayer) || !r.I32(u->Position)) return false;
  // Index has to be the unit's place in the fleet's list, because the links of its effects, skills
  // and badges are compared with that place.
  if (u->Index != place || u->IsPlayer != isPlayer || u->Position < 0 || u->Position > 5) return r.Fail();
  if (!ReadSkill(r, u->Skills[0], 0) || !ReadSkill(r, u->Skills[1], 1) ||
      !ReadUnitPassive(r, u->LeaderBadge, place, isPlayer) || !ReadPassives(r, u->PersonalBadges, place, isPlayer) ||
      !ReadPassives(r, u->NormalBadges, place, isPlayer) || !ReadUnitPassive(r, u->SituationColleciton, place, isPlayer))
    return false;
  // Skills and badges belong to the unit that holds them.
  for (const auto& skill : u->Skills) {
    if (skill && (skill->TriggerUnitIndex() != place || skill->TriggerUnitIsPlayer() != isPlayer)) return r.Fail();
  }
  u->Status = std::make_shared<BattleUnitStatus>();
  if (!ReadStatus(r, *u->Status)) return false;
  size_t n = 0;
  if (!r.Count(n, kMaxEffects)) return false;
  std::vector<std::shared_ptr<BattleEffect>> effects;
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<BattleEffect> e;
    if (!ReadEffect(r, e)) return false;
    // An effect belongs to the unit that holds it; identity keys are unique and issued.
    if (e->UnitIndex() != place || e->UnitIsPlayer() != isPlayer) return r.Fail();
    // One set serves both fleets, so a serial cannot occur twice in the whole battle. A serial
    // equal to maxSerial, the battle's saved EffectSerial(), is still accepted; one above it is
    // not.
    if (e->Serial() > maxSerial || !serials.insert(e->Serial()).second) return r.Fail();
    effects.push_back(std::move(e));
  }
  bool hasActive = false;
  if (!r.Bool(hasActive)) return false;
  std::optional<std::vector<BattleEffect*>> active;
  if (hasActive) {
    size_t m = 0;
    // The limit is n because each position may occur once, so the active list cannot be longer
    // than the effect list.
    if (!r.Count(m, n)) return false;
    active.emplace();
    std::vector<bool> seen(n, false);
    for (size_t i = 0; i < m; ++i) {
      int32_t at = 0;
      if (!r.I32(at)) return false;
      if (at < 0 || static_cast<size_t>(at) >= n || seen[static_cast<size_t>(at)]) return r.Fail();
      seen[static_cast<size_t>(at)] = true;
      // The pointers refer to the effect objects and not to the vector's slots, so they stay valid
      // when effects is moved into RestoreEffects.
      active->push_back(effects[static_cast<size_t>(at)].get());
    }
  }
  u->RestoreEffects(std::move(effects), std::move(active));
  out = std::move(u);
  return true;
}

bool ReadFleet(base::ByteReader& r, std::shared_ptr<BattleFleet>& out, bool isPlayer, std::unordered_set<int64_t>& serials,
               int64_t maxSerial) {
  auto f = std::make_shared<BattleFleet>();
  if (!r.I32(f->Hp) || !r.I32(f->MaxHp) || !r.I32(f->Flagship) || !r.I32(f->Supportship)) return false;
  // For MaxHp 100 this allows 0 … 100. For a negative MaxHp such as -10 the lower bound drops to
  // -10 as well, so -10 is then the only Hp accepted.
  if (f->Hp > f->MaxHp || f->Hp < std::min(0, f->MaxHp)) return r.Fail();
  if (f->Flagship < 0 || f->Flagship > 5 || f->Supportship < -1 || f->Supportship > 5) return r.Fail();
  if (!isPlayer && f->Supportship != -1) return r.Fail();
  size_t n = 0;
  if (!r.Count(n, kMaxUnits)) return false;
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<BattleUnit> u;
    if (!ReadUnit(r, u, static_cast<int32_t>(i), isPlayer, serials, maxSerial)) return false;
    f->Units.push_back(std::move(u));
  }
  out = std::move(f);
  return true;
}

}  // namespace

namespace BattleSerializer {

std::string Save(BattleSystem& battle) {
  // Runs before the counting and writing, so that whatever it sets in the battle is part of both.
  battle.OnSerializing();
  // Room for the whole record is taken at once, so that it is seldom moved while it grows.
  thread_local RecordShape shape;
  size_t units = 0, effects = 0;
  for (const BattleFleet* fleet : {battle.PlayerFleet.get(), battle.EnemyFleet.get()}) {
    if (!fleet) continue;
    units += fleet->Units.size();
    for (const auto& u : fleet->Units) effects += u->Effects().size();
  }
  base::ByteWriter body(shape.Expect(units, effects));
  body.Raw(std::string_view(kMagic, sizeof kMagic));
  body.I32(static_cast<int32_t>(kVersion));
  body.I32(battle.Seed);
  const auto& state = battle.Generator().GetState();
  for (int32_t v : state.seedArray) body.I32(v);
  body.I32(state.inext);
  body.I32(state.inextp);
  body.I64(battle.EffectSerial());
  body.I32(battle.Turn);
  body.I32(battle.Wave);
  body.I32(battle.RawDistance);
  body.Bool(battle.IsWithdraw);
  body.I32(static_cast<int32_t>(battle.EnemyPattern.size()));
  for (const auto& turn : battle.EnemyPattern) {
    body.I32(static_cast<int32_t>(turn.size()));
    for (StageWavePattern p : turn) body.I32(static_cast<int32_t>(p));
  }
  body.I32(battle.PatternRepeatOffset);
  WritePassive(body, battle.Weather.get());
  WritePassive(body, battle.Landform.get());
  WritePassive(body, battle.DayPart.get());
  WritePassive(body, battle.SeaLevel.get());
  size_t effectBytes = 0;
  // Only the enemy fleet has a presence flag. The player fleet is dereferenced outright, so it
  // must be set when Save is called.
  WriteFleet(body, *battle.PlayerFleet, effectBytes);
  body.Bool(battle.EnemyFleet != nullptr);
  if (battle.EnemyFleet) WriteFleet(body, *battle.EnemyFleet, effectBytes);
  std::string bytes = body.Take();
  // Learning comes last, when the true sizes are known. shape is thread_local, so it needs no lock
  // and each thread keeps its own figures.
  shape.Learn(units, effects, bytes.size(), effectBytes);
  return bytes;
}

std::unique_ptr<BattleSystem> Load(std::string_view data, BattleServices services) {
  if (data.size() < sizeof kMagic || data.substr(0, sizeof kMagic) != std::string_view(kMagic, sizeof kMagic)) {
    return nullptr;
  }
  base::ByteReader r(data.substr(sizeof kMagic), {.maxString = kMaxString});
  int32_t version = 0, seed = 0;
  // Records of another version are refused, not converted.
  if (!r.I32(version) || version != static_cast<int32_t>(kVersion) || !r.I32(seed)) return nullptr;
  BattleRandom::State state;
  for (int32_t& v : state.seedArray) {
    if (!r.I32(v)) return nullptr;
  }
  int64_t effectSerial = 0;
  if (!r.I32(state.inext) || !r.I32(state.inextp) || !r.I64(effectSerial)) return nullptr;
  // The state is checked before a battle is built on it, because InternalSample indexes the table
  // with the cursors: a cursor of -5 would read slot -4.
  if (!BattleRandom::IsValidState(state) || effectSerial < 0) return nullptr;

  auto battle = std::make_unique<BattleSystem>(BattleSystem::LoadTag{}, services, state, effectSerial);
  battle->Seed = seed;
  size_t turns = 0;
  if (!r.I32(battle->Turn) || !r.I32(battle->Wave) || !r.I32(battle->RawDistance) || !r.Bool(battle->IsWithdraw) ||
      !r.Count(turns, kMaxPatternTurns))
    return nullptr;
  if (battle->Wave < 0 || battle->RawDistance < 0) return nullptr;
  for (size_t i = 0; i < turns; ++i) {
    size_t n = 0;
    if (!r.Count(n, kMaxList)) return nullptr;
    auto& list = battle->EnemyPattern.emplace_back();
    for (size_t j = 0; j < n; ++j) {
      StageWavePattern p{};
      if (!ReadEnum(r, p)) return nullptr;
      list.push_back(p);
    }
  }
  if (!r.I32(battle->PatternRepeatOffset)) return nullptr;
  if (!ReadEnvironment(r, battle->Weather, BattlePassiveKind::Weather) ||
      !ReadEnvironment(r, battle->Landform, BattlePassiveKind::Landform) ||
      !ReadEnvironment(r, battle->DayPart, BattlePassiveKind::DayPart) ||
      !ReadEnvironment(r, battle->SeaLevel, BattlePassiveKind::SeaLevel))
    return nullptr;
  std::unordered_set<int64_t> serials;
  if (!ReadFleet(r, battle->PlayerFleet, true, serials, effectSerial)) return nullptr;
  bool hasEnemy = false;
  if (!r.Bool(hasEnemy)) return nullptr;
  if (hasEnemy && !ReadFleet(r, battle->EnemyFleet, false, serials, effectSerial)) return nullptr;
  // Bytes left over after the last field make the record invalid too, even if each field before
  // them was accepted.
  if (!r.ok() || !r.AtEnd()) return nullptr;
  // Runs last, when the environments and fleets are in place. On every earlier return the
  // unique_ptr frees the partly filled battle, so a caller gets a complete battle or null.
  battle->OnDeserializedMethod();
  return battle;
}

}  // namespace BattleSerializer
}  // namespace kavro::battle_system
