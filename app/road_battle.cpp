// The battle leg: the sortie's battle is started by the server, its waves are set up, the
// first wave is drawn and the resume record is on disk. Nothing plays the turns yet, so the
// road ends here.
#include <filesystem>

#include "api/data_manager.h"
#include "app/road.h"
#include "battle/engine/battle_fleet.h"
#include "battle/engine/battle_system.h"
#include "battle/scene/battle_scene.h"
#include "engine/platform/paths.h"
#include "framework/save_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::app {
namespace {

using scenes::battle::BattleScene;

// The battle scene once its load has set up the first wave.
BattleScene* Loaded() {
  BattleScene* scene = BattleScene::Instance;
  return scene && scene->BattleSystem && scene->Wave && scene->BattleSystem->Wave >= 1 ? scene : nullptr;
}

std::string StartSummary() {
  auto user = api::DataManager::User();
  auto profile = user ? user->Profile() : nullptr;
  if (!profile) return "(no profile)";
  return "now stage " + std::to_string(profile->NowStageId()) + ", stamina " + std::to_string(profile->Stamina()) +
         "/" + std::to_string(profile->MaxStamina());
}

std::string WavesSummary() {
  BattleScene* scene = Loaded();
  std::string s = std::to_string(scene->Waves.size()) + ":";
  for (const auto& wave : scene->Waves) s += " " + std::to_string(wave->Id());
  return s;
}

std::string FirstWaveSummary() {
  BattleScene* scene = Loaded();
  const auto& battle = *scene->BattleSystem;
  return "wave " + std::to_string(battle.Wave) + " (" + std::to_string(scene->Wave->Id()) + "), " +
         std::to_string(battle.PlayerFleet ? battle.PlayerFleet->Units.size() : 0) + " against " +
         std::to_string(battle.EnemyFleet ? battle.EnemyFleet->Units.size() : 0) + ", environment " +
         battle.DisplayEnvironmentName();
}

std::filesystem::path RecordFile() {
  return engine::platform::Paths::PersistentDataPath() / "SaveData" / (std::string(BattleScene::kRecordName) + ".sav");
}

std::string RecordSummary() {
  auto record = adv::manager::SaveManager::LoadBattleData(BattleScene::kRecordName);
  if (!record) return "(unreadable)";
  std::error_code error;
  const auto size = std::filesystem::file_size(RecordFile(), error);
  return std::to_string(error ? 0 : size) + " bytes: stage " + std::to_string(record->StageNo) + ", deck " +
         std::to_string(record->DeckNo) + ", story type " + std::to_string(static_cast<int>(record->StoryType)) +
         ", battle state " + (record->battleSystem ? std::to_string(record->battleSystem->size()) + " bytes" : "none");
}

}  // namespace

void AddBattleLeg() {
  Road::AddLeg("battle")
      .Screen("Battle")
      .Until("the first wave", [] { return Loaded() != nullptr; })
      .Print("start", StartSummary)
      .Print("waves", WavesSummary)
      .Print("first", FirstWaveSummary)
      .Until("the record on disk", [] { return adv::manager::SaveManager::ExistBattleData(BattleScene::kRecordName); })
      .Print("record", RecordSummary);
}

}  // namespace kavro::app
