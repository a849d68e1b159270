// The one interface through which the framework and the layers just above it (binding, ui)
// reach what is built higher up: the binding store, the content downloader, the server session,
// the story engine, the shell, the input layer. Every method has a default that works without
// the higher layer (nothing happens, nothing is found, the framework's own loader is used).
//
// The client installs its implementation once, at boot (app/client_services.h). A test derives
// from FrameworkServices, overrides what it needs and installs it for its scope with
// ScopedFrameworkServices; the test environment restores the defaults after each test.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vector.h"
#include "engine/media/audio_clip.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"
#include "engine/task/task.h"

namespace core {

class GameShell;
class SceneBehaviour;
class SceneState;

class FrameworkServices {
 public:
  using ClipTask = engine::Task<engine::media::AudioClipPtr>;
  // Sprite-atlas addresses by sprite name prefix (the asset loader's SpriteAtlasList).
  using SpriteAtlasList = std::map<std::string, std::vector<std::string>>;

  virtual ~FrameworkServices() = default;

  // --- The binding store (the navigator's rebuilds around a screen change).
  virtual void SuspendRebuild() {}
  virtual void ResumeRebuild() {}
  virtual engine::Task<void> Rebuild(bool force);
  virtual void ReleaseBindings() {}
  // Publishes the screen behaviour under the "Scene" key, not preserved.
  virtual void BindScene(SceneBehaviour* scene) { (void)scene; }
  virtual void ClearLateRebuild() {}

  // --- Sound around a screen change and at quit. Default: the sound manager, when one exists.
  virtual void SoundSceneChange();
  virtual void MuteAll();

  // --- Content bundles of a screen. Default: nothing to download, the download succeeds.
  virtual bool IsLoadRequired(const SceneState& state);
  virtual engine::Task<bool> DownloadBundle(const SceneState& state);
  virtual void ClearDownloadCache() {}
  virtual void SetContentExceptionHandler(std::function<void(const std::string& error)> handler) { (void)handler; }

  // --- Memory between screens. Default: the framework's asset loader releases; nothing else.
  virtual void ReleaseResourcesImmediate();
  virtual void ReleaseResources();
  virtual void ReleaseRenderTextures();
  virtual engine::Task<void> UnloadUnusedAssets();
  virtual void CollectMemory() {}

  // --- The server session.
  // Master data sync; the answer is not examined.
  virtual engine::Task<bool> SyncMasterAll(bool force);
  // The server environment's name ("PROD" by default), the login, a developer account.
  virtual std::string ApiEnv() { return "PROD"; }
  virtual bool IsLogin() { return false; }
  virtual bool IsDeveloperAccount() { return false; }

  // --- Platform.
  // The analytics service's dependency check: "Available" or the reported status. Default: the
  // sink's own answer.
  virtual engine::Task<std::string> CheckAnalyticsDependencies();
  virtual void QuitApplication() {}

  // --- The persistent shell: busy overlay and dialog factories; null while none exists.
  virtual GameShell* Shell() { return nullptr; }

  // --- Input: the first current touch, or nothing when no finger is down.
  virtual std::optional<engine::Vector2> FirstTouch() { return std::nullopt; }

  // --- The shell's menu bar: shown or hidden as Menu::SetEnableOnShell. Default: no bar.
  virtual engine::Task<void> SetShellMenuEnabled(bool enable, bool withAnimation, bool mask);

  // --- Sounds of list items (the sound manager's system channel in the client). Default: none.
  virtual engine::Task<void> PreloadSe(const std::string& address);
  virtual void PlaySystemSe(const std::string& address) { (void)address; }

  // --- The story engine, while one runs. Defaults: none runs.
  virtual bool StoryRunning() { return false; }
  // Its skip state, -1 when not skipping.
  virtual int StorySkip() { return -1; }
  // Its error hook, awaited.
  virtual engine::Task<void> StoryOnError(std::string message, std::string detail);
  // Its volume tables, by level.
  virtual float StoryBgmVolume(int level) { (void)level; return 0; }
  virtual float StoryVoiceVolume(int level) { (void)level; return 0; }
  // Character number of a clip or file name; -1 for none.
  virtual int CharacterNo(const std::string& name) { (void)name; return -1; }
  // Seconds as the story's time text; default the shortest decimal text.
  virtual std::string SecondsToTimeString(float seconds);
  // The story's loaders of sound effects (counted) and of music. Defaults: a counted load by
  // address, and the music lookup (SceneBehaviour::LoadBgmAudioClip).
  virtual ClipTask LoadStorySE(std::string name, bool showError);
  virtual ClipTask LoadStoryBGM(std::string name, bool showError);
  // The story engine's resource loader: the music lookup's last fallback. Default: nothing.
  virtual ClipTask LoadStoryResourceClip(std::string name, bool showError);

  // --- Pictures and clips of the asset binders. Default: the counted asset loader.
  // Where pictures may also be found by name prefix (the story's sprite atlases); null: nowhere.
  virtual const SpriteAtlasList* SpriteAtlasLists() { return nullptr; }
  // A counted sprite by address; null when there is none.
  virtual engine::Task<engine::media::SpritePtr> LoadSprite(const std::string& address);
  // A counted texture by address; "+"-joined layers are composed into one.
  virtual engine::Task<engine::media::TexturePtr> LoadTexture(const std::string& address);
  virtual ClipTask LoadAudioClip(const std::string& address);
  // Gives back one count of a loaded asset.
  virtual void ReleaseSprite(const engine::media::SpritePtr& sprite);
  virtual void ReleaseTexture(const engine::media::TexturePtr& texture);
  virtual void ReleaseAudioClip(const engine::media::AudioClipPtr& clip);
  // Downloads and decodes a PNG picture; null (the binder shows nothing) when the address is
  // refused, the answer fails, stalls or is too large, or the body is no PNG. The caller owns
  // the result. Default: no transport, always null.
  virtual engine::Task<engine::media::TexturePtr> DownloadTexture(const std::string& uri);

  // --- The advisor's speech window (user records).
  // A config value of the user; the given default without one.
  virtual int32_t ConfigGetInt(const std::string& key, int32_t defaultValue) { (void)key; return defaultValue; }
  // Records the line as heard when it is one of the admiral's voice lines.
  virtual void ReserveVoiceUnlock(int64_t admiralId, const std::string& voiceText) { (void)admiralId; (void)voiceText; }
  // The window's first line, from 0 to count - 1; default random.
  virtual int32_t MessageWindowStartIndex(int32_t count);
};

// The installed services, or the defaults when none are installed.
FrameworkServices& Services();
// Installs `services` (not owned; null restores the defaults) and returns what was installed.
FrameworkServices* SetFrameworkServices(FrameworkServices* services);

// Installs services for a scope, then puts back what was installed before.
class ScopedFrameworkServices {
 public:
  explicit ScopedFrameworkServices(FrameworkServices* services) : _previous(SetFrameworkServices(services)) {}
  ~ScopedFrameworkServices() { SetFrameworkServices(_previous); }
  ScopedFrameworkServices(const ScopedFrameworkServices&) = delete;
  ScopedFrameworkServices& operator=(const ScopedFrameworkServices&) = delete;

 private:
  FrameworkServices* _previous;
};

}  // namespace core
