// The home screen through the navigator against a devserver, over the screen fixture, with test
// screens for the places it leads to.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "api/testing/devserver_session.h"
#include "binding/data_binding.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/paths.h"
#include "engine/reflect/registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "framework/adv_start_fields.h"
#include "framework/framework_services.h"
#include "framework/navigator_test_support.h"
#include "framework/save_manager.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "shell/home/home_layout.h"
#include "shell/home/home_scene.h"
#include "shell/home/quest_banner_view.h"
#include "shell/game_scene.h"
#include "shell/login_information.h"
#include "shell/menu.h"
#include "shell/screen_test_support.h"
#include "shell/shell_frames_test_support.h"
#include "testing/layout_audit_test_support.h"

namespace kavro::scenes::home::testing {

using nlohmann::json;

// The home screen through the navigator against a devserver: the fixture player (stage 101
// cleared, so chapter 100 lists 101 and 102) with the main tutorial finished unless a case
// says otherwise.
class HomeScreenTest : public scenes::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    HomeLayout::Register();
  }
  std::vector<std::string> StandIns() const override {
    std::vector<std::string> names = ScreenTest::StandIns();
    names.insert(names.end(), {"Battle", "FormationSupport", "AdmiralLounge", "Dismiss", "Dismantle"});
    return names;
  }
  // No shell pieces unless a case asks for them (withShellPieces).
  void BuildShell(engine::Node* root) override {
    if (withShellPieces) BuildShellPieces(root);
  }

  // The shell's own pieces the home screen calls, under the test shell: the shell behaviour
  // (the new-day flag), its notice window and the header bar.
  static void BuildShellPieces(engine::Node* root) {
    engine::Node* node = engine::Node::Create("Shell", root);
    auto* shell = node->AddComponent<game::GameScene>();
    engine::Node* window = engine::Node::Create("LoginInformation", node);
    auto* information = window->AddComponent<game::login_information::LoginInformation>();
    information->Contents = engine::Node::Create("Contents", window);
    information->Contents->SetActive(false);
    shell->LoginInformation = information;
    engine::Node* bar = engine::Node::Create("Menu", node);
    game::Menu* menu = HeaderBar(bar);
    menu->MenuBack = engine::Node::Create("Back", bar);
    menu->MenuCrystal = engine::Node::Create("Crystal", bar);
    menu->MenuCrystal->SetActive(false);
  }

  // The player's state on the server, then the syncs, then the shell and the home screen.
  void Arrive(json state = json::object(), const std::string& address = "Home") {
    if (!state.contains("config")) state["config"] = {{"System_Tutorial_Main", "210"}};
    server->User(state);
    Run(api::DataManager::SyncMasterAllAsync(true));
    Run(api::DataManager::SyncUserAllAsync(true));
    server->ClearRecords();
    if (!engine::SceneManager::GetSceneByName("Game") || !engine::SceneManager::GetSceneByName("Game")->IsLoaded()) {
      Run(engine::SceneManager::LoadSceneTask("Game"));
      Run(core::GameManager::InitializeOnLoad());
    }
    if (Current() == "Home" || address != "Home") Run(core::GameManager::ChangeScene("Title", nullptr, core::GameManager::LoadingType::Fast, true));
    Run(core::GameManager::ChangeScene(address, nullptr, core::GameManager::LoadingType::Fast, true));
    Frames(5);
  }
  // Frames until the home screen has picked its stage.
  void Settle() {
    for (int i = 0; i < 600 && (!View() || View()->SelectedItem() < 0); ++i) engine::MainLoop::Tick(1.0 / 60);
    kavro::testing::ExpectSoundLayout();
  }
  HomeScene* Home() const {
    engine::Scene* scene = engine::SceneManager::GetSceneByName("Home");
    if (!scene || !scene->IsLoaded()) return nullptr;
    auto found = scene->GetComponentsInChildren<HomeScene>(true);
    return found.empty() ? nullptr : found.front();
  }
  home::questbanner::QuestBannerView* View() const { return Home() ? Home()->QuestBannerView.Get() : nullptr; }
  int SelectedStage() const {
    auto items = View()->Items();
    const int s = View()->SelectedItem();
    if (s < 0 || s >= static_cast<int>(items.size())) return -1;
    auto stage = items[s]->Stage();
    return stage ? stage->Id() : -1;
  }
  std::vector<std::string> Batches() {
    std::vector<std::string> out;
    for (const auto& line : Wire())
      if (line.rfind("/kavro.api.Api/Batch:", 0) == 0) out.push_back(line.substr(line.find(':') + 1));
    return out;
  }
  static std::filesystem::path SaveFile() {
    return engine::platform::Paths::PersistentDataPath() / "SaveData" / "LastBattle.sav";
  }
  static void WriteRecord(adv::manager::StageStoryType type, bool finishedStory) {
    adv::manager::BattleData record;
    record.StoryType = type;
    record.FinishBeforeBattleADV = finishedStory;
    record.StageNo = 101;
    adv::manager::SaveManager::SaveBattleData(record, "LastBattle");
  }
  // With the shell's own pieces under the test shell (BuildShellPieces).
  bool withShellPieces = false;
};

}  // namespace kavro::scenes::home::testing
