// The result pages' sounds and voices, through the running battle scene; without one they
// play nothing.
#pragma once

#include <cstdint>
#include <string>

namespace kavro::scenes::battle::ui::battleresult::sounds {

// The battle channel of the running gauges' sound.
constexpr int32_t kGaugeChannel = 15;

bool BattlePresent();
// "SE/" + name + ".wav" on a battle channel (-1: the first free one), `repeat` plays (-1: until
// stopped).
void PlayBattleSe(const std::string& name, int32_t channel, int32_t repeat);
void StopGaugeSe();
void PlayFlagShipVoice(const std::string& voiceType, int32_t channel);

}  // namespace kavro::scenes::battle::ui::battleresult::sounds
