/*
 * Builds the training room hub: the screen component, its departure animator, the advisor with
 * three voice clips, and the column of buttons that lead to the other screens. The buttons call
 * the hub's methods directly through member pointers.
 */
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "engine/media/audio_clip.h"
#include "engine/ui/graphic.h"
#include "screens/advisor_window.h"
#include "screens/training/training_layout_nodes.h"
#include "screens/training/training_layouts.h"
#include "screens/training/training_room_top_scene.h"
#include "shell/layout_groups.h"

namespace kavro::scenes::training {

using trainingroom::top::TrainingRoomTopScene;

engine::Node* BuildTrainingRoomTop() {
  TrainingRoomTopScene::RegisterReflection();
  engine::Node* root = ScreenRoot(TrainingRoomTopScene::kSceneName);
  auto* hub = root->AddComponent<TrainingRoomTopScene>();
  hub->Animator = DepartureAnimator(root, "Touch", 0.25f);
  // The loop makes "TrainingRoom_01" to "TrainingRoom_03" in order. CreateAdmiralVoice picks them
  // by index 0 to 2, so the order decides which line each clip goes with.
  for (int i = 1; i <= 3; ++i) {
    auto clip = std::make_shared<engine::media::AudioClip>(2.0f);
    clip->SetName("Voice/Navigator/TrainingRoom_0" + std::to_string(i));
    hub->VoiceClip.push_back(clip);
  }

  hub->MessageWindow = layout::AdvisorWindow(
      root, {.position = {-500, -300}, .size = {700, 240}, .face = layout::AdvisorFace{{-500, 150}, {600, 700}, "cai2B02Z+cai2H02Za"}});

  // One button per growth screen, named by its address, then the dismissal and a feature to come.
  engine::Node* buttons = layout::Rect("Buttons", root, {400, 0}, {900, 900});
  layout::ColumnRun(buttons, 395, 20, [buttons, hub] {
    const char* growth[] = {"PowerUp", "Evolution", "Awaken", "Skill", "Armament", "BadgePowerUp"};
    for (const char* address : growth)
      ButtonNode(address, buttons, {0, 0}, hub, &TrainingRoomTopScene::ChangeScene, std::string(address));
    // The dismissal has its own method because it hands over limits for the selection, while the
    // growth screens open by address alone.
    ButtonNode("Dismiss", buttons, {0, 0}, hub, &TrainingRoomTopScene::ChangeDismissScene);
  });
  // Beside the dismissal, the column's last line.
  ButtonNode("ComingSoon", buttons, {300, -310}, hub, &TrainingRoomTopScene::ComingSoonDialogOpen);
  hub->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
  // Activated last, when the hub's animator, clips, message window and dialog parent are all set.
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::training
