// The client's implementation of the framework's services: the binding store, the content
// downloader, the server session, the shell, the input layer and the sound channels; the
// story engine's part comes from StoryServices. Boot installs it once.
#pragma once

#include "scenes/story/story_services.h"

namespace kavro::app {

class ClientServices : public adv::manager::StoryServices {
 public:
  void SuspendRebuild() override;
  void ResumeRebuild() override;
  engine::Task<void> Rebuild(bool force) override;
  void ReleaseBindings() override;
  void BindScene(core::SceneBehaviour* scene) override;
  void ClearLateRebuild() override;

  bool IsLoadRequired(const core::SceneState& state) override;
  engine::Task<bool> DownloadBundle(const core::SceneState& state) override;
  void ClearDownloadCache() override;

  engine::Task<bool> SyncMasterAll(bool force) override;
  std::string ApiEnv() override;
  bool IsLogin() override;
  bool IsDeveloperAccount() override;

  core::GameShell* Shell() override;
  std::optional<engine::Vector2> FirstTouch() override;
  engine::Task<void> SetShellMenuEnabled(bool enable, bool withAnimation, bool mask) override;
  engine::Task<void> PreloadSe(const std::string& address) override;
  void PlaySystemSe(const std::string& address) override;

  // The player's config value at `key` (the tutorial flags), from the synced user.
  int32_t ConfigGetInt(const std::string& key, int32_t defaultValue) override;

  // The spoken line as the admiral's heard voice, queued for the unlock batch.
  void ReserveVoiceUnlock(int64_t admiralId, const std::string& voiceText) override;

  // Over the server layer's checked transport (api/image_download.h).
  engine::Task<engine::media::TexturePtr> DownloadTexture(const std::string& uri) override;
};

// The client's services; the one instance boot installs.
ClientServices& TheClientServices();

}  // namespace kavro::app
