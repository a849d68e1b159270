// Every write of the preferences and the settings that a screen or a button makes, on a disk that
// refuses it: the screen acts as it would on a good disk, the failure is logged with the file and
// its cause, the option holds for the run, and the player is told once that the storage is full
// or cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/download_manager.h"
#include "api/testing/fake_shell.h"
#include "binding/selector.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/analytics_sink.h"
#include "engine/platform/file_syscalls.h"
#include "engine/platform/full_disk_test_support.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scoped_data_root.h"
#include "framework/storage_failure.h"
#include "framework/user_settings_manager.h"
#include "scenes/battle/hud/strategy.h"
#include "screens/home/admiral_room/game_option.h"
#include "shell/login_information.h"
#if KAVRO_DEBUG_TOOLS
#include "api/data_manager.h"
#include "debug/overlay/title_debug_option.h"
#endif

namespace kavro::app {
namespace {

using engine::platform::PreferenceStore;
using scenes::admiral_room::admiral_room::GameOption;
using scenes::game::login_information::LoginInformation;
using Strategy = controls::battleui::Strategy;

std::string StorageText() { return std::string(core::StorageFailure::kText); }

// One write site: what it needs, the tap or call that writes, and what the player has after it
// whether or not the disk took the write.
struct Site {
  const char* name;
  std::function<void(engine::Node* root)> build;
  std::function<void(engine::Node* root)> act;
  std::function<bool(engine::Node* root)> acted;
  // Boxes of the site's own besides the storage message.
  size_t ownBoxes = 0;
};

core::selector::Selector* AddSelector(engine::Node* root, const char* name, int64_t selected) {
  auto* selector = engine::Node::Create(name, root)->AddComponent<core::selector::Selector>();
  selector->SelectedIds = {selected};
  return selector;
}

std::vector<Site> Sites() {
  std::vector<Site> sites = {
      {"the login information's close button",
       [](engine::Node* root) {
         auto* window = root->AddComponent<LoginInformation>();
         window->Contents = engine::Node::Create("Contents", root);
       },
       [](engine::Node* root) { root->GetComponent<LoginInformation>()->Close(); },
       [](engine::Node* root) {
         return !root->GetComponent<LoginInformation>()->Contents->ActiveSelf() &&
                !PreferenceStore::GetString(LoginInformation::kLoginBonusGetDate).empty();
       }},
      {"the stamina notification switch", [](engine::Node* root) { root->AddComponent<GameOption>(); },
       [](engine::Node* root) { root->GetComponent<GameOption>()->SaveApRecoverNotification(0); },
       [](engine::Node*) { return PreferenceStore::GetInt(GameOption::kApRecoverKey, 1) == 0; }},
      {"the dock notification switch", [](engine::Node* root) { root->AddComponent<GameOption>(); },
       [](engine::Node* root) { root->GetComponent<GameOption>()->SaveShipBuildingNotification(0); },
       [](engine::Node*) { return PreferenceStore::GetInt(GameOption::kShipBuildingKey, 1) == 0; }},
      {"the options' close button (the user settings, as every settings close and the room's exit)",
       [](engine::Node* root) {
         root->AddComponent<core::UserSettingsManager>();
         root->AddComponent<GameOption>();
       },
       [](engine::Node* root) {
         core::UserSettingsManager::Instance->SetNormalizedBGMVolume(0.4f);
         root->GetComponent<GameOption>()->GameOptionClose();
       },
       [](engine::Node*) { return core::UserSettingsManager::Instance->BGMVolumeImpl == 2; }},
      {"the options' content delete", [](engine::Node* root) { root->AddComponent<GameOption>(); },
       [](engine::Node* root) { root->GetComponent<GameOption>()->AllDataDelete(); },
       [](engine::Node*) { return api::DownloadManager::BundleVersions().empty(); }, 1},
      {"the battle options",
       [](engine::Node* root) {
         auto* strategy = root->AddComponent<Strategy>();
         strategy->SkillCutInSelector = AddSelector(root, "SkillCutIn", 0);
         strategy->SkillDetailSelector = AddSelector(root, "SkillDetail", 0);
       },
       [](engine::Node* root) { root->GetComponent<Strategy>()->ConfigSave(); },
       [](engine::Node*) {
         return PreferenceStore::GetInt(Strategy::kSkillCutInKey, 1) == 0 &&
                PreferenceStore::GetInt(Strategy::kSkillDetailKey, 1) == 0;
       }},
  };
#if KAVRO_DEBUG_TOOLS
  sites.push_back({"the debug server switch",
                   [](engine::Node* root) { root->AddComponent<scenes::kavro_debug::TitleDebugOption>(); },
                   [](engine::Node* root) { root->GetComponent<scenes::kavro_debug::TitleDebugOption>()->ChangeServer("DEV2"); },
                   [](engine::Node*) { return api::DataManager::API_ENV() == "DEV2"; }});
#endif
  return sites;
}

// A logged line that says what was not stored, with the file (below the data root) and the cause.
bool LoggedNotStored(const std::filesystem::path& root) {
  for (const auto& r : engine::platform::AnalyticsSink::Records()) {
    if (r.name.rfind("Not stored on the device: ", 0) == 0 && r.name.find(root.string()) != std::string::npos &&
        (r.name.find(": No space left on device") != std::string::npos ||
         r.name.find(": Input/output error") != std::string::npos)) {
      return true;
    }
  }
  return false;
}

size_t StorageMessages(const api::testing::FakeShell& shell) {
  size_t n = 0;
  for (const auto& d : shell.dialogs) n += d->spec.message == StorageText();
  return n;
}

TEST(StorageFailureTest, EveryScreenWriteActsHoldsItsOptionLogsAndTellsOnce) {
  for (const auto& fault : engine::platform::testing::StorageFaults()) {
    for (const Site& site : Sites()) {
      SCOPED_TRACE(std::string(fault.name) + ": " + site.name);
      engine::platform::ScopedDataRoot root;
      engine::World::Reset();
      engine::platform::AnalyticsSink::Reset();
      api::DownloadManager::Reset();
      core::StorageFailure::Reset();
      api::testing::FakeShell shell;
      engine::Node* node = engine::Node::Create("Site");
      site.build(node);
      PreferenceStore::Save();  // the file and its table exist before the disk fails
      {
        engine::platform::ScopedSyscalls seam(fault.calls);
        ASSERT_NO_THROW(site.act(node));
        // Pressed again while the message is up: still one message.
        ASSERT_NO_THROW(site.act(node));
        EXPECT_TRUE(site.acted(node)) << "the screen acts and the option holds for the run";
      }
      if (!fault.failsPreferences) {
        EXPECT_EQ(StorageMessages(shell), 0u);
        EXPECT_EQ(shell.dialogs.size(), site.ownBoxes * 2);
        continue;
      }
      EXPECT_EQ(StorageMessages(shell), 1u);
      EXPECT_EQ(shell.dialogs.size(), 1 + site.ownBoxes * 2);
      const auto message = std::find_if(shell.dialogs.begin(), shell.dialogs.end(),
                                        [](const auto& d) { return d->spec.message == StorageText(); });
      ASSERT_NE(message, shell.dialogs.end());
      EXPECT_EQ((*message)->ButtonNames(), std::vector<std::string>{std::string(core::StorageFailure::kCloseButton)});
      EXPECT_TRUE(LoggedNotStored(root.path())) << "the file and the cause";
      // Closed, the next failure tells again.
      (*message)->Press(std::string(core::StorageFailure::kCloseButton));
      {
        engine::platform::ScopedSyscalls seam(fault.calls);
        site.act(node);
      }
      EXPECT_EQ(StorageMessages(shell), 2u);
      engine::World::Reset();
    }
  }
}

}  // namespace
}  // namespace kavro::app
