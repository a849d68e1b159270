/*
 * Connects the framework's service calls to the static managers that do the work, mainly by
 * passing the arguments on and handing back the task or value. The class adds no data members, so
 * bindings, session and shell stay in those managers and are looked up at the time of the call.
 * Questions about the player have an answer even when there is no user yet.
 */
#include "app/client_services.h"

#include "api/data_manager.h"
#include "api/download_manager.h"
#include "api/image_download.h"
#include "app/boot.h"
#include "binding/data_binding.h"
#include "data/user/admiral_voice_unlock_manager.h"
#include "engine/content/content_system.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/input_ex.h"
#include "framework/sound_manager.h"
#include "kavro/types/user.msg.h"
#include "shell/game_scene.h"
#include "shell/menu.h"

namespace kavro::app {

using core::binding::DataBinding;

void ClientServices::SuspendRebuild() { DataBinding::SuspendRebuild(); }
void ClientServices::ResumeRebuild() { DataBinding::ResumeRebuild(); }
engine::Task<void> ClientServices::Rebuild(bool force) { return DataBinding::RebuildAsync(force); }
void ClientServices::ReleaseBindings() { DataBinding::Release(); }

// The screen behaviour lives in its scene; the key is dropped at the next screen change.
void ClientServices::BindScene(core::SceneBehaviour* scene) {
  // A null scene stores an empty Value under the key; the test must come first because Ref is
  // built from the dereferenced pointer.
  DataBinding::Set("Scene", scene ? engine::reflect::Ref(*scene) : engine::reflect::Value(), false);
}

void ClientServices::ClearLateRebuild() { DataBinding::ClearLateRebuild(nullptr); }

bool ClientServices::IsLoadRequired(const core::SceneState& state) { return api::DownloadManager::IsLoadRequired(state); }

engine::Task<bool> ClientServices::DownloadBundle(const core::SceneState& state) {
  return api::DownloadManager::DownloadBundle(state);
}

void ClientServices::ClearDownloadCache() { engine::content::ContentSystem::ClearDownloadCache(); }

engine::Task<bool> ClientServices::SyncMasterAll(bool force) { return api::DataManager::SyncMasterAllAsync(force); }

std::string ClientServices::ApiEnv() { return api::DataManager::API_ENV(); }

bool ClientServices::IsLogin() { return api::DataManager::IsLogin(); }

// Without a user the answer is false; with one, every DebugStatus other than None counts as a
// developer.
bool ClientServices::IsDeveloperAccount() {
  auto user = api::DataManager::User();
  return user && user->User() && user->User()->DebugStatus() != api::types::user::UserDebugStatus::None;
}

core::GameShell* ClientServices::Shell() { return scenes::game::GameScene::Instance; }

std::optional<engine::Vector2> ClientServices::FirstTouch() {
  auto touches = scenes::game::InputEx::touches();
  if (touches.empty()) return std::nullopt;
  return touches.front().position;
}

void ClientServices::ReserveVoiceUnlock(int64_t admiralId, const std::string& voiceText) {
  // The record and the reservation share this narrowed id, so admiralId has to fit in 32 bits.
  const auto id = static_cast<int32_t>(admiralId);
  api::types::user::AdmiralVoiceUnlockManager::ReserveVoiceUnlock(
      id, api::types::user::VoiceRecord::CreateRecordFromVoiceText(id, voiceText));
}

engine::Task<void> ClientServices::SetShellMenuEnabled(bool enable, bool withAnimation, bool mask) {
  return scenes::game::Menu::SetEnableOnShell(enable, withAnimation, mask);
}

// The coroutine holds address by reference, so the caller's string must stay alive while the task
// uses it.
engine::Task<void> ClientServices::PreloadSe(const std::string& address) {
  co_await core::SoundManager::PreloadSE(address);
}

void ClientServices::PlaySystemSe(const std::string& address) {
  // The task is not handed back, so the caller can neither wait for the sound nor learn how it
  // ended.
  engine::Forget(core::SoundManager::PlaySystemSE(address, -1, 1, {}));
}

engine::Task<engine::media::TexturePtr> ClientServices::DownloadTexture(const std::string& uri) {
  return api::DownloadPngAsync(uri);
}

ClientServices& TheClientServices() {
  // Built on the first call and the same object from then on, which lets callers compare its
  // address.
  static ClientServices services;
  return services;
}

int32_t ClientServices::ConfigGetInt(const std::string& key, int32_t defaultValue) {
  auto user = api::DataManager::User();
  // The default covers both a missing user and a user without a config, and is also passed to
  // GetInt for the lookup itself.
  return user && user->Config() ? user->Config()->GetInt(key, defaultValue) : defaultValue;
}

}  // namespace kavro::app
