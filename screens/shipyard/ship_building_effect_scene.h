// The ship-building effect screen: the presentation of a battleark just received from a dock
// (the compass part, then the battleark's detail page) with a skip, ending on the battleark's
// detail screen in its place, or back when the battleark is not held.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/timeline/director.h"
#include "kavro/types/user.msg_fwd.h"
#include "screens/gacha_shop/compass_item.h"
#include "shell/screen_skeleton.h"

namespace kavro::scenes::shipyard::shipbuildingeffect {

class ShipBuildingEffectScene : public ScreenSkeleton {
 public:
  static constexpr const char* kSceneName = "ShipBuildingEffect";
  static constexpr const char* kTypeName = "Kavro.Scenes.Shipyard.ShipBuildingEffect.ShipBuildingEffectScene";

  ShipBuildingEffectScene();

  // --- layout
  engine::Ref<engine::Node> CompassItems;
  engine::Ref<engine::Node> ItemDetail;

  // The received battleark: its master id and the id of the new user battleark.
  std::shared_ptr<api::types::user::GachaItem> ResultItem;

  // Plays the presentation from its start.
  void StartShipBuildingEffect();
  // --- called by the layout and the presentation
  void OnTapSkipButton();
  void EndShipBuildingEffect();
  void LookAt(int32_t targetNum);
  void RarityChangeEffect(int32_t targetNum);
  void PlaySe(std::string seType);

  engine::timeline::Director* PlayableDirector();
  void Start() override;
  void Update() override;
  engine::Task<void> ReleaseAsync() override;

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  // The active compasses below `CompassItems`, in hierarchy order.
  std::vector<gacha::gachaeffect::CompassItem*> ActiveCompasses() const;
  gacha::gachaeffect::CompassItem* Compass(int32_t targetNum) const;

  bool _ended = false;
  engine::Ref<engine::timeline::Director> _playableDirector;

 public:
  using RefFields = engine::RefFields<&ShipBuildingEffectScene::CompassItems, &ShipBuildingEffectScene::ItemDetail,
                                      &ShipBuildingEffectScene::_playableDirector>;
};

}  // namespace kavro::scenes::shipyard::shipbuildingeffect
