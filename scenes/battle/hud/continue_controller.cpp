/*
 * Runs the dialogs and follow-up steps for continuing a lost battle and for withdrawing from a
 * running one. A paid continue goes through a fixed order: check the balance, apply the continue
 * to the battle once, save the battle record, ask the server, then report, close the screen and
 * hand control back to the scene. A withdrawal marks the battle, ends the turn for both sides and
 * sends the battle timeline to its failure label. Dialog callbacks are bound to their owner's
 * lifetime, and the scene is compared again after waits because it can change meanwhile.
 */
#include "scenes/battle/hud/continue_controller.h"

#include <memory>

#include "api/data_manager.h"
#include "battle/battle_serializer.h"
#include "battle/battle_system.h"
#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "framework/analytics.h"
#include "framework/message_box.h"
#include "framework/mono_behaviour_extensions.h"
#include "framework/save_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "scenes/battle/battle_scene.h"
#include "ui/timeline/director_extensions.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::battle::ui {

namespace {

// A message box on `prefab` under `parent`, destroyed on close, without a close button.
core::ShellDialogPtr OpenHudBox(engine::Node* prefab, engine::Node* parent, std::string message,
                                std::vector<core::ButtonActionPtr> buttons) {
  return core::OpenMessageBox(std::move(message), std::move(buttons),
                              {.parent = parent, .prefab = prefab, .hideCloseButton = true});
}

}  // namespace

namespace continue_ {

engine::media::Animator* ContinueController::Animator() {
  if (!_animator) _animator = GetNode()->GetComponent<engine::media::Animator>();
  return _animator;
}

void ContinueController::Awake() {
  // Starts the content fully transparent; nothing else here raises the alpha again.
  if (Content) Content->alpha = 0;
}

core::ShellDialogPtr ContinueController::Box(std::string message, std::vector<core::ButtonActionPtr> buttons) {
  return OpenHudBox(BattleMessageBox, Dialogs, std::move(message), std::move(buttons));
}

// The "no" button carries no callback, so it just closes the box. WhileAlive keeps the "yes"
// callback from running on a controller destroyed while the box was open.
void ContinueController::ContinueConfirm() {
  Box("コンティニューしますか？",
      {core::MakeButton("いいえ"), core::MakeButton("はい", engine::WhileAlive(this, [](ContinueController* c) {
                                        engine::Forget(c->Continue());
                                      }), {.muteCloseSE = true})});
}

void ContinueController::ExitConfirm() {
  Box("バトルから撤退しますか？",
      {core::MakeButton("いいえ"),
       core::MakeButton("はい", engine::WhileAlive(this, [](ContinueController* c) { engine::Forget(c->Exit()); }),
                        {.muteCloseSE = true})});
}

engine::Task<void> ContinueController::Exit() {
  BattleScene* scene = BattleScene::Instance;
  if (!scene) co_return;
  scene->PlayBattleSe("main_SE003", -1, 1, 0);
  // Leaving after a loss takes the scene's normal defeat path, unlike Dialogs::StartWithdraw,
  // which jumps the timeline.
  co_await scene->BattleEndLoseAction();
}

engine::Task<void> ContinueController::Continue() {
  // The batch below writes the key again, so a failed write here does not stop the continue.
  co_await api::types::user::Config::Set("Battle_Continue", 0);
  // Fetched after the await above, as the scene may have gone while the config was being written.
  BattleScene* scene = BattleScene::Instance;
  if (!scene || !scene->BattleSystem || !scene->BattleSave) co_return;
  scene->PlayBattleSe("main_SE003", -1, 1, 0);
  auto user = api::DataManager::User();
  // Missing user data or inventory counts as a balance of 0, so it ends at the shortage dialog.
  // With a price of 15, a balance of 14 is refused and 15 is enough.
  const int32_t held = user && user->Inventory() ? user->Inventory()->RavEzede() : 0;
  if (held < kPrice) {
    if (PrismLack) PrismLack->Open();
    co_return;
  }
  // A retry after a failed batch finds the continue already applied: it is applied once per
  // charge.
  if (!scene->BattleSave->Continue) {
    scene->BattleSave->Continue = true;
    scene->BattleSystem->Continue();
  }
  // Serialized after the continue was applied, so that the stored record holds the continued
  // battle and not the lost one.
  const std::string bytes = battle_system::BattleSerializer::Save(*scene->BattleSystem);
  scene->BattleSave->battleSystem.emplace(bytes.begin(), bytes.end());
  // A record that cannot be written is logged by the save manager; the continue goes on, as the
  // server's config key still tells a restart whether it was accepted.
  adv::manager::SaveManager::SaveBattleData(*scene->BattleSave, BattleScene::kRecordName);
  auto answer = co_await BattleScene::SendContinue(scene->StageNo);
  // On a failed request BattleSave->Continue stays true, which lets a retry skip applying it
  // again. The instance check also stops here when another scene has replaced this one during the
  // request, since the scene pointer must not be used then.
  if (!answer || BattleScene::Instance != scene) co_return;
  if (scene->Stage && scene->BattleSystem) {
    core::Analytics::BattleContinue(*scene->Stage, scene->BattleSystem->Wave, scene->BattleSystem->Turn);
  }
  core::Analytics::UseRavEzede("BattleContinue", kPrice);
  // Makes views bound to the user data read it again after the charge.
  core::binding::DataBinding::Notify("User");
  // Named: a braced argument built in a coroutine body is destroyed twice by the compiler.
  std::vector<core::ButtonActionPtr> buttons{core::MakeButton("閉じる")};
  if (auto box = Box("コンティニューしました", buttons)) co_await box->Wait();
  if (auto* animator = Animator()) {
    animator->SetBool("Show", false);
    // Waits until the closing animation has reached "Idle", so the battle does not go on beneath a
    // screen that is still visible.
    co_await core::MonoBehaviourExtensions::WaitAnimator(this, animator, "Idle", 0);
  }
  // Two more waits have passed since the last check, so the scene is compared once more.
  if (BattleScene::Instance == scene) co_await scene->Continue();
}

void ContinueController::RegisterReflection() {
  namespace r = engine::reflect;
  if (r::FindType("ContinueController")) return;
  r::Register<ContinueController>("ContinueController")
      .Base<engine::Component>()
      .Method("ContinueConfirm", &ContinueController::ContinueConfirm)
      .Method("ExitConfirm", &ContinueController::ExitConfirm);
}

}  // namespace continue_

namespace strategy::dialogs {

BattleScene* Dialogs::GetBattleScene() {
  if (!_battleScene) _battleScene = GetComponentInParent<BattleScene>(true);
  return _battleScene;
}

// On a stage with the tutorial flag the box offers nothing but a close button, so StartWithdraw
// cannot be reached from it. Otherwise the confirming button leads there.
void Dialogs::OpenWithdrawConfirm() {
  BattleScene* scene = GetBattleScene();
  if (!scene) return;
  if (scene->Stage && scene->Stage->IsTutorialBannerDesign()) {
    _messageBox = OpenHudBox(BattleMessageBox, scene->Dialogs, "チュートリアル中のため撤退できません", {core::MakeButton("閉じる")});
    return;
  }
  _messageBox = OpenHudBox(BattleMessageBox, scene->Dialogs, "バトルから撤退しますか？",
                           {core::MakeButton("キャンセル"),
                            core::MakeButton("撤退する", engine::WhileAlive(this, &Dialogs::StartWithdraw),
                                             {.muteCloseSE = true})});
}

void Dialogs::StartWithdraw() {
  BattleScene* scene = GetBattleScene();
  if (!scene || !scene->BattleSystem) return;
  scene->PlayBattleSe("main_SE002", -1, 1, 0);
  // Set before anything else in the battle moves: CommandButtons::CanTapButton reads this flag and
  // refuses further command taps from here on.
  scene->BattleSystem->IsWithdraw = true;
  if (scene->MenuDialog) scene->MenuDialog->Close();
  scene->BattleSystem->PlayerNextTurn();
  scene->BattleSystem->EnemyNextTurn();
  // Sent after both sides' turns have advanced, so bound views read the final state.
  core::binding::DataBinding::Notify("BattleSystem");
  auto* director = scene->PlayableDirector();
  // The jump comes before Resume, so that the battle goes on from the failure label and not from
  // the point where it was waiting.
  programmable_timeline::core::extensions::PlayableDirectorExtensions::Jump(director, "BattleFailedLabel");
  scene->Resume();
}

void Dialogs::RegisterReflection() {
  namespace r = engine::reflect;
  // The registered name differs from the class name. This check and the registration below must
  // use the same string, or the guard no longer recognises the type.
  if (r::FindType("WithdrawDialogs")) return;
  r::Register<Dialogs>("WithdrawDialogs").Base<engine::Component>().Method("OpenWithdrawConfirm", &Dialogs::OpenWithdrawConfirm);
}

}  // namespace strategy::dialogs

}  // namespace kavro::scenes::battle::ui
