// The battle screen's stage: camera sides and the field transition, the quake, the fades, the
// announcements and the battle's sounds and flagship voices.
#include "api/data_manager.h"
#include "battle/battle_unit_status_lookups.h"
#include "data/user/admiral_voice_unlock_manager.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/while_alive.h"
#include "engine/platform/random.h"
#include "engine/task/when_all.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/sound_controller.h"
#include "framework/sound_manager.h"
#include "scenes/battle/adv_cutin_window.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/camera_quake.h"
#include "scenes/battle/damage_popup.h"
#include "scenes/battle/field/fields_controller.h"
#include "scenes/battle/hud/command_buttons.h"
#include "scenes/battle/hud/distance_script.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "ui/effects/sprite_effect.h"
#include "ui/effects/transitions.h"
#include "ui/widgets/video_image.h"

namespace kavro::scenes::battle {

using core::MonoBehaviourExtensions;
using core::SoundManager;

namespace {

const char* SideName(BattleScene::CameraPosition p) {
  return p == BattleScene::CameraPosition::Player ? "Player" : "Enemy";
}

// The default branch also takes in values without a case of their own, so there is a name for any
// input.
const char* KindName(BattleTransition::TransitionType t) {
  switch (t) {
    case BattleTransition::TransitionType::Wind:
      return "Wind";
    case BattleTransition::TransitionType::Hide:
      return "Hide";
    default:
      return "Default";
  }
}

// Loads a voice and plays it on a voice channel; nothing waits for it.
engine::Task<void> PlayVoiceAt(std::string address, int32_t seNum) {
  // The address is the coroutine's own copy, because callers detach it and their string may be
  // gone before the load ends.
  auto clip = co_await addressable::AddressablesUtil::LoadAsset<engine::media::AudioClip>(address);
  // A clip that failed to load is skipped without a sound.
  if (clip) SoundManager::PlayVoice(clip, seNum);
}

}  // namespace

// Cameras.

engine::Task<void> BattleScene::ChangeFieldCamera(CameraPosition position, bool isWait, TransitionType transitionType) {
  // Set before the transition starts, so that OnChangeCameraTiming, which reads it, finds the new
  // side when it runs during the move.
  CurrentCameraPosition = position;
  Note(std::string("camera:") + SideName(position) + "/" + KindName(transitionType));
  PlayBattleSe("BSE05_005", -1, 1, 0);
  // With isWait the battle is held for the whole transition. Pause and Resume must stay paired,
  // with no early return between them.
  if (isWait) Pause();
  if (BattleTransitionEffect) co_await BattleTransitionEffect->Transition(position == CameraPosition::Player, transitionType);
  if (isWait) Resume();
}

engine::Task<void> BattleScene::SwitchFieldCamera(TransitionType transitionType) {
  // Flips the side and passes isWait as false, so the battle runs on during the move.
  CurrentCameraPosition = CurrentCameraPosition == CameraPosition::Player ? CameraPosition::Enemy : CameraPosition::Player;
  co_await ChangeFieldCamera(CurrentCameraPosition, false, transitionType);
}

void BattleScene::ChangeEnemyFieldCameraFromWaveStart() { engine::Forget(ChangeEnemyFieldCameraAtWaveStart()); }

engine::Task<void> BattleScene::ChangeEnemyFieldCameraAtWaveStart() {
  // While the flag is set, the move to the enemy side is skipped. The move back to the player side
  // clears it, so a later wave start shows the enemy again.
  if (alreadyWaveStartChangeField) co_return;
  co_await ChangeFieldCamera(CameraPosition::Enemy, true, TransitionType::Default);
}

void BattleScene::ChangePlayerFieldCameraFromWaveStart() { engine::Forget(ChangePlayerFieldCameraAtWaveStart()); }

engine::Task<void> BattleScene::ChangePlayerFieldCameraAtWaveStart() {
  alreadyWaveStartChangeField = false;
  // Already on the player's side: there is nothing to move, so neither the transition nor its
  // sound plays. The flag above is cleared in either case.
  if (CurrentCameraPosition != CameraPosition::Enemy) co_return;
  co_await ChangeFieldCamera(CameraPosition::Player, true, TransitionType::Default);
}

// A direct cut: it applies the side at once, without transition, sound or pause.
void BattleScene::SetFieldCamera(CameraPosition cameraPosition) {
  CurrentCameraPosition = cameraPosition;
  OnChangeCameraTiming();
}

// Brings everything that depends on the side in line with CurrentCameraPosition, which the caller
// must have set. Each part is optional and skipped when absent.
void BattleScene::OnChangeCameraTiming() {
  const bool isPlayer = CurrentCameraPosition == CameraPosition::Player;
  // The view changes by moving the fleets' parent 40 units along x, while the camera stays where
  // it is.
  if (Fleets) Fleets->SetPosition(isPlayer ? engine::Vector3{0, 0, 0} : engine::Vector3{-40, 0, 0});
  if (FieldController) FieldController->SetDirection(isPlayer);
  if (CommandButtons) CommandButtons->ChangeFieldsCamera(isPlayer);
  // Effects and damage numbers still on screen belong to the side being left, so they are removed
  // with it.
  if (SpriteEffect) SpriteEffect->RemoveAll();
  if (DamagePopup) DamagePopup->RemoveAll();
  if (Strategy) {
    if (isPlayer) {
      Strategy->ShowPlayerItems();
    } else {
      Strategy->ShowEnemyItems();
    }
  }
  // Started last, when the fleets, field and HUD already stand at the new side, and detached so
  // that this method returns at once.
  engine::Forget(DispatchHit());
}

battlecamera::CameraQuake* BattleScene::Quake() {
  // Looked up on first use and kept. A failed lookup leaves the field null, so the next call tries
  // again; callers must check for null.
  if (!_cameraQuake && Camera) _cameraQuake = Camera->GetComponent<battlecamera::CameraQuake>();
  return _cameraQuake;
}

void BattleScene::QuakeCamera() {
  if (auto* quake = Quake()) quake->SetIsQuake(true);
}

// Fades.

engine::Task<void> BattleScene::FadeIn() {
  // Fading the picture in means hiding the fade, so the names run opposite to each other here and
  // in FadeOut.
  if (FadeEffect) co_await FadeEffect->Hide(false);
}

engine::Task<void> BattleScene::FadeOut() {
  // The wave number counts from 1: the entry at it is the next wave.
  const int32_t next = BattleSystem ? BattleSystem->Wave : -1;
  std::shared_ptr<const api::types::master::Bgm> row;
  // With three waves, Wave = 1 picks Waves[1], the second one. At Wave = 3 the index is past the
  // end, so row stays null and the music fades out. Without a battle system, -1 fails the first
  // test.
  if (next >= 0 && static_cast<size_t>(next) < Waves.size() && Waves[static_cast<size_t>(next)]) {
    auto all = api::DataManager::Master();
    if (all && all->Bgms()) row = (*all->Bgms())[Waves[static_cast<size_t>(next)]->Bgm()];
  }
  if (row) {
    // The next wave's music is loaded and started before the screen fades, so a slow load delays
    // the fade.
    auto clip = co_await core::SceneBehaviour::LoadBgmAudioClip(row->File(), true);
    SoundManager::PlayBGM(clip, 0, true, 0, -1, 2, 1);
  } else {
    // Detached, so the music fades out alongside the screen fade below instead of before it.
    engine::Forget(SoundManager::FadeoutBGM(0, 2));
  }
  if (FadeEffect) co_await FadeEffect->Show(false);
}

engine::Task<void> BattleScene::FadeInOut() {
  // At distance 0 the dip is left out.
  if (DistanceScript && DistanceScript->BDistance > 0 && FieldFadeEffect) co_await FieldFadeEffect->FadeInOut();
}

// Announcements.

engine::Task<void> BattleScene::PlayClip(std::string clip, bool autoHide, bool straight) {
  // Noted before the check, so the announcement is recorded even when there is no video component
  // to play it.
  Note("clip:" + clip);
  if (!BattleEffect) co_return;
  // Undoes any rotation left on the node, which is shared by all the announcements.
  if (straight) BattleEffect->GetNode()->SetLocalEulerAngles({0, 0, 0});
  co_await BattleEffect->Play(std::move(clip), autoHide);
}

engine::Task<void> BattleScene::PlayBattleStart() {
  co_await PlayClip("BattleStart", true, false);
  PlayBattleSe("BSE05_001", -1, 1, 0);
}

engine::Task<void> BattleScene::PlayBattleTurn() {
  co_await PlayClip("BattleTurn", true, false);
  PlayBattleSe("BSE05_002", -1, 1, 0);
}

engine::Task<void> BattleScene::PlayBattleClear() {
  co_await PlayClip("BattleClear", true, true);
  PlayBattleSe("BSE06_010", -1, 1, 0);
  if (Strategy) Strategy->ShowCommand(0);
  if (DistanceScript) DistanceScript->HideMeter();
  // Holds the flagship's voice back by 357 ms, so it does not start together with the sound
  // effect.
  co_await MonoBehaviourExtensions::WaitMilliSeconds(this, 357);
  PlayPlayerFlagShipUnitVoice("NextWave", 0);
}

engine::Task<void> BattleScene::PlayBattleFailed() { co_await PlayClip("BattleFailed", true, true); }

engine::Task<void> BattleScene::PlayMissionFailed() {
  // The one announcement here played with autoHide off; the others ask the clip to hide itself.
  co_await PlayClip("MissionFailed", false, true);
  PlayBattleSe("BSE09_004", -1, 1, 0);
  PlayPlayerFlagShipUnitVoice("BattleLose", 0);
}

engine::Task<void> BattleScene::PlayMissionComplete() {
  co_await PlayClip("MissionComplete", true, true);
  PlayBattleSe("BSE06_011", -1, 1, 0);
}

engine::Task<void> BattleScene::PlayBossAlert() {
  // This return comes before Pause, so a wave without a boss never leaves the battle held.
  if (!Wave || Wave->Type() != api::types::master::StageWaveType::Boss) co_return;
  Pause();
  co_await PlayClip("BossAlert", true, false);
  Note("se:BSE06_009");
  // Uses the fixed channel 15, unlike the -1 that the other announcements pass, so the same
  // channel can be found and stopped below.
  engine::Forget(SoundManager::PlayBattleSE("SE/BSE06_009.wav", 15, 2, {}, 0));
  // Awaiting PlayClip alone is not relied on for the clip's end; this separate wait keeps the
  // battle paused and the alarm sounding until the video is over.
  if (BattleEffect) co_await BattleEffect->WaitFinish();
  if (auto* channel = SoundManager::GetBattleSE(15)) channel->Stop();
  Resume();
}

engine::Task<void> BattleScene::PlayOutOfRange() {
  // Sound and voice start ahead of the clip here, while the other announcements wait for PlayClip
  // first.
  PlayBattleSe("BSE07_007", -1, 1, 0);
  PlayPlayerFlagShipUnitVoice("OutOfRange", 0);
  co_await PlayClip("OutOfRange", true, false);
  if (BattleEffect) co_await BattleEffect->WaitFinish();
}

// Sounds and voices.

void BattleScene::PlayBattleSe(const std::string& seType, int32_t seNum, int32_t repeat, int32_t delay) {
  Note("se:" + seType);
  // Turns a bare name into a path: "BSE05_005" becomes "SE/BSE05_005.wav". Callers pass neither
  // folder nor extension.
  engine::Forget(SoundManager::PlayBattleSE("SE/" + seType + ".wav", seNum, repeat, {}, delay));
}

void BattleScene::PlayUnitVoice(int32_t admiralId, const std::vector<std::string>& voiceList, int32_t seNum,
                                int32_t voiceNumber) {
  if (voiceList.empty()) return;
  int32_t index = voiceNumber;
  // A voiceNumber of -1 asks for a random voice. Any other number is taken as an index, and one
  // outside the list, such as 5 with three voices, plays nothing.
  if (index == -1) index = engine::platform::Random::Range(0, static_cast<int>(voiceList.size()));
  if (index < 0 || static_cast<size_t>(index) >= voiceList.size()) return;
  const std::string& address = voiceList[static_cast<size_t>(index)];
  Note("voice:" + address);
  // The unlock is reserved before the load begins, so it does not depend on the clip loading.
  api::types::user::AdmiralVoiceUnlockManager::ReserveVoiceUnlock(
      admiralId, api::types::user::VoiceRecord::CreateRecordFromFilePath(admiralId, address));
  engine::Forget(PlayVoiceAt(address, seNum));
}

void BattleScene::PlayPlayerFlagShipUnitVoice(const std::string& voiceType, int32_t seNum) {
  // Falls through to null when the battle, the fleet or the flagship is missing, and the call then
  // does nothing. A flagship without this kind of voice is logged as an error instead.
  auto* flagship = BattleSystem && BattleSystem->PlayerFleet ? BattleSystem->PlayerFleet->FlagShipUnitStatus() : nullptr;
  if (!flagship) return;
  auto voices = flagship->BattleVoicePaths.find(voiceType);
  if (voices == flagship->BattleVoicePaths.end()) {
    core::Debug::LogError("The flagship has no voices of the kind " + voiceType + ".");
    return;
  }
  PlayUnitVoice(flagship->AdmiralId, voices->second, seNum, -1);
}

void BattleScene::PlayEnemyFlagShipUnitVoice(const std::string& voiceType, int32_t seNum) {
  auto* flagship = BattleSystem && BattleSystem->EnemyFleet ? BattleSystem->EnemyFleet->FlagShipUnitStatus() : nullptr;
  if (!flagship) return;
  auto voices = flagship->BattleVoicePaths.find(voiceType);
  if (voices == flagship->BattleVoicePaths.end()) {
    core::Debug::LogError("The flagship has no voices of the kind " + voiceType + ".");
    return;
  }
  // Passes -1 in place of the flagship's own AdmiralId, so hearing an enemy does not reserve a
  // voice under that admiral.
  PlayUnitVoice(-1, voices->second, seNum, -1);
}

// Story cut-ins.

void BattleScene::OnAdvCutin(const std::string& cutInType) {
  if (!BattleSystem) return;
  using WaveType = api::types::master::StageWaveType;
  const bool speechWave = Wave && (Wave->Type() == WaveType::Boss || Wave->Type() == WaveType::Speech);
  // The player's cut-in belongs to the first turn of the first wave, the enemy's to the first turn
  // of a boss or speech wave. On turn 1 of a boss wave 3, "Enemy" plays and "Player" does not.
  if (cutInType == "Player" && BattleSystem->Wave == 1 && BattleSystem->Turn == 1) {
    engine::Forget(ShowCutin(true));
  } else if (cutInType == "Enemy" && speechWave && BattleSystem->Turn == 1) {
    engine::Forget(ShowCutin(false));
  }
}

engine::Task<void> BattleScene::ShowCutin(bool isPlayer) {
  // Uses BattleSystem unchecked: OnAdvCutin has tested it before starting this.
  auto fleet = isPlayer ? BattleSystem->PlayerFleet : BattleSystem->EnemyFleet;
  battle_system::BattleUnitStatus* flagship = fleet ? fleet->FlagShipUnitStatus() : nullptr;
  const auto* lines = flagship ? battle_system::BattleStartAdmiralVoices(*flagship, _master) : nullptr;
  // Leaving before Pause matters: without a line there is no window to tap, and OnTapAdv is what
  // resumes the battle.
  if (!lines || lines->empty()) co_return;
  // The line, the id and the name are copied before the first await, so the steps after the load
  // do not depend on the flagship or its list still being there.
  const battle_system::BattleAdmiralVoice line =
      (*lines)[static_cast<size_t>(engine::platform::Random::Range(0, static_cast<int>(lines->size())))];
  const int32_t admiralId = flagship->AdmiralId;
  const std::string admiralName = flagship->AdmiralName;
  Pause();
  Note(std::string("cutin:") + (isPlayer ? "Player" : "Enemy"));
  auto sprite = co_await addressable::AddressablesUtil::LoadAsset<engine::media::Sprite>(flagship->AdmiralImageId +
                                                                                         "UI/Standing");
  if (engine::ui::Image* image = isPlayer ? PlayerAdmiralImage : EnemyAdmiralImage) {
    // Assigned even when the load failed, so an earlier portrait does not stay; the size and pivot
    // then keep their former values.
    image->sprite = sprite;
    if (sprite) {
      if (auto* rect = image->GetNode()->GetRectTransform()) {
        rect->SetSizeDelta({sprite->rect.width, sprite->rect.height});
        rect->SetPivot(sprite->pivot);
      }
    }
  }
  if (AdvCutinAnimator) {
    AdvCutinAnimator->SetBool(isPlayer ? "PlayerAppear" : "EnemyAppear", true);
    // Waits until the portrait's state is reached, so voice and text begin with the speaker in
    // place.
    co_await MonoBehaviourExtensions::WaitAnimator(this, AdvCutinAnimator, isPlayer ? "Right" : "Left", 0);
  }
  // Only the player's own admiral earns the voice; an enemy's line is played without a
  // reservation.
  if (isPlayer) {
    api::types::user::AdmiralVoiceUnlockManager::ReserveVoiceUnlock(
        admiralId, api::types::user::VoiceRecord::CreateRecordFromFilePath(admiralId, line.FileName));
  }
  Note("voice:" + line.FileName);
  engine::Forget(PlayVoiceAt(line.FileName, 0));
  if (AdvCutinWindow) {
    AdvCutinWindow->OnMessageNext();
    // The text is set before Show, so the window opens with the new line already in it.
    AdvCutinWindow->SetMessage(admiralName, line.Text, false, false, true, std::nullopt, 0);
    AdvCutinWindow->Show([] {}, 0.5f, false, true);
  }
}

void BattleScene::OnTapAdv() {
  // Ends the pause that ShowCutin began and sends the portrait out. Both booleans are cleared
  // because the side is not known here; clearing one that is already false changes nothing.
  auto resume = [](BattleScene* self) {
    self->Resume();
    if (auto* animator = self->AdvCutinAnimator) {
      animator->SetBool("PlayerAppear", false);
      animator->SetBool("EnemyAppear", false);
    }
  };
  if (AdvCutinWindow) {
    // The window takes 0.2 s to close and the scene may be left meanwhile, so the callback is tied
    // to the scene's lifetime.
    AdvCutinWindow->Hide(engine::WhileAlive(this, resume), false, 0.2f);
  } else {
    // Without a window there is no closing to wait for, and the battle must still be resumed.
    resume(this);
  }
}

void BattleScene::OnADVBustshotRemove(const std::string& cutInType) {
  if (!BattleSystem) return;
  using WaveType = api::types::master::StageWaveType;
  // The same waves as in OnAdvCutin but with no test of the turn, so the portrait can still be
  // dropped after turn 1.
  if (cutInType == "Player" && BattleSystem->Wave == 1) {
    if (PlayerAdmiralImage) PlayerAdmiralImage->sprite = nullptr;
  } else if (cutInType == "Enemy" && Wave && (Wave->Type() == WaveType::Boss || Wave->Type() == WaveType::Speech)) {
    if (EnemyAdmiralImage) EnemyAdmiralImage->sprite = nullptr;
  }
}

}  // namespace kavro::scenes::battle
