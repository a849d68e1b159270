// What the sound channels and the settings use of the story engine and the screens. Empty
// hooks mean that no story engine runs; the loaders then fall back to counted loads by address.
#pragma once

#include <functional>
#include <string>

#include "engine/media/audio_clip.h"
#include "engine/task/task.h"

namespace core {

struct AudioHooks {
  using ClipLoader = std::function<engine::Task<engine::media::AudioClipPtr>(std::string name, bool showError)>;

  // A story engine instance exists; its skip state (-1 when not skipping).
  std::function<bool()> storyRunning;
  std::function<int()> storySkip;
  // The story engine's error hook, awaited.
  std::function<engine::Task<void>(std::string message, std::string detail)> storyOnError;
  // The story engine's volume tables, by level; read only while it runs.
  std::function<float(int level)> storyBgmVolume;
  std::function<float(int level)> storyVoiceVolume;
  // Character number of a clip or file name; -1 for none.
  std::function<int(const std::string& name)> getCharacterNo;
  // Seconds as the story's time text.
  std::function<std::string(float seconds)> secondsToTimeString;

  // The story loader of sound effects (counted) and of music.
  ClipLoader loadSE;
  ClipLoader loadBGM;
  // The screens' music lookup; the clip comes out of the counting and belongs to the caller.
  ClipLoader loadBgmAudioClip;
  // The story engine's resource loader, the music lookup's last fallback.
  ClipLoader storyLoadResource;

  static AudioHooks& Get();
  static void Reset();

  // The hooks with their fallbacks filled in.
  static bool StoryRunning();
  static int StorySkip();
  static int CharacterNo(const std::string& name);
  static engine::Task<engine::media::AudioClipPtr> LoadSE(std::string name, bool showError);
  static engine::Task<engine::media::AudioClipPtr> LoadBGM(std::string name, bool showError);
  static engine::Task<engine::media::AudioClipPtr> LoadBgmAudioClip(std::string name, bool showError);
};

}  // namespace core
