/*
 * Plays battle sprite effects on request from a preview screen. Each control hands a named effect
 * to Play, which passes it to the scene's sprite-effect player, and does not wait for the result.
 * Without a player, the controls for effects do nothing.
 */
#include "debug/battle/battle_unit_effect_scene.h"

#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "framework/mono_behaviour_extensions.h"
#include "shell/menu.h"
#include "ui/effects/sprite_effect.h"

namespace kavro::controls::battleuniteffect {
namespace {

constexpr engine::Vector3 kOrigin{0, 0, 0};
constexpr engine::Vector3 kWaterColumn{0, -3, 0};
constexpr int kSortingOrder = 1000;

}  // namespace

engine::Task<void> BattleUnitEffectScene::LoadAsync(core::SceneState& state) {
  // Loading ends only when both the base load and the menu change have finished.
  auto base = core::SceneBehaviour::LoadAsync(state);
  auto menu = scenes::game::Menu::SetEnableOnShell(false, false, false);
  co_await base;
  co_await menu;
}

engine::Task<void> BattleUnitEffectScene::ReleaseAsync() {
  // Dropped before the base release, so that a later Play or PrepareFires finds no player and does
  // nothing.
  SpriteEffect = nullptr;
  return core::SceneBehaviour::ReleaseAsync();
}

void BattleUnitEffectScene::Prepare() { engine::Forget(PrepareFires()); }

engine::Task<void> BattleUnitEffectScene::PrepareFires() {
  for (const char* name : {"FireA", "FireB"}) {
    // The player is fetched again for each name, because the scene may have been released during
    // the previous wait.
    if (auto* effect = SpriteEffect.Get()) co_await effect->Prepare(name);
  }
}

// Not a coroutine: it returns the player's own task, or a completed one when there is no player,
// so callers can await it either way.
engine::Task<void> BattleUnitEffectScene::Play(std::string effectName, engine::Vector3 position, bool mirrored) {
  auto* effect = SpriteEffect.Get();
  if (!effect) return engine::CompletedTask();
  return effect->Run(std::move(effectName), position, {0, 0, 0}, engine::Vector3{1, 1, 1}, kSortingOrder, mirrored);
}

void BattleUnitEffectScene::FireA() { engine::Forget(Play("FireA", kOrigin, false)); }
void BattleUnitEffectScene::FireB() { engine::Forget(Play("FireB", kOrigin, false)); }
void BattleUnitEffectScene::FireC() { engine::Forget(Play("FireC", kOrigin, false)); }
void BattleUnitEffectScene::FireD() { engine::Forget(Play("FireD", kOrigin, false)); }
void BattleUnitEffectScene::FireE() { engine::Forget(Play("FireE", kOrigin, false)); }
// The hits are mirrored, unlike the fires above.
void BattleUnitEffectScene::HitMediumA() { engine::Forget(Play("HitMediumA", kOrigin, true)); }
void BattleUnitEffectScene::HitMediumB() { engine::Forget(Play("HitMediumB", kOrigin, true)); }
void BattleUnitEffectScene::HitMediumC() { engine::Forget(Play("HitMediumC", kOrigin, true)); }
void BattleUnitEffectScene::HitMediumD() { engine::Forget(Play("HitMediumD", kOrigin, true)); }
void BattleUnitEffectScene::HitMediumE() { engine::Forget(Play("HitMediumE", kOrigin, true)); }
void BattleUnitEffectScene::WaterColumn() { engine::Forget(Play("WaterColumnCannon", kWaterColumn, true)); }

void BattleUnitEffectScene::FireAll() { engine::Forget(PlayFires()); }

// Waits for each effect's task and then pauses, but not after the last: five fires have four
// pauses, 4 * 280 = 1120 scaled milliseconds in all.
engine::Task<void> BattleUnitEffectScene::PlayFires() {
  const char* const names[] = {"FireA", "FireB", "FireC", "FireD", "FireE"};
  for (size_t i = 0; i < std::size(names); ++i) {
    co_await Play(names[i], kOrigin, false);
    if (i + 1 < std::size(names)) co_await core::MonoBehaviourExtensions::WaitMilliSeconds(this, kFireAllInterval);
  }
}

void BattleUnitEffectScene::Title() {
  engine::Forget(core::GameManager::ChangeScene(std::string(core::GameManager::kTitleSceneName), nullptr,
                                                core::GameManager::LoadingType::Fast));
}

}  // namespace kavro::controls::battleuniteffect
