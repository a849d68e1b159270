/*
 * Forwards battle sounds and voices to the current BattleScene::Instance, which is looked up anew
 * at each call; stopping the gauge sound goes to the sound manager by channel number and so needs
 * no scene.
 */
#include "scenes/battle/hud/result/result_sounds.h"

#include "framework/sound_manager.h"
#include "scenes/battle/battle_scene.h"

namespace kavro::scenes::battle::ui::battleresult::sounds {

bool BattlePresent() { return BattleScene::Instance != nullptr; }

void PlayBattleSe(const std::string& name, int32_t channel, int32_t repeat) {
  if (BattleScene* scene = BattleScene::Instance) scene->PlayBattleSe(name, channel, repeat, 0);
}

void StopGaugeSe() { ::core::SoundManager::StopBattleSE(kGaugeChannel); }

void PlayFlagShipVoice(const std::string& voiceType, int32_t channel) {
  if (BattleScene* scene = BattleScene::Instance) scene->PlayPlayerFlagShipUnitVoice(voiceType, channel);
}

}  // namespace kavro::scenes::battle::ui::battleresult::sounds
