/*
 * Supplies the working defaults behind the services interface and the single slot that holds an
 * installed replacement. Callers go through Services(), which picks the installed object or a
 * shared default one at each call. The defaults forward to the asset loader, the sound manager or
 * the analytics sink where the framework has one, and otherwise complete at once with a harmless
 * answer.
 */
#include "framework/framework_services.h"

#include <random>
#include <sstream>

#include "base/reset_registry.h"
#include "engine/platform/analytics_sink.h"
#include "framework/addressables_util.h"
#include "framework/debug.h"
#include "framework/scene_behaviour.h"
#include "framework/sound_manager.h"

namespace core {
namespace {

using engine::media::AudioClip;
using engine::media::AudioClipPtr;
using kavro::addressable::AddressablesUtil;

// Returns a reference to the slot, so the setter can assign through it. As a function-local static
// it is ready even for callers that run during static initialisation.
FrameworkServices*& Installed() {
  static FrameworkServices* installed = nullptr;
  return installed;
}


}  // namespace

// The choice is made anew at each call, so a reference kept across SetFrameworkServices still
// points to the earlier object.
FrameworkServices& Services() {
  static FrameworkServices defaults;
  FrameworkServices* installed = Installed();
  return installed ? *installed : defaults;
}

// The previous pointer is read before the slot is overwritten; ScopedFrameworkServices relies on
// it to nest, each scope putting back what it found.
FrameworkServices* SetFrameworkServices(FrameworkServices* services) {
  FrameworkServices* previous = Installed();
  Installed() = services;
  return previous;
}

engine::Task<void> FrameworkServices::Rebuild(bool) { return engine::CompletedTask(); }

void FrameworkServices::SoundSceneChange() { SoundManager::SceneChange(); }

void FrameworkServices::MuteAll() {
  if (SoundManager::Instance) SoundManager::MuteAll();
}

bool FrameworkServices::IsLoadRequired(const SceneState&) { return false; }

// The answer has to be true: on false, GameManager::LoadSceneAndInactive takes the new screen down
// again.
engine::Task<bool> FrameworkServices::DownloadBundle(const SceneState&) { co_return true; }

void FrameworkServices::ReleaseResourcesImmediate() { AddressablesUtil::ReleaseResourcesImmediate(); }
void FrameworkServices::ReleaseResources() { AddressablesUtil::ReleaseResources(); }
void FrameworkServices::ReleaseRenderTextures() { AddressablesUtil::ReleaseRenderTextures(); }
engine::Task<void> FrameworkServices::UnloadUnusedAssets() { return engine::CompletedTask(); }

engine::Task<bool> FrameworkServices::SyncMasterAll(bool) { co_return true; }

engine::Task<std::string> FrameworkServices::CheckAnalyticsDependencies() {
  co_return engine::platform::AnalyticsSink::CheckDependencies();
}

engine::Task<void> FrameworkServices::SetShellMenuEnabled(bool, bool, bool) { return engine::CompletedTask(); }

engine::Task<void> FrameworkServices::PreloadSe(const std::string&) { return engine::CompletedTask(); }

engine::Task<void> FrameworkServices::StoryOnError(std::string, std::string) { return engine::CompletedTask(); }

// Default stream formatting keeps six significant digits and drops trailing zeros: 90 gives "90",
// 1.5 gives "1.5" and 1234567 gives "1.23457e+06".
std::string FrameworkServices::SecondsToTimeString(float seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

FrameworkServices::ClipTask FrameworkServices::LoadStorySE(std::string name, bool) {
  return AddressablesUtil::LoadAsset<AudioClip>(std::move(name));
}

FrameworkServices::ClipTask FrameworkServices::LoadStoryBGM(std::string name, bool showError) {
  return SceneBehaviour::LoadBgmAudioClip(std::move(name), showError);
}

FrameworkServices::ClipTask FrameworkServices::LoadStoryResourceClip(std::string, bool) { co_return nullptr; }

engine::Task<engine::media::SpritePtr> FrameworkServices::LoadSprite(const std::string& address) {
  return AddressablesUtil::LoadAsset<engine::media::Sprite>(address, SpriteAtlasLists());
}

engine::Task<engine::media::TexturePtr> FrameworkServices::LoadTexture(const std::string& address) {
  return AddressablesUtil::LoadTexture(address, SpriteAtlasLists());
}

// An override that loads clips another way must also override ReleaseAudioClip, since that default
// hands the clip back to AddressablesUtil.
FrameworkServices::ClipTask FrameworkServices::LoadAudioClip(const std::string& address) {
  return AddressablesUtil::LoadAsset<AudioClip>(address);
}

void FrameworkServices::ReleaseSprite(const engine::media::SpritePtr& sprite) { AddressablesUtil::ReleaseAsset(sprite); }
void FrameworkServices::ReleaseTexture(const engine::media::TexturePtr& texture) {
  AddressablesUtil::ReleaseAsset(texture);
}
void FrameworkServices::ReleaseAudioClip(const AudioClipPtr& clip) { AddressablesUtil::ReleaseAsset(clip); }

engine::Task<engine::media::TexturePtr> FrameworkServices::DownloadTexture(const std::string& uri) {
  // Only the client's services know the checked transport.
  Debug::LogWarning("Picture " + uri.substr(0, uri.find_first_of("?#")) + " not loaded: no transport");
  // The log text stops before the first '?' or '#', so "pic.png?id=7" is logged as "pic.png";
  // without either character the whole address is kept.
  return engine::TaskFromResult(engine::media::TexturePtr());
}

// `count` must be at least 1, because the distribution needs an upper bound no lower than 0. A
// count of 3 yields 0, 1 or 2. The generator is seeded once and shared by later calls.
int32_t FrameworkServices::MessageWindowStartIndex(int32_t count) {
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(0, count - 1)(generator);
}

}  // namespace core

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 =
    base::RegisterReset(base::Layer::Framework, "FrameworkServices", [] { ::core::SetFrameworkServices(nullptr); });
}  // namespace
