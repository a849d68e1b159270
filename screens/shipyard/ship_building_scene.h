// The ship building screen: an endless carousel of the public recipes (or, in blueprint mode,
// one more page on which a blueprint is chosen), the held counts against the centred page's
// costs, the refusals, and the start of a build in the dock of its kind.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/selector.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/ui/controls.h"
#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/user.msg_fwd.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/dialog_box.h"
#include "ui/widgets/infinite_scroll.h"

namespace kavro::scenes::shipyard::shipbuilding {

class ShipBuildingScene;
using Screen = ShipBuildingScene;

// The design page: its parts, its blueprint choice and the fades of its groups.
class BuildDesign : public engine::CloneableComponent<BuildDesign> {
 public:
  engine::Ref<Screen> ShipBuildingScene;
  engine::Ref<engine::media::Animator> DesignAnimator;
  engine::Ref<engine::Node> Contents, Selected, SelectButton, ChangeButton;
  engine::Ref<engine::ui::CanvasGroup> CanvasGroupContents, CanvasGroupSelected, CanvasGroupButtons;
  engine::Ref<core::selector::Selector> Selector;

  void Initialize();
  // The blueprint of the first selected id becomes the screen's choice.
  void SelectDisplay();

  using RefFields = engine::RefFields<&BuildDesign::ShipBuildingScene, &BuildDesign::DesignAnimator,
                                      &BuildDesign::Contents, &BuildDesign::Selected, &BuildDesign::SelectButton,
                                      &BuildDesign::ChangeButton, &BuildDesign::CanvasGroupContents,
                                      &BuildDesign::CanvasGroupSelected, &BuildDesign::CanvasGroupButtons,
                                      &BuildDesign::Selector>;
};

// A button of the design page that confirms the choice.
class DesignSelect : public engine::CloneableComponent<DesignSelect> {
 public:
  void SelectDisplay();

 private:
  engine::Ref<BuildDesign> _design;

 public:
  using RefFields = engine::RefFields<&DesignSelect::_design>;
};

// One page of the carousel: a recipe's thumbnail and title, or the design page.
class CurveItems : public engine::CloneableComponent<CurveItems>, public controls::infinitescroll::IInfiniteScrollItem {
 public:
  engine::Ref<Screen> ShipBuildingScene;
  engine::Ref<engine::ui::Image> Thumbnail, ThumbnailText;
  engine::Ref<BuildDesign> Design;
  int32_t No = 0;
  int32_t Index = 0;

  void UpdateItem(int32_t count) override;

  using RefFields = engine::RefFields<&CurveItems::ShipBuildingScene, &CurveItems::Thumbnail,
                                      &CurveItems::ThumbnailText, &CurveItems::Design>;
};

// A special material of the build dialog: "1" for item 76, "2" for item 75.
class MaterialSelectItem : public engine::CloneableComponent<MaterialSelectItem, core::selector::SelectItem> {
 public:
  void Start() override;
  void OnPointerClick() override;

 private:
  engine::Ref<Screen> _scene;

 public:
  using RefFields = engine::RefFields<&MaterialSelectItem::_scene>;
};

class ShipBuildingScene : public ScreenSkeleton {
 public:
  using Recipe = std::shared_ptr<api::types::master::Shipbuilding>;
  using DialogBox = controls::dialogbox::DialogBox;

  static constexpr const char* kSceneName = "ShipBuilding";

  // The held counts as shown: red below the cost, else plain.
  struct HasItemCount {
    std::string MaterialA, MaterialB, MaterialC, MaterialD, SpMaterialRare, SpMaterialSpRare, Adp, Akp, FriendPoint;
  };
  // The centred page's costs by item id and its special-material costs.
  struct CostCount {
    const ShipBuildingScene* scene = nullptr;
    int32_t operator[](int32_t itemId) const;
    int32_t SpMaterialRarityCost() const;
    int32_t SpMaterialSpRarityCost() const;
  };

  ShipBuildingScene();

  engine::Ref<BuildDesign> Design;
  engine::Ref<DialogBox> SimpleDialog, BuildDialog, TutorialDialog;
  engine::Ref<core::selector::Selector> TicketSelector;
  bool IsBuildStart = false;
  engine::Ref<controls::infinitescroll::InfiniteScrollRect> InfiniteScrollRect;
  std::vector<Recipe> Shipbuilding;
  engine::Ref<controls::infinitescroll::InfiniteScroll> InfiniteScroll;
  engine::Ref<engine::media::Animator> Buttons;
  engine::Ref<engine::ui::Button> BuildStartButton, ShipBuildingDetail;
  std::shared_ptr<api::types::master::Blueprint> SelectBlueprint;
  bool IsShowDesignBuilding = false;
  std::vector<engine::media::SpritePtr> Thumbnails, ThumbnailTexts;
  HasItemCount HasItemsCount;

  // --- the carousel
  // The recipe index of page i, -1 for the design page or without recipes.
  int32_t GetIndex(int32_t i) const;
  int32_t Pages() const;
  int32_t SelectType() const;
  int32_t Left() const;
  int32_t Right() const;
  bool ShowShipBuildingDetail() const;
  Recipe SelectedShipbuilding() const;
  CostCount ItemCostCount() const { return CostCount{this}; }
  bool HasPickupBattleark() const;

  // --- the layout's handlers
  void DialogOpen();
  // However the question is closed, the tutorial's own dialog comes next.
  engine::Task<void> TutorialDialogAfter(core::ShellDialogPtr asked);
  void DisableBuildingStart();
  engine::Task<void> Build();
  void BuildDialogClose();
  engine::Task<void> NextProgressScene();
  engine::Task<void> ChangeScene(std::string address);
  void OnMoveAnimationStart();
  void OnMoveAnimationEnd();
  void SelectMaterial(MaterialSelectItem& item);

  engine::Task<void> BuildStart(int32_t tableId, int32_t shipNo,
                                api::types::user::ShipbuildingRequestType shipbuildingRequestType);
  engine::Task<void> DesignBuildStart();
  bool CheckBuildStart() const;
  bool IsExistProgress() const;
  bool CheckCostExist() const;
  void DataBindingNotify();

  // The sprite of a downloaded picture, pivot at its lower-left corner; null when the download
  // failed.
  static engine::Task<engine::media::SpritePtr> GetSprite(std::string uri);

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  int32_t TypeAt(int32_t index) const;
  void UpdateItemCounts();
  void AfterStart(int32_t shipNo);
  std::vector<CurveItems*> Items() const;

  bool _tutorial = false;

 public:
  using RefFields =
      engine::RefFields<&ShipBuildingScene::Design, &ShipBuildingScene::SimpleDialog, &ShipBuildingScene::BuildDialog,
                        &ShipBuildingScene::TutorialDialog, &ShipBuildingScene::TicketSelector,
                        &ShipBuildingScene::InfiniteScrollRect, &ShipBuildingScene::InfiniteScroll,
                        &ShipBuildingScene::Buttons, &ShipBuildingScene::BuildStartButton,
                        &ShipBuildingScene::ShipBuildingDetail>;
};

}  // namespace kavro::scenes::shipyard::shipbuilding
