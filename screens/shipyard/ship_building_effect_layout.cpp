/*
 * Builds the node tree of the ship-building effect screen and the timeline that plays on it. The
 * timeline drives the scene component through clips that call its reflected methods by name, while
 * another clip shows the detail page and a label marks where a skip lands. The page's card both
 * displays the received item and serves as the compass's target.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/while_alive.h"
#include "engine/timeline/director.h"
#include "engine/timeline/timeline_asset.h"
#include "screens/gacha_shop/compass_item.h"
#include "screens/shipyard/ship_building_effect_scene.h"
#include "screens/shipyard/shipyard_layouts.h"
#include "screens/training/training_layout_nodes.h"
#include "shell/layout_displays.h"
#include "ui/timeline/operators.h"
#include "ui/timeline/programmable_track.h"

namespace kavro::scenes::shipyard {

namespace {

using shipbuildingeffect::ShipBuildingEffectScene;
using programmable_timeline::core::clip::LabelClip;
using programmable_timeline::core::program::ProgrammableTrack;
using programmable_timeline::operators::function::FunctionClip;

// Shows the detail page from its start on, the way the presentation reaches it.
class DetailPageClip : public programmable_timeline::core::clip::ProcessClip {
 public:
  explicit DetailPageClip(engine::Node* page) : _page(page) {}
  void Process(double t) override {
    // At t = 0 the page is still hidden and a later time shows it; a page that no longer exists is
    // skipped.
    if (engine::Node* page = _page.Get()) page->SetActive(t > 0);
  }

 private:
  engine::Ref<engine::Node> _page;
};

// Adds a 0.05 long clip that calls `method` on the scene. The target is written "type/method", so
// the name must match one given in RegisterReflection. Arguments are text: "1" reaches LookAt as
// the number 1.
void Signal(ProgrammableTrack& track, double at, const std::string& method, std::vector<std::string> arguments = {}) {
  auto clip = std::make_shared<FunctionClip>();
  clip->Function.Method = std::string(ShipBuildingEffectScene::kTypeName) + "/" + method;
  clip->Function.Arguments = std::move(arguments);
  track.AddClip(at, at + 0.05, clip);
}

}  // namespace

engine::Node* BuildShipBuildingEffect() {
  ShipBuildingEffectScene::RegisterReflection();
  engine::Node* root = training::ScreenRoot(ShipBuildingEffectScene::kSceneName);
  auto* screen = root->AddComponent<ShipBuildingEffectScene>();

  // The detail page, reached at the label "ItemDetail", and the compass aimed at its card.
  engine::Node* detail = training::Panel("ItemDetail", root, false);
  screen->ItemDetail = detail;
  engine::Node* card = layout::Rect("Card", detail, {0, 100}, {300, 400});
  layout::BoundPicture("Picture", card, {0, 50}, {300, 300}, "{Scene.ResultItem.ResultItem.ImageId}", "UI/Standing");
  layout::BoundText("Name", card, {0, -170}, {400, 50}, "{Scene.ResultItem.ResultItem.Name}");
  engine::Node* compasses = layout::Rect("CompassItems", root, {0, 0}, {800, 800});
  screen->CompassItems = compasses;
  // The only compass built here, so number 1 in the signals below means this one.
  auto* compass = layout::Rect("Compass", compasses, {0, -300}, {200, 200})->AddComponent<gacha::gachaeffect::CompassItem>();
  compass->TargetCard = card;
  engine::Node* line = layout::Rect("Line", compass->GetNode(), {0, 0}, {10, 10});
  layout::Rect("Graphic", line, {0, 0}, {8, 10});
  compass->CardConnectLine = line->GetRectTransform();

  auto* director = root->AddComponent<engine::timeline::Director>();
  auto asset = std::make_shared<engine::timeline::TimelineAsset>(root->Name());
  auto& program = asset->AddTrack<ProgrammableTrack>("Program");
  Signal(program, 0.1, "PlaySe", {"main_SE024"});
  Signal(program, 0.4, "LookAt", {"1"});
  Signal(program, 0.6, "RarityChangeEffect", {"1"});
  auto label = std::make_shared<LabelClip>();
  label->Label = "ItemDetail";
  program.AddClip(1.0, 1.05, label);
  // Starts 0.05 before the label, so a jump to 1.0 lands inside the clip with a time above zero
  // and the page shows. With both at 1.0 the landing frame would still hide it.
  program.AddClip(0.95, 2.4, std::make_shared<DetailPageClip>(detail));
  Signal(program, 1.1, "PlaySe", {"main_SE003"});
  Signal(program, 2.4, "EndShipBuildingEffect");
  director->SetAsset(asset);

  training::ButtonNode("SkipButton", root, {850, 450}, screen, &ShipBuildingEffectScene::OnTapSkipButton);
  screen->Dialogs = layout::Rect("Dialogs", root, {0, 0}, training::kScreen);
  // Activated once the director has its asset and the screen its nodes, so whatever runs on
  // activation finds them in place.
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shipyard
