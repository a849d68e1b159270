// The story engine's part of the framework's services: while a story runs, the sound channels
// and the settings read its skip state, volume tables and character numbers and load through
// its resource loader; the asset binders find pictures in its sprite atlases. Without a running
// story every answer is the framework's default.
#pragma once

#include "framework/framework_services.h"

namespace adv::manager {

class StoryServices : public core::FrameworkServices {
 public:
  bool StoryRunning() override;
  int StorySkip() override;
  engine::Task<void> StoryOnError(std::string message, std::string detail) override;
  float StoryBgmVolume(int level) override;
  float StoryVoiceVolume(int level) override;
  int CharacterNo(const std::string& name) override;
  std::string SecondsToTimeString(float seconds) override;
  ClipTask LoadStorySE(std::string name, bool showError) override;
  ClipTask LoadStoryBGM(std::string name, bool showError) override;
  ClipTask LoadStoryResourceClip(std::string name, bool showError) override;
  const SpriteAtlasList* SpriteAtlasLists() override;
};

}  // namespace adv::manager
