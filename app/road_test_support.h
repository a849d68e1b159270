// The client against a devserver over HTTP, as `make run` drives it: a player past the
// tutorial, and a run of the client's road.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "api/data_manager.h"
#include "api/error_handling.h"
#include "api/grpc_util.h"
#include "app/client.h"
#include "app/client_options.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scoped_data_root.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "framework/game_manager.h"
#include "tests/devserver/dev_server_process.h"

namespace kavro::app::testing {

// The main road against a devserver over HTTP, as `make run` drives it: a player past the
// tutorial.
class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kavro::testing::DevServerProcess::Options options;
    options.contentDir = std::string(std::getenv("KAVRO_SOURCE_DIR")) + "/tests/fixtures/content";
    // The run's master rows, and the stage the road loses and continues, as make run.
    options.masterExtraNames = {"run_master", "road_master"};
    server = std::make_unique<kavro::testing::DevServerProcess>(options);
    nlohmann::json config = {
        {"System_Tutorial_Main", "210"}, {"System_Tutorial_Prologue", "1"}, {"System_Tutorial_FirstBuildComplete", "1"}};
    for (const char* key : {"TrainingRoomTop", "PowerUp", "Evolution", "Awaken", "SkillPowerUp", "Armament",
                            "BadgePowerUp", "Shipyard", "ShipBuilding", "ShipProgress", "BuildUp", "ShipEvolution"})
      config[std::string("System_Tutorial_") + key] = "1";
    // The run's player (each section of the road user replaces the test player's), then its config.
    const std::string fixtures = std::string(std::getenv("KAVRO_SOURCE_DIR")) + "/tests/fixtures/";
    server->User({{"records", engine::platform::ReadText(fixtures + "road_user.textproto").value_or("")}});
    server->User({{"config", config}});
    engine::platform::WriteText(engine::platform::Paths::DataRoot() / "server.json",
                                "{\"environment\": \"DEV\", \"storage\": \"" + server->BaseUrl() +
                                    "\", \"environments\": {\"DEV\": {\"endpoint\": \"" + server->Endpoint() +
                                    "\", \"scheme\": \"http://\"}}}");
    Fresh();
  }
  void TearDown() override {
    server.reset();
    Fresh();
  }
  static void Fresh() {
    engine::MainLoop::Reset();
    engine::World::Reset();
    engine::ui::UISystem::Reset();
    engine::ui::EventSystem::Reset();
    core::GameManager::Reset();
    api::DataManager::ResetAll();
    api::GrpcUtil::ResetForTests();
    api::ErrorHandling::ResetForTests();
  }
  int Run(int timeoutSeconds = 60) {
    ClientOptions options;
    options.road = true;
    options.timeout = timeoutSeconds;
    std::atomic<bool> quit{false};
    int status = RunClient(options, quit);
    Fresh();
    return status;
  }

  engine::platform::ScopedDataRoot root;
  std::unique_ptr<kavro::testing::DevServerProcess> server;
};

}  // namespace kavro::app::testing
