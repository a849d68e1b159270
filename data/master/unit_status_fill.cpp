/*
 * Copies the parts of a battle unit status that do not depend on combat maths out of one admiral
 * row and one battleark row. FillShared runs the narrower fillers in turn and adds the few fields
 * they leave out. Each filler writes into the caller's status and keeps no state of its own.
 */
#include "data/master/unit_status_fill.h"

#include <vector>

#include "data/master/admiral_colors.h"

namespace kavro::data::unit_status {
namespace {

using battle_system::BattleUnitStatus;
namespace master = api::types::master;

const char* const kVoiceKinds[] = {"BattleWin", "BattleLose", "AttackStart", "NextWave",
                                   "OutOfRange", "SkillExclusive", "SkillCommon"};

}  // namespace

// The float divisor matters: integer division would turn each byte below 255 into 0. A byte of 51
// gives 0.2.
battle_system::BattleColor ToBattleColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

void FillAdmiralLooks(BattleUnitStatus& s, const master::Admiral& a) {
  s.AdmiralName = a.SimpleNameDisplay();
  s.AdmiralImageId = a.ImageId();
  s.AdmiralVoiceAddress = a.VoiceAddress();
  s.SetAdmiralColor(ToBattleColor(master::AdmiralColorOf(a)));
  s.SetCircleColor(ToBattleColor(master::CircleColorOf(a)));
  s.AdmiralImageColor = a.ImageColor();
  // Assigned, not appended, so filling a status again does not pile up tags.
  s.Tags = a.Type();
  for (const auto* list : {&a.Sex(), &a.Faction(), &a.FleetId(), &a.MakerId()})
    s.Tags.insert(s.Tags.end(), list->begin(), list->end());
  s.Attribute = a.Attribute();
}

void FillAdmiralVoices(BattleUnitStatus& s, const master::Admiral& a) {
  std::vector<battle_system::BattleAdmiralVoice> voices;
  for (const auto& line : a.GetBattleStartVoiceList())
    if (line) voices.push_back({line->FileName(), line->Text()});
  s.SetBattleStartAdmiralVoices(std::move(voices));
  // Indexing creates an entry per kind even when its path list is empty.
  for (const char* kind : kVoiceKinds) s.BattleVoicePaths[kind] = a.GetVoicePathList(kind);
}

void FillShip(BattleUnitStatus& s, const master::Battleark& b) {
  s.ShipType = b.ShipType();
  s.FireType = b.FireType();
}

// Leaves Name, AdmiralId and the combat stats for the caller to set.
void FillShared(BattleUnitStatus& s, const master::Admiral& a, const master::Battleark& b, int32_t admiralLevel) {
  FillAdmiralLooks(s, a);
  FillAdmiralVoices(s, a);
  s.Sex = a.Sex();
  s.BattlearkImageId = b.ImageId();
  FillShip(s, b);
  s.AdmiralLevel = admiralLevel;
  s.AdmiralRarity = a.Rarity();
}

}  // namespace kavro::data::unit_status
