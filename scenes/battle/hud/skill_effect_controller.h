// The skill effect sequencer: records the skills used in one step of a battle, then plays one
// cut-in per skill on its own timeline behind a black film, the effect animations of the
// targeted unit views by rank type (shown side first, then the other side), and refreshes the
// condition rows.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/task/task.h"
#include "engine/timeline/timeline_asset.h"
#include "kavro/types/master.msg_fwd.h"

namespace engine::media {
class Animator;
}
namespace engine::timeline {
class Director;
}
namespace engine::ui {
class Camera;
}
namespace kavro::battle_system {
class BattleSkillInfo;
}
namespace kavro::controls::battleui {
class Strategy;
}
namespace kavro::scenes::battle::unit {
class UnitController;
}

namespace kavro::scenes::battle::ui::skilleffect {

class SkillEffectController : public engine::CloneableComponent<SkillEffectController> {
 public:
  using SkillRankType = api::types::master::SkillRankType;
  using UnitController = unit::UnitController;

  // One recorded skill, published as "CurrentSkillEffect" while its cut-in shows.
  struct SkillEffect {
    std::string AdmiralSpritePath;
    std::string SkillName;
    int32_t SkillIndex = 0;
    engine::Color AdmiralColor;
    ::kavro::api::types::master::SkillRankType SkillRankType{};
    std::string AdmiralVoiceAddress;
    std::optional<std::map<std::string, std::vector<std::string>>> AdmiralBattleVoices;
  };
  using SkillEffectPtr = std::shared_ptr<SkillEffect>;

  // The rank types animated, in this order.
  static constexpr SkillRankType kEffectRankOrder[] = {SkillRankType::Heal, SkillRankType::Buff, SkillRankType::Debuff,
                                                       SkillRankType::Abnormal};

  engine::ui::Camera* SkillEffectCamera = nullptr;
  engine::media::Animator* BlackFilm = nullptr;
  bool Effecting = false;
  engine::Node* BlackOutCanvas = nullptr;
  controls::battleui::Strategy* Strategy = nullptr;
  engine::Node* SkillName = nullptr;
  int32_t AdmiralId = 0;
  std::map<SkillRankType, std::vector<UnitController*>> effectTargetPlayer;
  std::map<SkillRankType, std::vector<UnitController*>> effectTargetEnemy;
  std::vector<SkillEffectPtr> SkillEffectList;
  std::vector<SkillEffectPtr> AttackSkillEffectList;

  engine::Task<void> CreateSkillEffect(std::shared_ptr<battle_system::BattleSkillInfo> battleSkill,
                                       bool momentarilyStart);
  engine::Task<void> StartSkillEffect();
  engine::Task<void> StartAttackSkillEffect();
  engine::Task<void> StartCutIn();
  // True when a selection of the cut-in option has a first id other than 1.
  bool IsSkipSkillCutInEffect() const;
  // The entry at the timeline's "i", clamped to the list; null when it is empty.
  SkillEffectPtr CurrentSkillEffect();

  // Called by the sequencer's timeline and the cut-in view's tap control.
  void EffectOpenBlackFilm();
  void PlayUnitVoice();
  void PauseWhenLastSkill();
  void Skip();
  void EffectCloseBlackFilm();
  void EndSkillEffect() {}

  bool CanSkipEffect() const { return canSkipEffect; }
  bool IsCutinPlaying() const { return isCutinPlaying; }
  engine::timeline::Director* Director();

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // The cut-in program: "EffectOpenBlackFilm" while "i" is -1, then a section per cut-in from
  // "FirstLabel" (even) or "SecondLabel" (odd) that raises "i", plays the voice and ends with
  // EffectCloseBlackFilm (which closes after the last); "End" is where the program stops.
  static engine::timeline::TimelineAssetPtr CreateTimeline();
  static void RegisterReflection();

 private:
  int32_t Index();
  int32_t Count() const { return static_cast<int32_t>(SkillEffectList.size()); }
  engine::Task<void> PlayEffects(std::map<SkillRankType, std::vector<UnitController*>>& targets);
  engine::Task<void> SceneCloseBlackFilm();
  engine::Task<void> CloseFilm();
  engine::Task<void> SceneOpenBlackFilm();
  void SetBattleView(bool shown);

  engine::timeline::Director* _director = nullptr;
  bool canSkipEffect = false;
  bool isCutinPlaying = false;

 public:
  using RefFields = engine::RefFields<&SkillEffectController::SkillEffectCamera, &SkillEffectController::BlackFilm,
                                      &SkillEffectController::BlackOutCanvas, &SkillEffectController::Strategy,
                                      &SkillEffectController::SkillName, &SkillEffectController::_director>;
};

}  // namespace kavro::scenes::battle::ui::skilleffect
