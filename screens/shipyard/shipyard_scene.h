// The shipyard's entry screen: the advisor's lines, three tab groups of buttons and the ways to
// ship building, blueprint building, build progress, power-up, evolution and dismantling, each
// after the same departure of the hub's animator and sounds.
#pragma once

#include <string>
#include <vector>

#include "engine/media/audio_clip.h"
#include "framework/scene_data.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/message_window.h"

namespace kavro::scenes::shipyard::shipyard {

class ShipyardScene : public ScreenSkeleton {
 public:
  using MessageWindowType = controls::messagewindow::MessageWindow;
  using WindowMessage = MessageWindowType::WindowMessage;

  enum class ButtonType : int32_t { PlanShip = 0, BuildUp = 1, Dismantle = 2 };

  static constexpr const char* kSceneName = "Shipyard";

  ShipyardScene();

  // --- layout
  engine::Ref<MessageWindowType> MessageWindow;
  // The voice of each advisor line, by line number.
  std::vector<engine::media::AudioClipPtr> VoiceClip;
  engine::Ref<engine::Node> PlanShipTab, BuildUpTab, DismantleTab;

  // Brings the tab group of the type in front of its siblings; other values do nothing.
  void ToTop(ButtonType type);
  engine::Task<void> ChangeBuildingScene();
  engine::Task<void> ChangeDesignBuildingScene();
  engine::Task<void> ChangeProgressScene();
  engine::Task<void> ChangeBuildUpScene();
  engine::Task<void> ChangeEvolutionScene();
  engine::Task<void> ChangeDismantleScene();
  void ComingSoonDialogOpen();
  // Opens `address` with the same lock rules, without sound or departure.
  engine::Task<void> ChangeScene(std::string address);
  std::vector<WindowMessage> CreateAdmiralVoice() const;
  std::vector<WindowMessage> AddVoice() const { return CreateAdmiralVoice(); }

  void Start() override;
  void OnDestroy() override;

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  // The departure sequence, then the route; `data` is built once the departure has played.
  engine::Task<void> Route(std::string trigger, std::string address,
                           std::function<std::shared_ptr<core::SceneData>()> data);

 public:
  using RefFields = engine::RefFields<&ShipyardScene::MessageWindow, &ShipyardScene::PlanShipTab,
                                      &ShipyardScene::BuildUpTab, &ShipyardScene::DismantleTab>;
};

}  // namespace kavro::scenes::shipyard::shipyard
