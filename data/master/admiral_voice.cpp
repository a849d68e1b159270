#include "data/master/admiral_voice.h"

namespace kavro::api::types::master {

std::string AdmiralVoice::VoiceTypeAddress() const {
  switch (Type()) {
    case AdmiralVoiceType::Battle: return "Battle/";
    case AdmiralVoiceType::Gacha: return "Gacha/";
    case AdmiralVoiceType::Shipbuilding: return "Shipyard/";
    case AdmiralVoiceType::AdmiralRoom: return "AdmiralRoom/";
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

engine::media::AudioClipPtr GetAdmiralVoiceData(const AdmiralVoice& voice) {
  return std::static_pointer_cast<engine::media::AudioClip>(voice.AdmiralVoiceDataHolder());
}

void SetAdmiralVoiceData(AdmiralVoice& voice, engine::media::AudioClipPtr clip) {
  voice.SetAdmiralVoiceDataHolder(std::move(clip));
}

}  // namespace kavro::api::types::master
