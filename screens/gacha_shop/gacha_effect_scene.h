// The draw effect screen: sends the draw it was handed, sets the compasses up for the results
// and plays the presentation (compasses, then a detail page per result); the skip moves to the
// detail pages and past results already owned. At the end it replaces itself with the
// self-introductions of new admirals or with the result list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/media/sprite.h"
#include "engine/timeline/director.h"
#include "engine/ui/graphic.h"
#include "kavro/types/user.msg_fwd.h"
#include "screens/gacha_shop/compass_item.h"
#include "shell/screen_skeleton.h"

namespace kavro::scenes::gacha::gachaeffect {

class GachaEffectScene : public ScreenSkeleton {
 public:
  using Item = std::shared_ptr<api::types::user::GachaItem>;

  static constexpr const char* kSceneName = "GachaEffect";
  static constexpr const char* kTypeName = "Kavro.Scenes.Gacha.GachaEffect.GachaEffectScene";
  static constexpr int kPlaces = 10;

  GachaEffectScene();

  std::vector<Item> GachaItems;
  engine::Ref<engine::Node> CompassItems;
  engine::Ref<engine::Node> Cards;
  engine::Ref<engine::Node> ItemDetail;
  int32_t GachaId = 0;
  int32_t GachaDetailId = 0;
  std::shared_ptr<api::types::user::Inventory> CostItem;
  bool Tutorial = false;
  std::vector<int32_t> UnlockAdmiralIdList;
  std::vector<int32_t> UnlockBattlearkIdList;
  std::vector<engine::Ref<engine::ui::Outline>> AdmiralNameOutlines;

  // The result on the detail page: the one at "i", the last one past the end; null without any.
  Item CurrentGachaItem();
  int32_t GachaTimes() const { return _gachaTimes; }
  bool IsSpecialGacha() const { return _isSpecialGacha; }
  bool IsEndGacha() const { return _isEndGacha; }
  // Whether the draw came back (the presentation starts only then).
  bool Drawn() const { return _drawn; }

  // --- called by the timeline and the layout
  void OnTapSkipButton();
  void EndGachaEffect();
  void LookAt(int32_t targetNum);
  void RarityChangeEffect(int32_t targetNum);
  void PlaySe(std::string seType);
  void PlaySe0(std::string seType);
  void OutlineActive();
  void OutlineInActive();
  void Notify();

  // The admirals met first in this draw: one result per admiral, experience-only ones out.
  std::vector<Item> UnknownAdmirals() const;
  // An admiral of rarity 3 or lower or any battleark that was collected before the draw.
  bool IsOwned(const Item& item) const;

  engine::timeline::Director* PlayableDirector();
  void Start() override;
  engine::Task<void> ReleaseAsync() override;

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  void StartGachaEffect();
  engine::Task<void> End();
  // After a draw that came back empty: the way back to where the draw was chosen.
  engine::Task<void> LeaveAfterFailedDraw();
  std::vector<CompassItem*> ActiveCompasses() const;
  int32_t Index();
  void LogDraw() const;
  engine::Task<void> PreloadStandImages();

  int32_t _gachaTimes = 0;
  bool _isSpecialGacha = false;
  bool _isEndGacha = false;
  bool _drawn = false;
  bool _drawSent = false;
  engine::Ref<engine::timeline::Director> _playableDirector;
  std::vector<engine::media::SpritePtr> _standImages;

 public:
  using RefFields = engine::RefFields<&GachaEffectScene::CompassItems, &GachaEffectScene::Cards,
                                      &GachaEffectScene::ItemDetail, &GachaEffectScene::AdmiralNameOutlines,
                                      &GachaEffectScene::_playableDirector>;
};

}  // namespace kavro::scenes::gacha::gachaeffect
