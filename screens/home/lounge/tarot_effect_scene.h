// The tarot card effect: the day's card is drawn while the screen loads; the effect's timeline
// then plays the spread, the pick, the reveal, the card's pages and its reward, and adds the card
// to the collection board. Opened to view only, it shows the board.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/action_gate.h"
#include "binding/image_binder.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/timeline/director.h"
#include "engine/ui/graphic.h"
#include "framework/scene_behaviour.h"
#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/types.msg.h"
#include "kavro/types/user.msg_fwd.h"

namespace kavro::scenes::home::admiral_lounge::tarot {

class TarotCard : public engine::CloneableComponent<TarotCard> {
 public:
  engine::Ref<engine::ui::SpriteRenderer> BackSpriteRenderer;
  engine::Ref<engine::ui::Image> TopFrontRewardImage;
  engine::Ref<engine::ui::Text> TopFrontRewardText;
  engine::Ref<engine::Node> TopFrontRewardCanvas;

  engine::media::Animator* Animator();
  engine::ui::SpriteRenderer* FrontSpriteRenderer();
  void Flip();
  // The completion card's reward: its icon and "name × count".
  void SetBonusItem(const engine::media::SpritePtr& bonusItem, const std::string& itemName, int32_t count);
  void OnDestroy() override;

 private:
  engine::Ref<engine::media::Animator> _animator;
  engine::Ref<engine::ui::SpriteRenderer> _frontSpriteRenderer;

 public:
  using RefFields = engine::RefFields<&TarotCard::BackSpriteRenderer, &TarotCard::TopFrontRewardImage,
                                      &TarotCard::TopFrontRewardText, &TarotCard::TopFrontRewardCanvas,
                                      &TarotCard::_animator, &TarotCard::_frontSpriteRenderer>;
};

class TarotEffectScene : public core::SceneBehaviour {
 public:
  using SpritePtr = engine::media::SpritePtr;
  static constexpr const char* kSceneName = "TarotEffect";

  engine::Ref<engine::timeline::Director> PlayableDirector;
  engine::Ref<engine::Node> CardListTransform;
  engine::Ref<engine::Node> Scene0Transform;
  engine::Ref<engine::Node> AllScreenTransform;
  engine::Ref<engine::ui::SpriteRenderer> TopFrontTarotCard;
  engine::Ref<engine::Node> TopFrontRewardCanvas;
  engine::Ref<engine::ui::Image> TopFrontRewardImage;
  engine::Ref<engine::ui::Text> TopFrontRewardText;
  engine::Ref<engine::ui::Text> Description;
  engine::Ref<engine::ui::Text> TapToOpenCardText;
  std::vector<SpritePtr> TarotCardSprites;
  SpritePtr PulledTarotCardSprite;
  SpritePtr BonusItemSprite;
  SpritePtr BonusItemCardBGSprite;
  SpritePtr BonusItemCardSprite;
  std::string BonusItemCardName;
  engine::Ref<TarotCard> CompleteBonusCard;
  int32_t PulledTarotCardIndex = 0;
  api::types::user::TarotPosition PulledTarotCardPosition = api::types::user::TarotPosition::UpRight;
  std::vector<std::shared_ptr<api::types::master::MajorArcanaVoice>> PulledArcanaVoice;
  std::vector<int32_t> AlreadyPulledTarot;
  bool IsGetNewCard = false;
  std::string JumpLabelName;
  bool IsDrawTarotToday = false;
  engine::Ref<core::binder::RawImageBinder> AdmiralImage;

  // The cards of the board's active children, in order: entry i is card number i.
  std::vector<TarotCard*> TarotCardItems() const;

  engine::Task<void> InitializeAsync() override;
  engine::Task<void> LoadAsync(core::SceneState& state) override;
  engine::Task<void> ReleaseAsync() override;

  // --- called by the timeline
  void SelectCardStart();
  void ClickWait();
  void ClickWaitForNextDescription();
  void ClearJumpLabel();
  engine::Task<void> SetTarotCardSprites();
  // The timeline's form: holds the director until the board is filled.
  void SetTarotCardSpritesHeld();
  void FlipPulledTarotCard();
  void SetPulledTarotCardToFrontSprite();
  void SetTarotCardSprite();
  void SetBonusItemCardSprite();
  void ShowCompleteBonusCard();
  void ShowArcanaDescription();
  void PlayArcanaVoice();
  void ShowItemDescription();
  void ShowTarotCompleteText();
  void PlaySe(std::string seType);
  void StopSe();
  void ChangeAdmiralFace(std::string assetName);
  void ChangeScene();

  // --- bound to the layout
  void SelectCardEnd(int32_t selectedNo);
  void OnAllScreenTap();

  engine::Task<void> DecidePulledTarotCard();
  void PlayChooseACardVoice();
  void PlayBonusItemVoice(int index);
  void PlayTarotCompleteVoice();

  static void RegisterReflection();

 private:
  engine::Task<void> OnAllScreenTapAsync();
  engine::Task<void> ChangeSceneAsync();
  engine::Task<void> HoldWhileBoardFills();
  // The numbers the board shows itself: the collected ones, less a new card left to the flip.
  std::vector<int32_t> BoardNumbers() const;
  TarotCard* BoardCard(int32_t number) const;
  static engine::Task<SpritePtr> LoadSprite(std::string address);
  static void Release(SpritePtr& sprite);

  core::ActionGate _gate;

 public:
  using RefFields = engine::RefFields<
      &TarotEffectScene::PlayableDirector, &TarotEffectScene::CardListTransform, &TarotEffectScene::Scene0Transform,
      &TarotEffectScene::AllScreenTransform, &TarotEffectScene::TopFrontTarotCard,
      &TarotEffectScene::TopFrontRewardCanvas, &TarotEffectScene::TopFrontRewardImage,
      &TarotEffectScene::TopFrontRewardText, &TarotEffectScene::Description, &TarotEffectScene::TapToOpenCardText,
      &TarotEffectScene::CompleteBonusCard, &TarotEffectScene::AdmiralImage>;
};

// The addresses of the effect's pictures and voices.
std::string ArcanaAddress(int32_t number);
std::string RewardCardAddress(int32_t number);
std::string ArcanaVoiceAddress(int32_t number, api::types::user::TarotPosition position, const std::string& name);


}  // namespace kavro::scenes::home::admiral_lounge::tarot
