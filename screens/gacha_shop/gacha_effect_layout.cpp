/*
 * Builds the draw effect screen in code: a perspective camera, a ring of compasses with cards, a
 * detail page, a skip button and the timeline that plays them. The timeline calls scene methods by
 * name at fixed times and loops over the detail page with the variable "i". Texts, pictures and
 * colours are bound by template strings to the scene's data, so one detail page serves each result
 * in turn. BuildGachaEffect is the entry point, and the helpers before it make clips, placeholder
 * sprites and bound texts.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "binding/color_binders.h"
#include "binding/image_binder.h"
#include "binding/text_binders.h"
#include "engine/core/rect_transform.h"
#include "engine/core/while_alive.h"
#include "engine/timeline/director.h"
#include "engine/timeline/timeline_asset.h"
#include "engine/media/texture.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "screens/gacha_shop/camera_field_of_view_controller.h"
#include "screens/gacha_shop/compass_item.h"
#include "screens/gacha_shop/gacha_effect_image_binder.h"
#include "screens/gacha_shop/gacha_effect_scene.h"
#include "screens/gacha_shop/shop_layout_nodes.h"
#include "screens/gacha_shop/shop_layouts.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"
#include "ui/timeline/operators.h"
#include "ui/timeline/programmable_track.h"

namespace kavro::scenes::shop {

namespace {

using gacha::gachaeffect::CompassItem;
using gacha::gachaeffect::GachaEffectScene;
using programmable_timeline::core::program::ProgrammableTrack;
using programmable_timeline::core::program::VariableType;
using programmable_timeline::operators::control::WhileClip;
using programmable_timeline::operators::function::FunctionClip;
using programmable_timeline::operators::process::CalcClip;

// Shows a node when the playhead reaches it (the detail page as it starts).
class ActivateClip : public programmable_timeline::core::clip::OperatorClip {
 public:
  explicit ActivateClip(engine::Node* node) : _node(node) {}
  bool Start() override {
    // The node is held by reference and looked up at play time, so a node that has gone is
    // skipped.
    if (engine::Node* n = _node.Get()) n->SetActive(true);
    return true;
  }

 private:
  engine::Ref<engine::Node> _node;
};

void Call(ProgrammableTrack& track, const std::string& type, double at, const std::string& method,
          std::vector<std::string> arguments = {}) {
  auto clip = std::make_shared<FunctionClip>();
  // The method is addressed as text, "type/method". Renaming a scene method without changing the
  // string here breaks the call.
  clip->Function.Method = type + "/" + method;
  clip->Function.Arguments = std::move(arguments);
  // Every call gets a 0.05 s window on the track, so clips on one track need starts at least that
  // far apart to stay separate.
  track.AddClip(at, at + 0.05, clip);
}

void Label(ProgrammableTrack& track, double at, const std::string& name) {
  auto clip = std::make_shared<programmable_timeline::core::clip::LabelClip>();
  clip->Label = name;
  track.AddClip(at, at + 0.05, clip);
}

// The compass's own rarity change: its colour turns true half a second in.
engine::timeline::Director* RarityChange(engine::Node* compass) {
  engine::Node* node = engine::Node::Create("RarityChange", compass);
  auto* director = node->AddComponent<engine::timeline::Director>();
  auto asset = std::make_shared<engine::timeline::TimelineAsset>("RarityChange");
  auto& track = asset->AddTrack<ProgrammableTrack>("Program");
  Call(track, "Kavro.Scenes.Gacha.GachaEffect.CompassItem", 0.5, "RarityColorChangeNotify");
  director->SetAsset(asset);
  // Binds the track to the compass node, which carries the CompassItem that the call is meant for.
  director->SetBinding(&track, compass);
  // Built switched off, so that the colour change does not start along with the screen.
  node->SetActive(false);
  return director;
}

// The presentation: the compass part (one compass or the dial of ten), then a detail page per
// result from "i" on, each shown for two seconds, then the end.
engine::timeline::TimelineAssetPtr Presentation(engine::Node* itemDetail) {
  const std::string type = GachaEffectScene::kTypeName;
  auto asset = std::make_shared<engine::timeline::TimelineAsset>("GachaEffect");
  // The program track comes first: the director's program takes its variables from it.
  auto& program = asset->AddTrack<ProgrammableTrack>("Program");
  program.LocalVariables = std::make_shared<std::vector<programmable_timeline::core::program::VariableDeclaration>>();
  program.LocalVariables->push_back({VariableType::Int, "GachaTimes", "1", {}});
  // The index of the result on show. It starts at 0 and the CalcClip near the loop's end raises it
  // by 1.
  program.LocalVariables->push_back({VariableType::Int, "i", "0", {}});
  Label(program, 2.0, "ItemDetail");
  // The page is built inactive and must be on before the loop's first Notify at 2.15.
  program.AddClip(2.0, 2.05, std::make_shared<ActivateClip>(itemDetail));
  auto loop = std::make_shared<WhileClip>();
  loop->Left = "i";
  loop->Op = WhileClip::OperatorType::Greater;  // i < GachaTimes
  loop->Right = "$GachaTimes";
  // The loop spans 2.1 to 4.2 and encloses the page's calls and the increment. With GachaTimes at
  // 10 the page runs for i = 0 to 9.
  program.AddClip(2.1, 4.2, loop);
  Call(program, type, 2.15, "Notify");
  Call(program, type, 2.2, "OutlineActive");
  Call(program, type, 2.25, "PlaySe", {"main_SE004"});
  Call(program, type, 4.0, "OutlineInActive");
  auto next = std::make_shared<CalcClip>();
  next->Dst = "i";
  next->Op = CalcClip::OperatorType::Add;
  next->Src = "1";
  // Has to end before the loop clip does at 4.2, or i would not advance within the pass.
  program.AddClip(4.1, 4.15, next);
  // Placed behind the loop's end, so it comes after the last result and not after each one.
  Call(program, type, 4.3, "EndGachaEffect");
  auto& compass = asset->AddTrack<engine::timeline::GroupTrack>("Compass");
  // Once and TenTimes cover the same stretch of time as alternatives, one compass against the full
  // dial.
  auto& once = compass.AddTrack<engine::timeline::GroupTrack>("Once").AddTrack<ProgrammableTrack>("Program");
  Call(once, type, 0.2, "PlaySe0", {"main_SE010"});
  Call(once, type, 0.6, "LookAt", {"1"});
  Call(once, type, 1.0, "RarityChangeEffect", {"1"});
  auto& ten = compass.AddTrack<engine::timeline::GroupTrack>("TenTimes").AddTrack<ProgrammableTrack>("Program");
  Call(ten, type, 0.2, "PlaySe0", {"main_SE010"});
  // Places count from 1 here, while the node names below count from 0. With ten places the LookAt
  // calls run from 0.36 to 0.9 and the rarity changes from 1.06 to 1.6, all ahead of the detail
  // page at 2.0. The 0.06 s step keeps the 0.05 s clips from overlapping.
  for (int k = 1; k <= GachaEffectScene::kPlaces; ++k) {
    Call(ten, type, 0.3 + 0.06 * k, "LookAt", {std::to_string(k)});
    Call(ten, type, 1.0 + 0.06 * k, "RarityChangeEffect", {std::to_string(k)});
  }

  return asset;
}

// A small picture the layout makes itself: the grid patterns of the picture's material, the
// compass glow.
engine::media::SpritePtr Made(const std::string& name) {
  // No pixels are written here. The sprite spans the whole 8 x 8 texture, and the name identifies
  // it.
  auto texture = std::make_shared<engine::media::Texture2D>(8, 8);
  texture->SetName(name);
  auto sprite = engine::media::Sprite::Create(texture, {0, 0, 8, 8});
  sprite->SetName(name);
  return sprite;
}

// A picture of the presentation, from the content.
void Picture(engine::Node* node, const std::string& address) {
  // Decoration must not catch pointer input meant for the controls.
  node->AddComponent<engine::ui::Image>()->raycastTarget = false;
  node->AddComponent<core::binder::ImageBinder>()->AssetPath = address;
}

engine::ui::Text* Bound(const std::string& name, engine::Node* parent, engine::Vector2 at, const std::string& text) {
  auto* label = scenes::layout::Rect(name, parent, at, {800, 60})->AddComponent<engine::ui::Text>();
  // The text is a template that the binder fills from the scene, so nothing is set on the label
  // directly.
  label->GetNode()->AddComponent<core::binder::TextBinder>()->SetTemplateText(text);
  return label;
}

}  // namespace

engine::Node* BuildGachaEffect() {
  // The timeline reaches the scene's methods by name, so they are registered before anything is
  // built.
  GachaEffectScene::RegisterReflection();
  engine::Node* root = layout::ScreenRoot(GachaEffectScene::kSceneName);
  auto* scene = root->AddComponent<GachaEffectScene>();

  engine::Node* cameraNode = engine::Node::Create("EffectCamera", root);
  auto* camera = cameraNode->AddComponent<engine::ui::Camera>();
  // Perspective, so that depth and the field of view affect the picture. The camera sits 1000
  // units in front of the layout's plane.
  camera->orthographic = false;
  camera->isMainCamera = true;
  cameraNode->SetLocalPosition({0, 0, -1000});
  cameraNode->AddComponent<gacha::gachaeffect::CameraFieldOfViewController>();

  // The dial: ten compasses on a circle, each with its card further out and a line between.
  engine::Node* compasses = scenes::layout::Rect("CompassItems", root, {0, 0}, layout::kScreen);
  engine::Node* cards = scenes::layout::Rect("Cards", root, {0, 0}, layout::kScreen);
  for (int i = 0; i < GachaEffectScene::kPlaces; ++i) {
    const float angle = 2 * 3.14159265f * static_cast<float>(i) / GachaEffectScene::kPlaces;
    // Sine for x and cosine for y put place 0 at (0, 1). With ten places, place 1 is at 36
    // degrees: its compass lies near (118, 162) and its card near (247, 340).
    const engine::Vector2 dir{std::sin(angle), std::cos(angle)};
    engine::Node* card = scenes::layout::Rect("Card" + std::to_string(i), cards, dir * 420, {160, 220});
    Picture(card, "Gacha/Effect/Card.png");
    card->AddComponent<gacha::gachaeffect::Billboard>();
    engine::Node* node = scenes::layout::Rect("Compass" + std::to_string(i), compasses, dir * 200, {120, 120});
    Picture(node, "Gacha/Effect/Compass.png");
    // The compass glows in its result's rarity colour (the colour below first when it changes).
    engine::Node* glow = scenes::layout::Rect("Rarity", node, {0, 0}, {120, 120});
    auto* tint = glow->AddComponent<engine::ui::Image>();
    tint->raycastTarget = false;
    tint->sprite = Made("Gacha/Effect/CompassGlow");
    // The index in the path ties each glow to its own entry, for example
    // "CompassItems.3.GachaRarityColor" for the fourth compass.
    glow->AddComponent<core::binder::ImageColorBinder>()->Color = "CompassItems." + std::to_string(i) + ".GachaRarityColor";
    auto* item = node->AddComponent<CompassItem>();
    item->TargetCard = card;
    // Starts with zero length at the compass's centre. The compass item receives its rect and its
    // card, the two ends it has to join.
    engine::Node* line = scenes::layout::Rect("CardConnectLine", node, {0, 0}, {4, 0});
    Picture(scenes::layout::Rect("Line", line, {0, 0}, {4, 0}), "Gacha/Effect/Line.png");
    item->CardConnectLine = line->GetRectTransform();
    item->ChangeRarityPlayableDirector = RarityChange(node);
  }
  scene->CompassItems = compasses;
  scene->Cards = cards;

  // The detail page of the result at "i": its stand picture and its name.
  engine::Node* detail = scenes::layout::Rect("ItemDetail", root, {0, 0}, layout::kScreen);
  engine::Node* stand = scenes::layout::Rect("Standing", detail, {0, 0}, {800, 1000});
  stand->AddComponent<engine::ui::Image>();
  auto* binder = stand->AddComponent<gacha::gacha::GachaEffectImageBinder>();
  // A template and not a fixed path. The binder resolves it at each rebuild, so a change of the
  // current result leads to a new address and a new load.
  binder->AssetPath = "{Scene.CurrentGachaItem.ResultItem.ImageId}";
  binder->AssetName = "UI/Standing";
  binder->MaskAssetName = "UI/StandingOutline";
  binder->NativeSize = true;
  binder->CustomPivot = true;
  // Turns on the line overlay, and with it the choice between the two grids set below.
  binder->Mask = true;
  engine::Node* blur = scenes::layout::Rect("Blur", stand, {0, 0}, {800, 1000});
  // Handing the blur to the binder makes it follow the picture's pivot, position and scale.
  binder->blur = blur->AddComponent<engine::ui::Image>();
  binder->blur->raycastTarget = false;
  auto* blurred = blur->AddComponent<core::binder::ImageBinder>();
  // The blur loads its own image but shares the path template, so both layers show the same unit.
  blurred->AssetPath = binder->AssetPath;
  blurred->AssetName = "UI/StandingBlur";
  binder->AdmiralGrid = Made("AdmiralGrid");
  binder->BattlearkGrid = Made("BattlearkGrid");
  engine::ui::Text* name = Bound("Name", detail, {600, -300}, "{Scene.CurrentGachaItem.ResultItem.Name}");
  scene->AdmiralNameOutlines.emplace_back(name->GetNode()->AddComponent<engine::ui::Outline>());
  Bound("EnglishName", detail, {600, -360}, "{Scene.CurrentGachaItem.ResultItem.EnglishName}");
  // Stays hidden during the compass part, until the timeline's ActivateClip turns it on.
  detail->SetActive(false);
  scene->ItemDetail = detail;

  scenes::layout::Caption(layout::ButtonNode("Skip", root, {820, 460}, scene, &GachaEffectScene::OnTapSkipButton),
                          "スキップ");
  // Added after the detail page exists, because the presentation's clip needs that node.
  root->AddComponent<engine::timeline::Director>()->SetAsset(Presentation(detail));
  scene->Dialogs = scenes::layout::Rect("Dialogs", root, {0, 0}, layout::kScreen);
  // Switched on last, when the scene's references and the timeline are in place.
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shop
