/*
 * Derives what a master admiral row does not store: grown stats, linked rows, caps, costs, display
 * texts, colours and voice playlists. Linked rows and caps are looked up through
 * master_lookup::Table on each call, and a missing table leads to null, zero, one or no value.
 * Stats run from GetStatus through CutUnsteeredRanges and, for display, on into StatusDisplay. The
 * home playlist also draws on the player's data and Japan time. The registration function at the
 * end publishes these results under string names.
 */
#include <algorithm>
#include <cstdio>

#include "base/date_time.h"
#include "base/format.h"
#include "base/int32.h"
#include "base/log.h"
#include "base/text.h"
#include "data/data_context.h"
#include "data/date_utility.h"
#include "data/master/admiral_colors.h"
#include "data/master/growth_curve.h"
#include "data/master/master_lookup.h"
#include "data/master/status_text.h"
#include "data/master/unit_stats.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {

using data::master_lookup::Contains;
using data::master_lookup::JoinDistinct;
using VoiceList = std::vector<std::shared_ptr<AdmiralVoice>>;

// Three text formats are in use: plain numbers, multipliers and percentages. The last two read
// their input as tenths of a percent, so 150 becomes ×1.15 or 15%.
Admiral::StatusDisplay::StatusDisplay(const Status& s)
    : Hp(base::ToString(s.Hp)),
      Def(data::MultiplierText(s.Def)),
      Avd(data::PercentText(s.Avd)),
      Rep(base::ToString(s.Rep)),
      Luk(base::ToString(s.Luk)),
      ShortAtk(data::MultiplierText(s.ShortAtk)),
      MiddleAtk(data::MultiplierText(s.MiddleAtk)),
      LongAtk(data::MultiplierText(s.LongAtk)),
      ShortAcc(data::PercentText(s.ShortAcc)),
      MiddleAcc(data::PercentText(s.MiddleAcc)),
      LongAcc(data::PercentText(s.LongAcc)) {}

// Grows each stat between its Min value and its full value, then clears the ranges the admiral
// cannot steer. The cut has to come last because growth fills the same fields. The level goes to
// GrowthCurve as given, without a check against MaxLevel.
Admiral::Status Admiral::GetStatus(int32_t level, int32_t evolveStage) const {
  auto calc = [&](int32_t min, int32_t max) {
    return GrowthCurve::CalcAdmiral(level, Rarity(), min, max, Growth(), evolveStage);
  };
  Status s;
// The macro pastes the stat name into both getters, so Def becomes s.Def = calc(MinDef(), Def()).
// A stat added to the list therefore needs a Status field and both getters.
#define KAVRO_GROW_STAT(Stat) s.Stat = calc(Min##Stat(), Stat());
  KAVRO_ADMIRAL_STATS(KAVRO_GROW_STAT)
#undef KAVRO_GROW_STAT
  data::unit_stats::CutUnsteeredRanges(s, *this);
  return s;
}

Admiral::StatusDisplay Admiral::StatusMinDisplay() const { return StatusDisplay(GetStatus(1, 0)); }

// The lambda picks one table out of All. Testing the result first keeps a missing table from being
// dereferenced; the other single-row lookups below follow the same pattern.
std::shared_ptr<SkillRelation> Admiral::Skill1Data() const {
  auto table = data::master_lookup::Table([](const All& a) { return a.SkillRelations(); });
  return table ? (*table)[Skill1Id()] : nullptr;
}

std::shared_ptr<SkillRelation> Admiral::Skill2Data() const {
  auto table = data::master_lookup::Table([](const All& a) { return a.SkillRelations(); });
  return table ? (*table)[Skill2Id()] : nullptr;
}

std::shared_ptr<Admiral> Admiral::ArmamentAdmiral() const {
  auto table = data::master_lookup::Table([](const All& a) { return a.Admirals(); });
  return table ? (*table)[ArmamentAdmiralId()] : nullptr;
}

std::shared_ptr<Passive> Admiral::LeaderBadgePassive() const {
  auto table = data::master_lookup::Table([](const All& a) { return a.Passives(); });
  return table ? (*table)[LeaderBadge()] : nullptr;
}

// Keeps one entry for each badge id, in order, so positions match PersonalBadge(). Ids 8, 999 and
// 7 without a passive 999 give three entries with null in the middle, and callers must test for
// it.
std::vector<std::shared_ptr<Passive>> Admiral::PersonalBadgePassives() const {
  auto table = data::master_lookup::Table([](const All& a) { return a.Passives(); });
  std::vector<std::shared_ptr<Passive>> out;
  out.reserve(PersonalBadge().size());
  for (int32_t id : PersonalBadge()) {
    auto row = table ? (*table)[id] : nullptr;
    if (!row)
      data::DataContext::LogError("Personal badge passive is missing. AdmiralId: " + std::to_string(Id()) +
                     " PassiveId: " + std::to_string(id));
    out.push_back(std::move(row));
  }
  return out;
}

// Takes the highest rank among this admiral's rows, which need not be sorted: ranks 3, 1, 2 give
// 3. Without rows the maximum is 0.
int32_t Admiral::MaxEvolveStage() const {
  auto table = data::master_lookup::Table([](const All& a) { return a.AdmiralEvolutionRank(); });
  int32_t best = 0;
  bool found = false;
  if (table) {
    for (const auto& row : table->Items()) {
      if (!row || row->AdmiralId() != Id()) continue;
      // The first match replaces the initial 0 instead of competing with it, so the result comes
      // from a real row even if its rank is negative.
      best = found ? std::max(best, row->Rank()) : row->Rank();
      found = true;
    }
  }
  return found ? best : 0;
}

int32_t Admiral::NextEvolveStage(int32_t evolveStage) const {
  return evolveStage == MaxEvolveStage() ? evolveStage : base::WrapAdd(evolveStage, 1);
}

// An admiral that cannot grow stops at level 1 before the table is read. Otherwise the last cap of
// the rarity counts: rows of 50, 60 and 70 give 70. A rarity without a row also gives 1, but logs
// an error.
int32_t Admiral::MaxLevel() const {
  if (!CanGrowth()) return 1;
  auto table = data::master_lookup::Table([](const All& a) { return a.AdmiralMaxLevel(); });
  if (table)
    if (auto cap = table->FindFinalMaxLevel(Rarity())) return *cap;
  data::DataContext::LogError("AdmiralMaxLevel has no row for rarity " + std::to_string(Rarity()) +
                 ". AdmiralId: " + std::to_string(Id()));
  return 1;
}

// No value means that the table or a cap for Bonds() is missing, which callers can tell apart from
// a cap of 0.
std::optional<int32_t> Admiral::MaxAdmiralBound() const {
  auto table = data::master_lookup::Table([](const All& a) { return a.AdmiralBondMaxLevel(); });
  return table ? table->FindMaxLevel(Bonds()) : std::nullopt;
}

// The first Crest row of the rarity sets the price, so row order matters: 40 listed before 99
// gives 40. A rarity without a row costs 0 and logs nothing.
int32_t Admiral::PowerupCost() const {
  auto table = data::master_lookup::Table([](const All& a) { return a.Crest(); });
  if (table)
    for (const auto& row : table->Items())
      if (row && row->Rarity() == Rarity()) return row->Cost();
  return 0;
}

int32_t Admiral::PowerupCostSum(const std::vector<std::shared_ptr<Admiral>>& materials) {
  int32_t sum = 0;
  for (const auto& m : materials)
    if (m) sum = base::WrapAdd(sum, m->PowerupCost());
  return sum;
}

// Rarities outside 1 to 6 give 0, so PreviewLuk can add the result without checking the rarity
// first.
int32_t Admiral::MinLukUp(int32_t rarity) {
  switch (rarity) {
    case 1: return static_cast<int32_t>(Constant::Rarity1MinLukUp);
    case 2: return static_cast<int32_t>(Constant::Rarity2MinLukUp);
    case 3: return static_cast<int32_t>(Constant::Rarity3MinLukUp);
    case 4: return static_cast<int32_t>(Constant::Rarity4MinLukUp);
    case 5: return static_cast<int32_t>(Constant::Rarity5MinLukUp);
    case 6: return static_cast<int32_t>(Constant::Rarity6MinLukUp);
    default: return 0;
  }
}

// Only materials with the base's admiral id add luck, each by its own rarity. From 20, two
// matching materials of rarity 6, worth 5 each, give 30. The sum has no ceiling here; a base
// flagged as full is returned unchanged.
int32_t Admiral::PreviewLuk(int32_t baseLuk, int32_t baseAdmiralId, bool baseIsLukMax,
                            const std::vector<std::shared_ptr<Admiral>>& materials) {
  if (baseIsLukMax) return baseLuk;
  int32_t luk = baseLuk;
  for (const auto& m : materials)
    if (m && m->Id() == baseAdmiralId) luk = base::WrapAdd(luk, MinLukUp(m->Rarity()));
  return luk;
}

bool Admiral::IsArmament() const { return Contains(ArmamentType(), TagType::ArmamentArmament); }
bool Admiral::IsFactionAll() const { return Contains(Faction(), TagType::FactionAll); }
bool Admiral::IsFactionElect() const { return Contains(Faction(), TagType::FactionElect); }
bool Admiral::IsFactionEnd() const { return Contains(Faction(), TagType::FactionEnd); }
// The enum needs its full path because the member function ExpItem() hides the enum's name inside
// the class.
bool Admiral::IsAdmiral() const { return ExpItem() == ::kavro::api::types::master::ExpItem::Normal; }
bool Admiral::IsExpItem() const { return ExpItem() == ::kavro::api::types::master::ExpItem::Exponly; }
bool Admiral::IsTakomiral() const {
  return Contains(Sex(), TagType::SexDanbo) || Contains(Sex(), TagType::SexMendako);
}
bool Admiral::CanGrowth() const { return !IsTakomiral(); }

// Main arcana tags span 201 to 222, and the second set in SubArcanaType lies 1000 higher. Each
// scan returns the first tag in its own range, so one Type() list can hold both kinds in either
// order.
TagType Admiral::ArcanaType() const {
  for (TagType t : Type())
    if (static_cast<int32_t>(t) >= 201 && static_cast<int32_t>(t) <= 222) return t;
  return TagType::Unknown;
}

TagType Admiral::SubArcanaType() const {
  for (TagType t : Type())
    if (static_cast<int32_t>(t) >= 1201 && static_cast<int32_t>(t) <= 1222) return t;
  return TagType::Unknown;
}

std::string Admiral::RarityStars() const { return data::master_lookup::Stars(Rarity()); }
std::string Admiral::RarityDisplay() const { return "レアリティ" + std::to_string(Rarity()); }
std::string Admiral::ENGLISH_NAME() const { return data::master_lookup::AsciiUpper(EnglishName()); }
std::string Admiral::ColummNameDisplay() const { return "【★" + std::to_string(Rarity()) + "】" + Name(); }
std::string Admiral::SimpleNameDisplay() const { return base::Replace(Name(), "[兵装]-", ""); }
std::string Admiral::ArmamentTypeDisplay() const { return IsArmament() ? "ARMAMENT" : "NORMAL"; }

std::string Admiral::ShipType() const {
  std::vector<std::string> names;
  if (SmallShip()) names.emplace_back("小型艦");
  if (MediumShip()) names.emplace_back("中型艦");
  return JoinDistinct(names);
}

std::string Admiral::SpecialtyShipName() const {
  std::vector<std::string> names;
  if (Contains(Ship(), TagType::ShiptypeS)) names.emplace_back("小型艦");
  if (Contains(Ship(), TagType::ShiptypeM)) names.emplace_back("中型艦");
  return JoinDistinct(names);
}

namespace {

// Texts of the faction tags present, in the order 101, 102, 103.
std::string FactionTexts(const Admiral& a, const char* all, const char* elect, const char* end) {
  std::vector<std::string> names;
  if (a.IsFactionAll()) names.emplace_back(all);
  if (a.IsFactionElect()) names.emplace_back(elect);
  if (a.IsFactionEnd()) names.emplace_back(end);
  return JoinDistinct(names);
}

// The text of the first faction tag present, tested in the order 101, 102, 103.
std::string FirstFaction(const Admiral& a, const char* all, const char* elect, const char* end) {
  if (a.IsFactionAll()) return all;
  if (a.IsFactionElect()) return elect;
  if (a.IsFactionEnd()) return end;
  return {};
}

}  // namespace

// A single tag is chosen here, so the test order decides: an admiral tagged End and Elect yields
// Elect, while FactionName lists both.
std::string Admiral::FactionNameTag() const { return FirstFaction(*this, "All", "Elect", "End"); }
std::string Admiral::SkillPointFactionNameTag() const {
  return FirstFaction(*this, "GreenCrest", "BlueCrest", "RedCrest");
}
std::string Admiral::FactionName() const { return FactionTexts(*this, "全人類移民派", "選民移民派", "終末派"); }
std::string Admiral::AbbreviationFactionName() const { return FactionTexts(*this, "全人派", "選民派", "終末派"); }
std::string Admiral::CrestName() const { return FactionTexts(*this, "GREEN CREST", "BLUE CREST", "RED CREST"); }

// Positive values map to Light and negative ones to Dark, in bands of 100. Subtracting 1 first
// keeps round numbers in the lower band: 100 gives 99 / 100 + 1 = 1, and 101 gives 100 / 100 + 1 =
// 2. Zero and values beyond 500 either way give Light1.
std::string Admiral::AttributeType() const {
  const int32_t a = Attribute();
  if (a >= 1 && a <= 500) return "Light" + std::to_string((a - 1) / 100 + 1);
  // The range test runs before the negation, so the smallest int32_t, which has no positive
  // counterpart, is never negated.
  if (a <= -1 && a >= -500) return "Dark" + std::to_string((-a - 1) / 100 + 1);
  return "Light1";
}

std::string Admiral::GetArcanaName(TagType type) {
  // Twenty-one names for the twenty-two arcana tags, as the server's names give them.
  static const char* const kNames[] = {"愚者", "魔術師", "女教皇", "女帝", "皇帝", "法王", "恋人",
                                       "戦車", "力",     "隠者",   "運命の輪", "正義", "刑死者", "節制",
                                       "悪魔", "塔",     "星",     "月",   "太陽", "審判", "世界"};
  const int32_t n = static_cast<int32_t>(type);
  int32_t position = -1;
  // The upper bounds keep the index within the 21 names: 214 gives index 13, and 221 gives 20, the
  // last. Tags 222 and 1222 keep position -1 and yield an empty string.
  if (n >= 201 && n <= 221) position = n - 201;
  if (n >= 1201 && n <= 1221) position = n - 1201;
  return position >= 0 ? kNames[position] : std::string();
}

// Without a main arcana the result is empty even if a second one is present. Tags 214 and 1203
// give 節制 / 女教皇.
std::string Admiral::ArcanaName() const {
  const TagType arcana = ArcanaType();
  if (arcana == TagType::Unknown) return {};
  std::string out = GetArcanaName(arcana);
  const TagType sub = SubArcanaType();
  if (sub != TagType::Unknown) out += " / " + GetArcanaName(sub);
  return out;
}

// A null battleark counts as steerable. Otherwise both must share a size, and the admiral's rarity
// must reach the lowest one named in JoinShip: with Admiral4 and Admiral2 listed, rarity 2 is
// enough.
bool Admiral::GetIsSteerable(const Battleark* battleark) const {
  if (!battleark) return true;
  if (!((SmallShip() && battleark->IsSmallShip()) || (MediumShip() && battleark->IsMediumShip()) ||
        (LargeShip() && battleark->IsLargeShip())))
    return false;
  // An empty list demands no rarity, whereas a list that names no rarity admits nobody, so the
  // empty case must return first.
  if (battleark->JoinShip().empty()) return true;
  if (auto least = Battleark::JoinShipLeastRarity(battleark->JoinShip())) return Rarity() >= *least;
  return false;
}

// Nulls are dropped before the sort, so the comparator and the callers can dereference each entry.
// The stable sort keeps lines with equal No in row order.
VoiceList Admiral::GetAdmiralNormalVoices(AdmiralVoiceType type) const {
  VoiceList out;
  for (const auto& v : VoiceNormal())
    if (v && v->Type() == type) out.push_back(v);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->No() < b->No(); });
  return out;
}

VoiceList Admiral::GetBattleStartVoiceList() const {
  VoiceList out;
  for (const auto& v : GetAdmiralNormalVoices(AdmiralVoiceType::Battle)) {
    if (v->FileName().find("BattleStart") == std::string::npos) continue;
    // The full path goes into a clone. Setting it on v would alter the shared master row, and the
    // next call would prefix the path again.
    auto copy = v->Clone();
    copy->SetFileName(VoiceAddress() + "Battle/" + v->FileName() + ".wav");
    out.push_back(std::move(copy));
  }
  return out;
}

// Collects numbered clips until a number is missing, so with 01, 02 and 04 present the list ends
// at 02. The next number is the list size plus 1 and advances only when a clip is added.
std::vector<std::string> Admiral::GetVoicePathList(const std::string& voiceType) const {
  std::vector<std::string> out;
  const bool armament = IsArmament();
  const std::string folder = VoiceAddress() + "Battle/";
  for (;;) {
    char number[16];
    std::snprintf(number, sizeof number, "%02zu", out.size() + 1);
    // For each number the Armament folder is tried first and the common folder fills in, so one
    // list can mix clips from both.
    if (armament) {
      std::string address = folder + "Armament/" + voiceType + number + ".wav";
      if (data::DataContext::AudioClipExists(address)) {
        out.push_back(std::move(address));
        continue;
      }
    }
    std::string address = folder + voiceType + number + ".wav";
    if (!data::DataContext::AudioClipExists(address)) break;
    out.push_back(std::move(address));
  }
  return out;
}

namespace {

// The line of `lines` with that number, or null.
std::shared_ptr<AdmiralVoice> WithNo(const VoiceList& lines, int32_t no) {
  for (const auto& v : lines)
    if (v->No() == no) return v;
  return nullptr;
}

// Only month and day are compared, so a birthday on 29 February matches in leap years alone.
bool IsBirthday(const user::Profile& profile, const base::DateTime& japanToday) {
  const auto& birthday = profile.Birthday();
  if (!birthday) return false;
  try {
    // Clamping brings the nanoseconds into range. An out_of_range from the conversion counts as no
    // birthday instead of ending the whole playlist.
    const base::DateTime utc = base::FromTimestamp({birthday->Seconds(), std::clamp(birthday->Nanos(), 0, 999999999)});
    return utc.Month() == japanToday.Month() && utc.Day() == japanToday.Day();
  } catch (const std::out_of_range&) {
    return false;
  }
}

}  // namespace

// Builds the list in a fixed order: birthday, seasonal event, bond, month, related and general
// home lines. A missing user or profile leaves out only the parts that need it.
VoiceList Admiral::GetAdmiralHomeVoices() const {
  VoiceList out;
  auto append = [&out](const VoiceList& lines) { out.insert(out.end(), lines.begin(), lines.end()); };
  // Read once, so the birthday, event and month tests agree even if midnight passes during the
  // call.
  const base::DateTime today = data::DataContext::JapanServerTime();
  auto userAll = data::DataContext::User();
  const auto profile = userAll ? userAll->Profile() : nullptr;

  if (profile && IsBirthday(*profile, today)) append(GetAdmiralNormalVoices(AdmiralVoiceType::Birthday));

  switch (utilities::DateUtility().GetDateEvent(today)) {
    case utilities::DateUtility::DateEvent::Christmas: append(GetAdmiralNormalVoices(AdmiralVoiceType::Christmas)); break;
    case utilities::DateUtility::DateEvent::Valentine: append(GetAdmiralNormalVoices(AdmiralVoiceType::Valentine)); break;
    default: break;
  }

  // The bond lines test the player's favourite record, whatever row this is.
  if (profile && !profile->IsSpecialFavoriteAdmiralSet()) {
    if (auto favorite = profile->FavoriteAdmiral()) {
      const VoiceList bond = GetAdmiralNormalVoices(AdmiralVoiceType::Bond);
      auto admirals = data::master_lookup::Table([](const All& a) { return a.Admirals(); });
      std::shared_ptr<Admiral> master = admirals ? (*admirals)[favorite->AdmiralId()] : nullptr;
      if (!master) {
        data::DataContext::LogWarning("Admiral is null!");
        master = std::make_shared<Admiral>();
      }
      const auto bound = master->MaxAdmiralBound();  // no cap row: no full-bond line
      if (bound && favorite->BondsLevel() == *bound)
        if (auto line = WithNo(bond, 1)) out.push_back(line);
      if (favorite->Level() == master->MaxLevel())
        if (auto line = WithNo(bond, 2)) out.push_back(line);
    }
  }

  // Season lines carry their month as No. WithNo returns its own shared pointer, so the line
  // outlives the temporary list.
  if (auto line = WithNo(GetAdmiralNormalVoices(AdmiralVoiceType::Season), today.Month())) out.push_back(line);

  const VoiceList related = GetAdmiralNormalVoices(AdmiralVoiceType::Related);
  std::vector<int32_t> unlocked;
  if (userAll && userAll->Unlock()) {
    auto admirals = data::master_lookup::Table([](const All& a) { return a.Admirals(); });
    for (const auto& u : userAll->Unlock()->Admiral())
      if (u && admirals && (*admirals)[u->Id()]) unlocked.push_back(u->Id());
  }
  for (const auto& line : related) {
    const auto& ids = line->Admirals();
    // Id 0 lets a line play whatever is unlocked. The flag makes this loop add a line once even
    // when several unlocked admirals match.
    bool plays = Contains(ids, 0);
    for (int32_t id : unlocked) plays = plays || Contains(ids, id);
    if (plays) out.push_back(line);
  }
  for (const auto& line : related)
    if (Contains(line->Admirals(), kAdmiralId)) {
      out.push_back(line);
      break;
    }

  append(GetAdmiralNormalVoices(AdmiralVoiceType::Home));
  return out;
}

data::Color32 ToColor32(AdmiralColor color) {
  auto rgb = [](uint8_t r, uint8_t g, uint8_t b) { return data::Color32{r, g, b, 255}; };
  switch (color) {
    case AdmiralColor::Red: return rgb(229, 48, 31);
    case AdmiralColor::Orange: return rgb(255, 119, 0);
    case AdmiralColor::Yellow: return rgb(255, 255, 0);
    case AdmiralColor::YellowGreen: return rgb(185, 243, 0);
    case AdmiralColor::Green: return rgb(1, 241, 152);
    case AdmiralColor::LightBlue: return rgb(0, 240, 255);
    case AdmiralColor::Blue: return rgb(87, 167, 252);
    case AdmiralColor::Purple: return rgb(167, 59, 255);
    case AdmiralColor::Pink: return rgb(255, 64, 255);
    default: return rgb(0, 0, 0);
  }
}

data::Color32 AdmiralColorOf(const Admiral& admiral) { return ToColor32(admiral.ImageColor()); }

data::Color32 CircleColorOf(const Admiral& admiral) {
  if (admiral.IsFactionAll()) return ToColor32(AdmiralColor::Green);
  if (admiral.IsFactionElect()) return ToColor32(AdmiralColor::Blue);
  if (admiral.IsFactionEnd()) return ToColor32(AdmiralColor::Red);
  data::DataContext::LogWarning("派閥が設定されていません！！");
  return {0, 0, 0, 255};
}

// Keeps table order and lists only rows numbered below ADMIRAL_NUMBER: 399999 is shown, 400000 is
// not.
std::vector<std::shared_ptr<Admiral>> Admirals::DisplayAdmirals() const {
  std::vector<std::shared_ptr<Admiral>> out;
  for (const auto& row : Items())
    if (row && row->No() < ADMIRAL_NUMBER) out.push_back(row);
  return out;
}

std::shared_ptr<Passive> MasterAdmiralNormalBadge::Passive() const {
  auto table = data::master_lookup::Table([](const All& a) { return a.Passives(); });
  return table ? (*table)[Id()] : nullptr;
}

}  // namespace kavro::api::types::master

namespace kavro::data::unit_stats {

// Clears ranges from the long end down: large keeps all three, medium loses long, small loses long
// and middle, and no size loses all. Testing the largest size first lets an admiral with several
// sizes keep the widest reach.
void CutUnsteeredRanges(api::types::master::Admiral::Status& s, const api::types::master::Admiral& admiral) {
  if (admiral.LargeShip()) return;
  s.LongAtk = s.LongAcc = 0;
  if (admiral.MediumShip()) return;
  s.MiddleAtk = s.MiddleAcc = 0;
  if (!admiral.SmallShip()) s.ShortAtk = s.ShortAcc = 0;
}

}  // namespace kavro::data::unit_stats

namespace kavro::data::member_registration {

// The strings are separate from the C++ names, so renaming a method leaves its registered name
// unchanged until the string is edited too.
void RegisterMasterAdmiralMembers() {
  using A = master::Admiral;
  using S = A::Status;
  using D = A::StatusDisplay;
  r::Register<S>("kavro.api.types.master.Admiral.Status")
      .Field("Hp", &S::Hp).Field("Def", &S::Def).Field("Avd", &S::Avd).Field("Rep", &S::Rep).Field("Luk", &S::Luk)
      .Field("ShortAtk", &S::ShortAtk).Field("MiddleAtk", &S::MiddleAtk).Field("LongAtk", &S::LongAtk)
      .Field("ShortAcc", &S::ShortAcc).Field("MiddleAcc", &S::MiddleAcc).Field("LongAcc", &S::LongAcc);
  r::Register<D>("kavro.api.types.master.Admiral.StatusDisplay")
      .Field("Hp", &D::Hp).Field("Def", &D::Def).Field("Avd", &D::Avd).Field("Rep", &D::Rep).Field("Luk", &D::Luk)
      .Field("ShortAtk", &D::ShortAtk).Field("MiddleAtk", &D::MiddleAtk).Field("LongAtk", &D::LongAtk)
      .Field("ShortAcc", &D::ShortAcc).Field("MiddleAcc", &D::MiddleAcc).Field("LongAcc", &D::LongAcc);
  // MaxAdmiralBound is wrapped because it returns an optional, and the two colours because they
  // come from free functions and need converting to engine colours.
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
  // StaticField takes the address of ADMIRAL_NUMBER, so it must stay a static data member; an
  // enumerator or a macro would not compile here.
  r::Register<master::Admirals>("kavro.api.types.master.Admirals")
      .Property("DisplayAdmirals", &master::Admirals::DisplayAdmirals)
      .StaticField("ADMIRAL_NUMBER", &master::Admirals::ADMIRAL_NUMBER);
  r::Register<master::MasterAdmiralNormalBadge>("kavro.api.types.master.MasterAdmiralNormalBadge")
      .Property("Passive", &master::MasterAdmiralNormalBadge::Passive);
}

}  // namespace kavro::data::member_registration
