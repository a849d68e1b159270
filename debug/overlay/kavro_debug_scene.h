// The debug overlay "KavroDebug": a debug button that opens, by the screen shown, the title's
// debug options, the battle cheat panel or the common developer dialog, with the server time
// and the player's id; from the common dialog all stages are cleared on the server or the run
// goes back to the title with a fresh session. Loaded beside the screens when the client starts
// in a scene of its own; never a screen of the stack.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/task/task.h"
#include "framework/game_shell.h"
#include "framework/scene_behaviour.h"

namespace engine {
class Node;
}
namespace kavro::controls::dialogbox {
class DialogBox;
}

namespace kavro::scenes::kavro_debug {

class BattleDebug;
class TitleDebugOption;

namespace common {
constexpr const char* kProductionRefusal = "本番環境では使用できません。";
// Outside production: true. In production the debug action must send nothing: the refusal is
// logged and shown in a message box under `dialogs`, and the answer is false.
bool NonProduction(engine::Node* dialogs);
}  // namespace common

class KavroDebugScene : public core::SceneBehaviour {
 public:
  static constexpr const char* kSceneName = "KavroDebug";

  TitleDebugOption* TitleDebug = nullptr;
  controls::dialogbox::DialogBox* CommonDevelop = nullptr;
  controls::dialogbox::DialogBox* BattleConditionDialog = nullptr;
  kavro_debug::BattleDebug* BattleDebug = nullptr;
  engine::Node* Dialogs = nullptr;
  std::string ServerTimeDisplay;
  std::string UserId;

  // The live overlay, or null.
  static KavroDebugScene* Instance;

  void Awake() override;
  void OnDestroy() override;

  void DebugButtonClick();
  void StageStatusChange();
  void StageAllReleaseConfirm();
  engine::Task<void> StageAllRelease();
  engine::Task<void> MoveTitleScene();

  static void RegisterReflection();

 private:
  void Message(const std::string& text, std::vector<std::shared_ptr<core::ButtonAction>> buttons);
  static bool IsDebugUser();

 public:
  using RefFields = engine::RefFields<&KavroDebugScene::TitleDebug, &KavroDebugScene::CommonDevelop,
                                      &KavroDebugScene::BattleConditionDialog, &KavroDebugScene::BattleDebug,
                                      &KavroDebugScene::Dialogs>;
};

// Registers "KavroDebug" with its layout (unless a scene of that name is registered).
void RegisterKavroDebugScene();

}  // namespace kavro::scenes::kavro_debug
