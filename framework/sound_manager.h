// The game-wide audio front end: six groups of channels, the choice of the channel for each
// request, the sound-effect clip cache, the user's volumes, music lowered while a voice
// speaks, and the fade of flagged channels at every screen change.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/media/audio_clip.h"
#include "engine/task/task.h"
#include "framework/bgm_controller.h"
#include "framework/observable.h"
#include "framework/sound_controller.h"

namespace core {

class SoundManager : public engine::Component {
 public:
  static inline SoundManager* Instance = nullptr;
  // Told of every system sound asked for, by address (the run and the tests listen).
  static inline std::function<void(const std::string& address)> OnSystemSE;

  // The group objects; their channels are found among their children when the manager starts.
  engine::Node* Bgms = nullptr;
  engine::Node* StreamSes = nullptr;
  engine::Node* ADVSes = nullptr;
  engine::Node* BattleSes = nullptr;
  engine::Node* SystemSes = nullptr;
  engine::Node* Voices = nullptr;

  bool BGMAdjustFlag = false;

  // Freed with its node but never destroyed (a world reset), it is no longer the instance.
  ~SoundManager() override {
    if (Instance == this) Instance = nullptr;
  }
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static void PlayBGM(const engine::media::AudioClipPtr& clip, int bgmNum = 0, bool isLoop = true,
                      float fadeInTime = 0, float startPos = -1, float changeTime = 1, float volume = 1,
                      SoundTag tag = {}, std::string filename = {});
  static void StopBGM(int bgmNum = 0);
  static engine::Task<void> FadeoutBGM(int bgmNum, float duration);
  static void StopBGMs(SoundTag tag = {});

  static engine::Task<engine::media::AudioClipPtr> PreloadSE(std::string address);
  static engine::Task<void> PlaySystemSE(std::string address, int seNum = -1, int repeat = 1, SoundTag tag = {});
  static engine::Task<void> PlayBattleSE(std::string address, int seNum = -1, int repeat = 1, SoundTag tag = {},
                                         int delay = 0);
  static void PlayADVSE(const engine::media::AudioClipPtr& clip, int seNum = -1, SoundTag tag = {});
  static void PlayVoice(const engine::media::AudioClipPtr& clip, int voiceNum = -1, SoundTag tag = {});
  static engine::Task<void> PlayVoices(std::vector<std::string> voiceFiles, SoundTag tag = {});
  static bool IsPlayingVoice(const SoundTag& tag = {});

  static BGMController* GetBGM(int index);
  static SoundController* GetStreamSE(int index);
  static SoundController* GetADVSE(int index);
  static SoundController* GetBattleSE(int index);
  static SoundController* GetSystemSE(int index);
  static SoundController* GetVoice(int index);
  static std::vector<BGMController*> GetBGMs(const SoundTag& tag = {});
  static std::vector<SoundController*> GetStreamSEs(const SoundTag& tag = {});
  static std::vector<SoundController*> GetADVSEs(const SoundTag& tag = {});
  static std::vector<SoundController*> GetBattleSEs(const SoundTag& tag = {});
  static std::vector<SoundController*> GetSystemSEs(const SoundTag& tag = {});
  static std::vector<SoundController*> GetVoices(const SoundTag& tag = {});

  static void StopStreamSE(int index);
  static void StopADVSE(int index);
  static void StopBattleSE(int index);
  static void StopSystemSE(int index);
  static void StopVoice(int index);
  static void StopStreamSEs(const SoundTag& tag = {});
  static void StopADVSEs(const SoundTag& tag = {});
  static void StopBattleSEs(const SoundTag& tag = {});
  static void StopSystemSEs(const SoundTag& tag = {});
  static void StopVoices(const SoundTag& tag = {});
  static void StopAll();

  static void SetBGMVolume(float volume);
  static void SetStreamSEVolume(float volume);
  static void SetADVSEVolume(float volume);
  static void SetBattleSEVolume(float volume);
  static void SetSystemSEVolume(float volume);
  static void SetVoiceVolume(float volume);
  static void UpdateBGMVolume();
  static void UpdateADVSEVolume();
  static void UpdateBattleSEVolume();
  static void UpdateSystemSEVolume();
  static void UpdateVoiceVolume();
  static void MuteAll();

  // Fades flagged sound-effect and voice channels out over 0.25 s; music is left alone.
  static void SceneChange();

  // The clip the manager holds for the music, and whether it owns a content reference of it.
  static const engine::media::AudioClipPtr& RememberedClip();
  static bool RememberedClipIsOwned();
  // The play list of the system group, oldest first (tests).
  static std::vector<SoundController*> SystemPlayList();
  // Empties the clip cache and the remembered clip (tests).
  static void ResetStatics();

 private:
  using Channels = std::vector<engine::Ref<SoundController>>;
  static void PlaySE(Channels& channels, Channels& playList, const engine::media::AudioClipPtr& clip, int seNum,
                     int repeat, SoundTag tag, int delay);
  static void SetGroupVolume(Channels& channels, float volume);
  static void ReleaseRemembered(engine::media::AudioClipPtr clip, bool owned);

  std::vector<engine::Ref<BGMController>> _bgms;
  Channels _streamses, _advses, _battleses, _systemses, _voices;
  Channels _streamsePlayQueue, _advsePlayQueue, _battlesePlayQueue, _systemsePlayQueue, _voicePlayQueue;
};

}  // namespace core
