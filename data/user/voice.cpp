/*
 * Matches the player's voice records with the lines of master admirals, in both directions. A
 * Voice picks the visible master lines it has records for, and VoiceRecord finds the line behind a
 * shown text or a played file and makes a record of it. Both look the admiral up by id through
 * FindAdmiral, and an unknown id ends in null or an empty list.
 */
#include "data/master/admiral_voice.h"
#include "data/master/master_lookup.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {
namespace {

std::shared_ptr<master::Admiral> FindAdmiral(int32_t id) {
  auto table = data::master_lookup::Table([](const master::All& a) { return a.Admirals(); });
  return table ? (*table)[id] : nullptr;
}

void RemoveAll(std::string& s, const std::string& part) {
  // An empty part is found at any position and erases nothing, so the loop would not end.
  if (part.empty()) return;
  // The search goes on from the cut, so a match formed across it stays: removing ab from aabb
  // leaves ab.
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at)) s.erase(at, part.size());
}

}  // namespace

std::shared_ptr<master::Admiral> Voice::MasterAdmiral() const { return FindAdmiral(AdmiralId()); }

// The admiral is not compared, so the line must come from this record's own admiral for the answer
// to mean anything.
bool Voice::Contains(const master::AdmiralVoice& admiralVoice) const {
  for (const auto& r : Normal())
    if (r && r->Type() == admiralVoice.Type() && r->No() == admiralVoice.No()) return true;
  return false;
}

// Results come in master order, whatever the order of the records.
std::vector<std::shared_ptr<master::AdmiralVoice>> Voice::GetNormalAdmiralVoices() const {
  std::vector<std::shared_ptr<master::AdmiralVoice>> out;
  auto admiral = MasterAdmiral();
  if (!admiral) return out;
  for (const auto& row : admiral->VoiceNormal())
    if (row && row->Visible() == master::Visibility::Visible && Contains(*row)) out.push_back(row);
  return out;
}

std::shared_ptr<VoiceRecord> VoiceRecord::CreateGachaRecord() {
  auto r = std::make_shared<VoiceRecord>();
  r->SetType(AdmiralVoiceType::Gacha);
  r->SetNo(1);
  return r;
}

std::string VoiceRecord::ReplaceVoiceText(const std::string& voiceText) {
  std::string out = voiceText;
  RemoveAll(out, "\r");
  RemoveAll(out, "\n");
  return out;
}

std::shared_ptr<VoiceRecord> VoiceRecord::CreateRecordFromVoiceText(int32_t admiralId, const std::string& voiceText) {
  auto admiral = FindAdmiral(admiralId);
  if (!admiral) return nullptr;
  // Both sides lose their line breaks, so text wrapped on screen still matches; the first matching
  // row wins.
  const std::string key = ReplaceVoiceText(voiceText);
  for (const auto& row : admiral->VoiceNormal())
    if (row && ReplaceVoiceText(row->Text()) == key) return master::GetVoiceRecord(*row);
  return nullptr;
}

std::shared_ptr<VoiceRecord> VoiceRecord::CreateRecordFromFilePath(int32_t admiralId, const std::string& filePath) {
  auto admiral = FindAdmiral(admiralId);
  if (!admiral) return nullptr;
  std::string name = filePath;
  // The address goes first, or the cut at the first slash would fall inside it:
  // Voice/12/Battle/Armament/Start02.wav becomes Battle/Armament/Start02 and then
  // Armament/Start02.
  RemoveAll(name, admiral->VoiceAddress());
  RemoveAll(name, ".wav");
  if (auto slash = name.find('/'); slash != std::string::npos) name.erase(0, slash + 1);
  for (const auto& row : admiral->VoiceNormal())
    if (row && row->FileName() == name) return master::GetVoiceRecord(*row);
  return nullptr;
}

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

void RegisterVoiceMembers() {
  using V = user::Voice;
  r::Register<V>("kavro.api.types.user.Voice")
      .Property("MasterAdmiral", &V::MasterAdmiral)
      .Method("GetNormalAdmiralVoices", &V::GetNormalAdmiralVoices);
}

}  // namespace kavro::data::member_registration
