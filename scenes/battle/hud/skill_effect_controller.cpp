/*
 * Plays a skill's presentation: first the cut-ins, then the effects on the units it touches.
 * CreateSkillEffect queues a cut-in entry and files the target views by side and rank;
 * StartSkillEffect consumes both. The cut-in part is a loop between this class and its timeline:
 * StartCutIn closes the black film and starts the director, whose clips call back into the methods
 * here by name. The timeline variable i is the shared position in SkillEffectList, and
 * isCutinPlaying holds StartCutIn until SceneOpenBlackFilm has restored the battle view.
 */
#include "scenes/battle/hud/skill_effect_controller.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "battle/battle_system.h"
#include "battle/battle_unit.h"
#include "battle/skill/battle_skill.h"
#include "battle/skill/battle_skill_info.h"
#include "binding/data_binding.h"
#include "data/battle_unit_status.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/timeline/director.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "framework/mono_behaviour_extensions.h"
#include "kavro/types/master.msg.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/condition_paths.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "scenes/battle/unit/unit_controller.h"
#include "ui/effects/sprite_effect.h"
#include "ui/timeline/director_extensions.h"
#include "ui/timeline/operators.h"
#include "ui/timeline/programmable_track.h"

namespace kavro::scenes::battle::ui::skilleffect {

using core::MonoBehaviourExtensions;
using programmable_timeline::core::extensions::PlayableDirectorExtensions;
using CameraPosition = BattleScene::CameraPosition;

namespace {

using Targets = std::map<SkillEffectController::SkillRankType, std::vector<unit::UnitController*>>;

// A rank whose list is empty does not count as a target, so the tables may hold keys without
// views.
bool HasEntries(const Targets& targets) {
  return std::any_of(targets.begin(), targets.end(), [](const auto& entry) { return !entry.second.empty(); });
}

// The names serve the trace only; a rank outside the four, such as DirectAttack, is reported as
// Other.
const char* RankName(SkillEffectController::SkillRankType rank) {
  using R = SkillEffectController::SkillRankType;
  switch (rank) {
    case R::Heal: return "Heal";
    case R::Buff: return "Buff";
    case R::Debuff: return "Debuff";
    case R::Abnormal: return "Abnormal";
    default: return "Other";
  }
}

CameraPosition OtherSide(CameraPosition side) {
  return side == CameraPosition::Player ? CameraPosition::Enemy : CameraPosition::Player;
}

}  // namespace

engine::timeline::Director* SkillEffectController::Director() {
  if (!_director) _director = GetNode()->GetComponent<engine::timeline::Director>();
  return _director;
}

// Gives -1 when the variable does not hold an integer, the same value it has before the first
// cut-in section has raised it.
int32_t SkillEffectController::Index() {
  auto value = PlayableDirectorExtensions::Get(Director(), "i");
  if (const auto* i = std::get_if<int32_t>(&value)) return *i;
  return -1;
}

// The selector's first option means that cut-ins are played, hence the negation.
bool SkillEffectController::IsSkipSkillCutInEffect() const {
  return !controls::battleui::FirstSelectedIsOn(Strategy ? Strategy->SkillCutInSelector : nullptr, true);
}

SkillEffectController::SkillEffectPtr SkillEffectController::CurrentSkillEffect() {
  if (SkillEffectList.empty()) return nullptr;
  // The index runs from -1 before the first section to Count() after the close, so with two
  // entries -1 shows entry 0 and 2 shows entry 1. The empty list has to be handled first, since
  // clamp needs a low bound no greater than the high one.
  const int32_t i = std::clamp(Index(), 0, Count() - 1);
  return SkillEffectList[static_cast<size_t>(i)];
}

engine::Task<void> SkillEffectController::CreateSkillEffect(std::shared_ptr<battle_system::BattleSkillInfo> battleSkill,
                                                            bool) {
  if (!battleSkill || !battleSkill->Skill) co_return;
  battle_system::BattleSkill& skill = *battleSkill->Skill;
  battle_system::BattleUnit* trigger = skill.TriggerUnit();
  BattleScene* scene = BattleScene::Instance;
  int parts = 0;
  bool directAttack = false;
  for (const auto& row : skill.Rows()) {
    if (!row) continue;
    // The row counts, and a direct attack is noted, before the battle system is consulted, so the
    // cut-in does not depend on finding targets.
    ++parts;
    const auto rank = static_cast<SkillRankType>(row->Rank());
    if (rank == SkillRankType::DirectAttack) directAttack = true;
    if (!trigger || !trigger->GetBattleSystem()) continue;
    const auto targets =
        trigger->GetBattleSystem()->GetTargets(trigger, row->Targets1(), row->ConditionType(), row->ConditionValue());
    for (battle_system::BattleUnit* target : targets) {
      // The target's side is not asked for; both fleets are searched for the view bound to this
      // unit, and it is filed in the table of the fleet where it is found. A unit reached by two
      // rows of the same rank is listed twice.
      for (auto [fleet, table] : {std::pair{scene ? scene->PlayerFleetController : nullptr, &effectTargetPlayer},
                                  std::pair{scene ? scene->EnemyFleetController : nullptr, &effectTargetEnemy}}) {
        if (!fleet) continue;
        auto found = std::find_if(fleet->UnitControllers.begin(), fleet->UnitControllers.end(),
                                  [target](const unit::UnitController* view) { return view && view->BattleUnit == target; });
        if (found != fleet->UnitControllers.end()) (*table)[rank].push_back(*found);
      }
    }
  }
  // A skill without any row, or whose trigger has no status, gets no cut-in; its targets may still
  // have been filed above.
  if (parts > 0 && trigger && trigger->Status) {
    auto entry = std::make_shared<SkillEffect>();
    const auto& status = *trigger->Status;
    entry->AdmiralSpritePath = status.AdmiralImageId;
    entry->SkillName = skill.Name;
    entry->SkillIndex = skill.Index;
    const auto& color = status.AdmiralColorValue();
    entry->AdmiralColor = engine::Color{color.r, color.g, color.b, color.a};
    if (const auto& relation = skill.Skill()) entry->SkillRankType = relation->Rank();
    entry->AdmiralVoiceAddress = status.AdmiralVoiceAddress;
    if (!status.BattleVoicePaths.empty()) entry->AdmiralBattleVoices = status.BattleVoicePaths;
    SkillEffectList.push_back(std::move(entry));
  }
  if (directAttack && trigger && scene && scene->SpriteEffect) {
    engine::Ref<controls::spriteeffect::SpriteEffect> effects(scene->SpriteEffect);
    // The hit name is read before the first wait, so the trigger unit is not touched again once
    // the coroutine has been suspended.
    const std::string hit = trigger->GetSkillHitName();
    co_await effects->Prepare(trigger->GetSkillFireName());
    if (effects) co_await effects->Prepare(hit);
  }
}

// Ranks play one after another in the order of kEffectRankOrder; a rank missing from that list is
// not played. Within a rank the animations are started together and then awaited, so the rank
// lasts as long as its longest one. The table is held by reference and must outlive the coroutine.
engine::Task<void> SkillEffectController::PlayEffects(Targets& targets) {
  for (SkillRankType rank : kEffectRankOrder) {
    auto found = targets.find(rank);
    if (found == targets.end()) continue;
    std::vector<engine::Task<void>> running;
    for (unit::UnitController* view : found->second) {
      if (!view) continue;
      if (auto& trace = BattleScene::Trace()) trace(std::string("effect:") + RankName(rank) + "/" + view->GetNode()->Name());
      running.push_back(view->StartEffectAnimation(rank));
    }
    // The animations started before this rank have all been awaited already.
    for (auto& task : running) co_await task;
  }
}

engine::Task<void> SkillEffectController::StartSkillEffect() {
  BattleScene* scene = BattleScene::Instance;
  // The side is noted before the cut-in because EffectOpenBlackFilm may turn the camera meanwhile.
  // This value decides which table plays first and where the camera returns at the end.
  const CameraPosition shownSide = scene ? scene->CurrentCameraPosition : CameraPosition::Player;
  const bool playerShown = shownSide == CameraPosition::Player;
  co_await StartCutIn();
  Targets& shown = playerShown ? effectTargetPlayer : effectTargetEnemy;
  Targets& other = playerShown ? effectTargetEnemy : effectTargetPlayer;
  co_await PlayEffects(shown);
  // The instance is compared again because the scene may have been replaced during the waits.
  if (HasEntries(other) && scene && BattleScene::Instance == scene) {
    // There are three ways to reach the other side. If the shown side had effects, the camera
    // turns now. If it had none and cut-ins are skipped, it turns with a transition. If it had
    // none and a cut-in ran, EffectOpenBlackFilm has already turned it behind the film.
    if (HasEntries(shown)) {
      scene->SetFieldCamera(OtherSide(shownSide));
    } else if (IsSkipSkillCutInEffect()) {
      co_await scene->ChangeFieldCamera(OtherSide(shownSide), false, BattleScene::TransitionType::Default);
    }
    co_await PlayEffects(other);
    co_await scene->ChangeFieldCamera(shownSide, false, BattleScene::TransitionType::Default);
  }
  // The tables gather targets across CreateSkillEffect calls, so they are emptied here or the next
  // skill would replay these units.
  effectTargetPlayer.clear();
  effectTargetEnemy.clear();
  controls::battleui::NotifyConditionPaths();
}

engine::Task<void> SkillEffectController::StartAttackSkillEffect() {
  // The held attack entries go behind those already queued. Moving leaves null pointers in the
  // source list, which is why it is cleared afterwards.
  for (auto& entry : AttackSkillEffectList) SkillEffectList.push_back(std::move(entry));
  AttackSkillEffectList.clear();
  co_await StartSkillEffect();
}

engine::Task<void> SkillEffectController::StartCutIn() {
  if (SkillEffectList.empty() || IsSkipSkillCutInEffect()) {
    // Skipped cut-ins are dropped as well, otherwise they would appear with the next skill that
    // does play.
    SkillEffectList.clear();
    co_return;
  }
  GetNode()->SetActive(true);
  if (SkillName) SkillName->SetActive(false);
  // The first section adds 1 before it uses the index, so -1 leads to entry 0.
  PlayableDirectorExtensions::Set(Director(), "i", int32_t{-1});
  PlayableDirectorExtensions::Set(Director(), "CutInCount", Count());
  canSkipEffect = true;
  // The flag must be up before the wait below looks at it; SceneOpenBlackFilm takes it down.
  isCutinPlaying = true;
  engine::Forget(SceneCloseBlackFilm());
  BattleScene* scene = BattleScene::Instance;
  if (!scene) co_return;
  std::function<bool()> playing = [this] { return isCutinPlaying; };
  // The wait is tied to the scene and not to this component, whose node is deactivated in the same
  // step that ends the cut-in.
  co_await MonoBehaviourExtensions::WaitWhile(scene, playing);
}

void SkillEffectController::SetBattleView(bool shown) {
  BattleScene* scene = BattleScene::Instance;
  if (!scene) return;
  for (engine::ui::CanvasGroup* group : {scene->Game, scene->Ui}) {
    if (!group) continue;
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
  }
}

engine::Task<void> SkillEffectController::SceneCloseBlackFilm() {
  // The program is held while the film closes; otherwise its first clips could run in view of the
  // battle.
  if (auto* director = Director()) director->Pause();
  if (BlackOutCanvas) BlackOutCanvas->SetActive(true);
  if (!BlackFilm) co_return;
  engine::Ref<engine::media::Animator> film(BlackFilm);
  film->GetNode()->SetActive(true);
  co_await MonoBehaviourExtensions::WaitAnimator(this, film.Get(), "Idle", 0);
  if (!film) co_return;
  film->SetTrigger("Close");
  if (BattleScene* scene = BattleScene::Instance) scene->PlayBattleSe("BSE06_012", -1, 1, 0);
  co_await MonoBehaviourExtensions::WaitAnimator(this, film.Get(), "Close", 0);
  if (auto* director = Director()) {
    // Each run plays its program from the start.
    director->SetTime(0);
    director->Play();
  }
}

// Called by the clip at time 0, with the film closed. Turning the camera here hides the move. A
// repeated call does not turn it back: after the turn, the side with targets is the shown one and
// the condition fails.
void SkillEffectController::EffectOpenBlackFilm() {
  if (SkillName) SkillName->SetActive(true);
  if (BattleScene* scene = BattleScene::Instance) {
    const CameraPosition side = scene->CurrentCameraPosition;
    const bool playerShown = side == CameraPosition::Player;
    const Targets& shown = playerShown ? effectTargetPlayer : effectTargetEnemy;
    const Targets& other = playerShown ? effectTargetEnemy : effectTargetPlayer;
    if (HasEntries(other) && !HasEntries(shown)) scene->SetFieldCamera(OtherSide(side));
  }
  // The swap from battle view to cut-in view belongs to the start of a run only, before any
  // section has raised the index.
  if (Index() != -1) return;
  if (SkillEffectCamera) SkillEffectCamera->SetEnabled(true);
  SetBattleView(false);
  if (BlackFilm) BlackFilm->SetTrigger("Open");
}

// The timeline calls this 0.05 after raising i, so the entry read here is already that of the new
// cut-in. An entry without voices or without this key stays silent.
void SkillEffectController::PlayUnitVoice() {
  SkillEffectPtr entry = CurrentSkillEffect();
  if (!entry || !entry->AdmiralBattleVoices) return;
  auto found = entry->AdmiralBattleVoices->find("SkillExclusive");
  if (found == entry->AdmiralBattleVoices->end()) return;
  if (BattleScene* scene = BattleScene::Instance) scene->PlayUnitVoice(AdmiralId, found->second, 0, entry->SkillIndex);
}

void SkillEffectController::PauseWhenLastSkill() {
  // With two entries this pauses at index 1. The clip lies just before the section's jump, so the
  // last cut-in does not loop; SceneOpenBlackFilm resumes the director.
  if (Index() >= Count() - 1) {
    if (auto* director = Director()) director->Pause();
  }
}

void SkillEffectController::Skip() {
  if (!canSkipEffect) return;
  const int32_t i = Index();
  if (i >= Count() - 1) {
    EffectCloseBlackFilm();
    return;
  }
  // The sections alternate, so index 0 is in FirstLabel and goes to SecondLabel, and index 1 goes
  // back. Before the first section, -1 % 2 is -1 in C++, which rightly selects FirstLabel.
  PlayableDirectorExtensions::Jump(Director(), i % 2 == 0 ? "SecondLabel" : "FirstLabel");
}

void SkillEffectController::EffectCloseBlackFilm() {
  canSkipEffect = false;
  // With three entries the closes at index 0 and 1 end here, and the one at index 2 goes on to
  // close the film.
  if (Index() < Count() - 1) return;
  engine::Forget(CloseFilm());
}

engine::Task<void> SkillEffectController::CloseFilm() {
  if (BlackOutCanvas) BlackOutCanvas->SetActive(true);
  // Count() marks the run as past its last entry; CurrentSkillEffect clamps it, so the bindings
  // keep the last cut-in until the list is cleared.
  PlayableDirectorExtensions::Set(Director(), "i", Count());
  if (BlackFilm) {
    engine::Ref<engine::media::Animator> film(BlackFilm);
    film->SetTrigger("Close");
    co_await MonoBehaviourExtensions::WaitAnimator(this, film.Get(), "Close", 0);
  }
  engine::Forget(SceneOpenBlackFilm());
}

engine::Task<void> SkillEffectController::SceneOpenBlackFilm() {
  // The cameras and the battle view are switched back while the film is still closed; only then
  // does it open.
  if (SkillEffectCamera) SkillEffectCamera->SetEnabled(false);
  SetBattleView(true);
  // The jump is made ahead of Resume, so the timeline goes on at End and not at the jump into
  // another section.
  PlayableDirectorExtensions::Jump(Director(), "End");
  if (BlackOutCanvas) BlackOutCanvas->SetActive(true);
  if (BlackFilm) {
    engine::Ref<engine::media::Animator> film(BlackFilm);
    film->SetTrigger("Open");
    co_await MonoBehaviourExtensions::WaitAnimator(this, film.Get(), "Open", 0);
  }
  if (auto* director = Director()) director->Resume();
  SkillEffectList.clear();
  // Lowering the flag lets StartCutIn return and the unit effects begin, so the list is cleared
  // before it.
  isCutinPlaying = false;
  GetNode()->SetActive(false);
}

void SkillEffectController::OnEnable() {
  if (SkillName) SkillName->SetActive(false);
}

void SkillEffectController::Update() {
  // The entry is published anew at every update because it changes with the timeline variable,
  // which does not report its changes here. An empty list publishes null.
  core::binding::DataBinding::Set("CurrentSkillEffect", CurrentSkillEffect());
  core::binding::DataBinding::Notify("CurrentSkillEffect.AdmiralColor");
}

void SkillEffectController::OnDestroy() { _director = nullptr; }

// Builds the cut-in program: an opening call, two sections of 1.5 that jump to each other, and an
// end part. FirstLabel lies at 0.1, SecondLabel at 1.6 and End at 3.1. Three cut-ins therefore run
// first, second, first, with i at 0, 1 and 2, and the director pauses in the last.
engine::timeline::TimelineAssetPtr SkillEffectController::CreateTimeline() {
  using programmable_timeline::core::clip::LabelClip;
  using programmable_timeline::core::program::ProgrammableTrack;
  using programmable_timeline::core::program::VariableDeclaration;
  using programmable_timeline::core::program::VariableType;
  using programmable_timeline::operators::control::JumpClip;
  using programmable_timeline::operators::function::FunctionClip;
  using programmable_timeline::operators::process::CalcClip;
  constexpr double kClip = 0.05;
  auto asset = std::make_shared<engine::timeline::TimelineAsset>("SkillEffect");
  auto& track = asset->AddTrack<ProgrammableTrack>("SkillEffect");
  track.LocalVariables = std::make_shared<std::vector<VariableDeclaration>>();
  track.LocalVariables->push_back({VariableType::Int, "i", "-1", {}});
  track.LocalVariables->push_back({VariableType::Int, "CutInCount", "0", {}});
  auto call = [&track](double at, const char* method) {
    auto clip = std::make_shared<FunctionClip>();
    // The method is found by its registered name, so a renamed method must change here and in
    // RegisterReflection alike.
    clip->Function.Method = std::string("SkillEffectController/") + method;
    track.AddClip(at, at + kClip, clip);
  };
  auto label = [&track](double at, const char* name) {
    auto clip = std::make_shared<LabelClip>();
    clip->Label = name;
    track.AddClip(at, at + kClip, clip);
  };
  auto jump = [&track](double at, const char* to) {
    auto clip = std::make_shared<JumpClip>();
    clip->JumpTo = to;
    track.AddClip(at, at + kClip, clip);
  };
  call(0.0, "EffectOpenBlackFilm");
  double at = 0.1;
  for (auto [own, next] : {std::pair{"FirstLabel", "SecondLabel"}, std::pair{"SecondLabel", "FirstLabel"}}) {
    label(at, own);
    auto raise = std::make_shared<CalcClip>();
    raise->Dst = "i";
    raise->Op = CalcClip::OperatorType::Add;
    raise->Src = "1";
    // The index is raised after the label and before the voice, so entering a section by a jump
    // also moves on to the next entry.
    track.AddClip(at + 0.05, at + 0.05 + kClip, raise);
    call(at + 0.1, "PlayUnitVoice");
    call(at + 1.3, "EndSkillEffect");
    // Each section ends by closing; only the last cut-in's close opens the battle view again,
    // and the timeline holds until it has.
    call(at + 1.35, "EffectCloseBlackFilm");
    call(at + 1.38, "PauseWhenLastSkill");
    jump(at + 1.4, next);
    at += 1.5;
  }
  // The second section jumps back at 3.0, so playback gets here only through the jump in
  // SceneOpenBlackFilm.
  label(at, "End");
  call(at + 0.1, "EndSkillEffect");
  return asset;
}

void SkillEffectController::RegisterReflection() {
  namespace r = engine::reflect;
  // One test covers both types, since they are registered together. The fields of SkillEffect
  // serve the CurrentSkillEffect binding, and the methods include the five that the timeline
  // calls.
  if (r::FindType("SkillEffectController")) return;
  r::Register<SkillEffect>("SkillEffect")
      .Field("AdmiralSpritePath", &SkillEffect::AdmiralSpritePath)
      .Field("SkillName", &SkillEffect::SkillName)
      .Field("SkillIndex", &SkillEffect::SkillIndex)
      .Field("AdmiralColor", &SkillEffect::AdmiralColor)
      .Field("AdmiralVoiceAddress", &SkillEffect::AdmiralVoiceAddress);
  r::Register<SkillEffectController>("SkillEffectController")
      .Base<engine::Component>()
      .Field("Effecting", &SkillEffectController::Effecting)
      .Field("AdmiralId", &SkillEffectController::AdmiralId)
      .Method("EffectOpenBlackFilm", &SkillEffectController::EffectOpenBlackFilm)
      .Method("PlayUnitVoice", &SkillEffectController::PlayUnitVoice)
      .Method("PauseWhenLastSkill", &SkillEffectController::PauseWhenLastSkill)
      .Method("Skip", &SkillEffectController::Skip)
      .Method("EffectCloseBlackFilm", &SkillEffectController::EffectCloseBlackFilm)
      .Method("EndSkillEffect", &SkillEffectController::EndSkillEffect);
}

}  // namespace kavro::scenes::battle::ui::skilleffect
