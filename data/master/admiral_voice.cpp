/*
 * Maps a voice line's type to the folder its sound sits in, and builds a fresh player voice record
 * from a line's type and number.
 */
#include "data/master/admiral_voice.h"

namespace kavro::api::types::master {

std::string AdmiralVoice::VoiceTypeAddress() const {
  switch (Type()) {
    case AdmiralVoiceType::Battle: return "Battle/";
    case AdmiralVoiceType::Gacha: return "Gacha/";
    case AdmiralVoiceType::Shipbuilding: return "Shipyard/";
    case AdmiralVoiceType::AdmiralRoom: return "AdmiralRoom/";
    // These types share one folder, so a Season and a Bond line both resolve to "Home/".
    case AdmiralVoiceType::Home:
    case AdmiralVoiceType::Season:
    case AdmiralVoiceType::Birthday:
    case AdmiralVoiceType::Christmas:
    case AdmiralVoiceType::Valentine:
    case AdmiralVoiceType::Related:
    case AdmiralVoiceType::Bond: return "Home/";
    default: return "/";
  }
}

std::shared_ptr<user::VoiceRecord> GetVoiceRecord(const AdmiralVoice& voice) {
  auto record = std::make_shared<user::VoiceRecord>();
  record->SetType(voice.Type());
  record->SetNo(voice.No());
  return record;
}

}  // namespace kavro::api::types::master
