// A story manager over an in-memory script catalog, a recording presentation and a temporary
// save folder, for the story manager's tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/platform/device_services.h"
#include "engine/platform/scoped_data_root.h"
#include "engine/ui/graphic.h"
#include "engine/ui/touch_input.h"
#include "framework/adv_start_fields.h"
#include "framework/asset_test_support.h"
#include "framework/save_manager.h"
#include "framework/user_settings_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/click_observer.h"
#include "scenes/story/definitions.h"
#include "scenes/story/recording_presentation.h"
#include "scenes/story/resource_manager.h"
#include "scenes/story/story_services.h"

namespace adv::manager::testing {

// A command that records each dispatch and continues at once, or keeps its continuation when
// the line says "hold"; a line that says "kill" continues, then destroys the story's root at
// once, as a scene change inside a command does.
class Probe : public commands::ICommand {
 public:
  struct Record {
    std::string action;
    std::string text;
    int skip;
    bool loadEnd;
  };
  static std::vector<Record>& Log() {
    static std::vector<Record> log;
    return log;
  }
  static std::function<void()>& Held() {
    static std::function<void()> held;
    return held;
  }
  void Call(const commands::CommandPtr& command, std::function<void()> next, int skip) override {
    Log().push_back({command->action, command->line, skip, Manager->IsLoadEnd()});
    if (command->line.find("hold") != std::string::npos) {
      Held() = std::move(next);
    } else {
      next();
    }
    if (command->line.find("kill") != std::string::npos) engine::Object::DestroyImmediate(Manager->GetNode());
  }
};

class StoryFixture : public ::testing::Test, public kavro::testing::ContentFixture {
 protected:
  // The story's services, as the client installs them.
  StoryServices storyServices;
  core::ScopedFrameworkServices services{&storyServices};

  StoryFixture() {
    ResetStatics();
    Probe::Log().clear();
    Probe::Held() = nullptr;
    // "message" and "voice" stand in for the text and sound commands.
    commands::TestCommandClasses() = {{{"message", "voice", "bgm"}, [] { return std::make_unique<Probe>(); }}};
    settingsNode = engine::Node::Create("Settings");
    settings = settingsNode->AddComponent<core::UserSettingsManager>();
  }
  ~StoryFixture() override {
    if (root) engine::Object::DestroyImmediate(root);
    if (settingsNode) engine::Object::DestroyImmediate(settingsNode);
    core::UserSettingsManager::Instance = nullptr;
    commands::TestCommandClasses().clear();
    ResetStatics();
  }
  static void ResetStatics() {
    core::AdvStartFields::Reset();
    StoryStatics::Reset();
    SaveManager::Reset();
    ResourceManager::Reset();
    engine::platform::Haptics::Reset();
    engine::platform::Screen::Reset();
    engine::platform::Cursor::Reset();
    engine::platform::Application::Reset();
    engine::ui::TouchInput::Reset();
  }

  void AddScript(const std::string& name, const std::string& text) {
    catalog->Add("Adv/Scenario/" + name + ".txt", engine::media::AssetType::TextAsset,
                 [text] { return std::make_shared<engine::media::TextAsset>(text); });
  }

  // Creates the manager; its start sequence runs on the first frame.
  ADVManager* Create() {
    root = engine::Node::Create("ADVScene");
    root->SetActive(false);
    root->AddComponent<engine::ui::CanvasGroup>();
    manager = root->AddComponent<ADVManager>();
    manager->presentation = rec.Bundle();
    manager->MessageReceivers.push_back(rec.Receiver());
    clicks = engine::Node::Create("ClickObserver", root)->AddComponent<ClickObserver>();
    clicks->windowManager = manager->presentation.window;
    manager->clickObserver = clicks;
    definitions = engine::Node::Create("Definitions", root)->AddComponent<Definitions>();
    root->SetActive(true);
    return manager;
  }
  // Creates the manager and plays `script` from its top (or `label`).
  ADVManager* Play(const std::string& script, const std::string& label = "") {
    core::AdvStartFields::Get().StartScript = script;
    core::AdvStartFields::Get().StartLabel = label;
    Create();
    Frames(3);
    return manager;
  }
  // Creates the manager over script "s", lets `configure` adjust it before its first frame,
  // and runs three frames.
  void Start(const std::string& script, const std::function<void()>& configure = nullptr) {
    AddScript("s", script);
    core::AdvStartFields::Get().StartScript = "s";
    Create();
    if (configure) configure();
    Frames(3);
  }
  // Releases the held probe line in run mode `skip`, two frames.
  void Resume(int skip) {
    manager->Skip = skip;
    Probe::Held()();
    Frames(2);
  }
  // A tap on the story, over two frames.
  void Tap() {
    clicks->OnPointerDown();
    Frames(1);
    clicks->OnPointerUp();
    clicks->OnPointerClick();
    Frames(1);
  }
  static void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine::MainLoop::Tick(dt);
  }
  std::vector<std::string> ProbeTexts() const {
    std::vector<std::string> out;
    for (const auto& r : Probe::Log()) out.push_back(r.text);
    return out;
  }
  bool CrashLogHas(const std::string& text) const {
    for (const auto& line : CrashLog()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  engine::platform::ScopedDataRoot dataRoot;
  RecordingPresentation rec;
  engine::Node* root = nullptr;
  engine::Node* settingsNode = nullptr;
  core::UserSettingsManager* settings = nullptr;
  ADVManager* manager = nullptr;
  ClickObserver* clicks = nullptr;
  Definitions* definitions = nullptr;
};

}  // namespace adv::manager::testing
