/*
 * Builds the node tree of the gacha screen in code and registers the shop's four scenes by name.
 * The builder makes the carousel, arrows, captions, draw buttons and dialogs, and stores pointers
 * to them in the GachaScene component, whose methods are bound to the buttons and to the pager's
 * events. Texts, lists and visibility are not set here but follow binding paths such as
 * "Scene.CurrentGacha.Name". Some parts must exist before others can point at them, and the root
 * is activated last, when the scene's fields are filled.
 */
#include <string>
#include <utility>

#include "binding/repeat_item.h"
#include "binding/repeater.h"
#include "binding/text_binders.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_mask.h"
#include "screens/gacha_shop/curve_items.h"
#include "screens/gacha_shop/gacha_scene.h"
#include "screens/gacha_shop/shop_layout_nodes.h"
#include "screens/gacha_shop/shop_layouts.h"
#include "shell/layout_dialog.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::shop {

using gacha::gacha::CurveBannerItems;
using gacha::gacha::CurveItems;
using gacha::gacha::GachaScene;

namespace {

// An animator moved between "Show" and "Hide" by the triggers of those names.
engine::media::Animator* ShowHide(engine::Node* node) {
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Show", 0.2f, true});
  animator->AddState(0, {"Hide", 0.2f, true});
  for (const char* to : {"Show", "Hide"}) {
    engine::media::Animator::Transition t;
    // The source state comes from the first letter of the target: for "Show" the 'S' matches and
    // the transition starts at "Hide", for "Hide" it starts at "Show". The loop thus adds one
    // transition each way, fired by the condition that bears the target's name.
    t.from = to[0] == 'S' ? "Hide" : "Show";
    t.to = to;
    t.conditions.push_back({engine::media::Animator::Condition::Mode::If, to});
    animator->AddTransition(0, t);
  }
  return animator;
}

// Returns the text component and not its node, so a caller that wants the node goes through
// GetNode(). It is a different function from scenes::layout::Caption, which labels the buttons
// below.
engine::ui::Text* Caption(const std::string& name, engine::Node* parent, engine::Vector2 at) {
  return scenes::layout::Rect(name, parent, at, {400, 60})->AddComponent<engine::ui::Text>();
}

// A list of odds rows (caption and probability) bound to `target`.
engine::Node* OddsList(const std::string& name, engine::Node* parent, engine::Vector2 at, const std::string& target) {
  engine::Node* list = scenes::layout::Rect(name, parent, at, {420, 400});
  list->AddComponent<engine::ui::VerticalLayoutGroup>();
  engine::Node* row = scenes::layout::Rect("Row", list, {0, 0}, {420, 40});
  // The row is the repeater's template and not an entry of the list, so it stays inactive and does
  // not show as a row of its own.
  row->SetActive(false);
  auto* item = row->AddComponent<core::repeater::RepeatItem>();
  // The first element spells out std::pair so that the list's element type can be deduced; the
  // bare braces after it then convert to that type.
  for (const auto& [field, x] : {std::pair{"Caption", -100.0f}, {"Probability", 150.0f}}) {
    auto* text = scenes::layout::Rect(field, row, {x, 0}, {200, 40})->AddComponent<engine::ui::Text>();
    // The node name doubles as the data field: "Caption" gives "{*.Caption}", read from the row's
    // own data. Renaming either entry changes what is looked up.
    text->GetNode()->AddComponent<core::binder::TextBinder>()->SetTemplateText(std::string("{*.") + field + "}");
  }
  auto* repeater = list->AddComponent<core::repeater::Repeater>();
  repeater->Target = target;
  repeater->ElementTemplate = item;
  return list;
}

// The odds of the gacha in the centre: by rarity for admirals and battlearks, and the pick-ups
// of either kind only when it has some.
controls::dialogbox::DialogBox* OddsDialog(engine::Node* parent) {
  auto* dialog = scenes::layout::DialogFrame("GachaRateDialog", parent, scenes::layout::DialogParts::Shop(""));
  engine::Node* window = layout::Window(dialog);
  auto* name = scenes::layout::Rect("Name", window, {0, 380}, {900, 60})->AddComponent<engine::ui::Text>();
  name->GetNode()->AddComponent<core::binder::TextBinder>()->SetTemplateText("{Scene.CurrentGacha.Name}");
  // Common prefix of the four list paths. With the kind "Admiral" the pick-up list gets
  // "Scene.CurrentGacha.ProbabilityTable.AdmiralPickup".
  const std::string table = "Scene.CurrentGacha.ProbabilityTable.";
  OddsList("AdmiralRarity", window, {-450, 100}, table + "AdmiralRarity");
  OddsList("BattlearkRarity", window, {0, 100}, table + "BattlearkRarity");
  for (const auto& [kind, y] : {std::pair{"Admiral", 100.0f}, {"Battleark", -200.0f}}) {
    engine::Node* pickup = OddsList(std::string(kind) + "Pickup", window, {450, y}, table + kind + "Pickup");
    // The kind is appended to the path, so the scene has to offer both HasPickupAdmiral and
    // HasPickupBattleark under exactly these names.
    pickup->AddComponent<core::binder::ActiveBinder>()->SetCondition(std::string("Scene.HasPickup") + kind);
  }
  return dialog;
}

}  // namespace

// Creates the whole screen and returns its activated root. The binding paths used on the way name
// scene members as plain text, so the compiler does not notice when a member is renamed and its
// path is not.
engine::Node* BuildGacha() {
  GachaScene::RegisterReflection();
  engine::Node* root = layout::ScreenRoot(GachaScene::kSceneName);
  auto* scene = root->AddComponent<GachaScene>();

  // The carousel: pages 600 wide, each position a thumbnail with its title and a banner.
  engine::Node* carousel = scenes::layout::Rect("Carousel", root, {0, 100}, {1920, 600});
  auto* pager = carousel->AddComponent<controls::infinitescroll::InfiniteScrollRect>();
  carousel->AddComponent<engine::ui::RectMask2D>();
  // The same 600 as the width of the strip and of the item below; the three have to change
  // together for a page to match one position.
  pager->PageWidth = 600;
  engine::Node* strip = scenes::layout::Rect("Strip", carousel, {0, 0}, {600, 600});
  engine::Node* item = scenes::layout::Rect("Item", strip, {0, 0}, {600, 600});
  item->AddComponent<engine::ui::CanvasGroup>();
  ShowHide(item);
  auto* curve = item->AddComponent<CurveItems>();
  // The two item components get the scene here, together with the images they fill, so neither has
  // to search for them.
  curve->GachaScene = scene;
  curve->Thumbnail = scenes::layout::Rect("Thumbnail", item, {0, 0}, {500, 500})->AddComponent<engine::ui::Image>();
  engine::Node* title = scenes::layout::Rect("ThumbnailText", item, {0, -200}, {500, 100});
  title->AddComponent<engine::ui::CanvasGroup>();
  curve->ThumbnailText = title->AddComponent<engine::ui::Image>();
  auto* banner = item->AddComponent<CurveBannerItems>();
  banner->GachaScene = scene;
  banner->Banner = scenes::layout::Rect("Banner", item, {0, 250}, {600, 100})->AddComponent<engine::ui::Image>();
  // The strip is inactive while the scroll component is added and given its prototype and item
  // count, so that its activation finds both already set.
  strip->SetActive(false);
  auto* scroll = strip->AddComponent<controls::infinitescroll::InfiniteScroll>();
  scroll->_itemPrototype = item->GetRectTransform();
  scroll->_instantateItemCount = 5;
  strip->SetActive(true);
  // The pager moves the strip, so the strip has to exist first; both are then handed to the scene,
  // which also listens to the start and end of each animated move.
  pager->content = strip->GetRectTransform();
  pager->OnAnimationMoveStart.AddPersistentListener(scene, &GachaScene::OnMoveAnimationStart);
  pager->OnAnimationMoveEnd.AddPersistentListener(scene, &GachaScene::OnMoveAnimationEnd);
  scene->InfiniteScrollRect = pager;
  scene->InfiniteScroll = scroll;
  // The scene keeps the animators that ShowHide returns, not the nodes, so it can fire "Show" and
  // "Hide" directly.
  scene->RightArrow = ShowHide(scenes::layout::Rect("RightArrow", root, {900, 100}, {80, 120}));
  scene->LeftArrow = ShowHide(scenes::layout::Rect("LeftArrow", root, {-900, 100}, {80, 120}));

  scene->LeftUpText = Caption("LeftUpText", root, {-700, 400});
  scene->LeftDownText = Caption("LeftDownText", root, {-700, 340});
  scene->RightUpText = Caption("RightUpText", root, {700, 400});
  scene->RightDownText = Caption("RightDownText", root, {700, 340});
  // Only the two lower captions get letter spacing, added to the same node as their text.
  scene->LeftDownTextSpacing = scene->LeftDownText->GetNode()->AddComponent<controls::LetterSpacing>();
  scene->RightDownTextSpacing = scene->RightDownText->GetNode()->AddComponent<controls::LetterSpacing>();

  engine::Node* buttons = scenes::layout::Rect("Buttons", root, {0, -380}, {1200, 160});
  // One animator sits on the common parent, so the draw buttons and the odds button appear and
  // disappear together.
  scene->Buttons = ShowHide(buttons);
  // A special ticket's gacha offers only its own draw; the others the one-draw and ten-draw.
  auto byMode = [](engine::Node* button, bool special) {
    auto* binder = button->AddComponent<core::binder::ActiveBinder>();
    binder->SetCondition("Scene.IsSpecialGachaCost");
    // The three buttons test the same condition and differ only in this flag. When
    // IsSpecialGachaCost is true, "Special" shows and "One" and "Ten" hide; when it is false, the
    // reverse. That is why "Special" can stand at x 0 between the others.
    binder->ChangeInverse(!special);
  };
  // Both draw buttons share a handler, and the bound number tells it how many draws were asked
  // for.
  engine::Node* one = layout::ButtonNode("One", buttons, {-250, 0}, scene, &GachaScene::GachaConfirmation, int32_t{1});
  engine::Node* ten = layout::ButtonNode("Ten", buttons, {250, 0}, scene, &GachaScene::GachaConfirmation, int32_t{10});
  engine::Node* special = layout::ButtonNode("Special", buttons, {0, 0}, scene, &GachaScene::SpecialGachaConfirmation);
  scenes::layout::Caption(one, "1回解析");
  scenes::layout::Caption(ten, "10回解析");
  scenes::layout::Caption(special, "解析");
  byMode(one, false);
  byMode(ten, false);
  byMode(special, true);

  engine::Node* boxes = scenes::layout::Rect("GachaDialogs", root, {0, 0}, layout::kScreen);
  // Loops over the addresses of the two fields, so one body builds both dialogs and stores each in
  // its own field. Comparing the address picks the node name: the first pass yields
  // "OneGachaTicketDialog".
  for (auto* field : {&scene->OneGachaTicketDialog, &scene->TenGachaTicketDialog}) {
    auto* dialog = scenes::layout::DialogFrame(
        field == &scene->OneGachaTicketDialog ? "OneGachaTicketDialog" : "TenGachaTicketDialog", boxes,
        scenes::layout::DialogParts::Shop(""));
    // Both OK buttons call the same method without an argument, so the handler is not told which
    // dialog it was pressed in.
    layout::ButtonNode("OK", layout::Window(dialog), {0, -250}, scene, &GachaScene::AnalyzeStart);
    *field = dialog;
  }
  // Has to come before the odds button, which is bound to the finished dialog and opens it without
  // going through the scene.
  scene->GachaRateDialog = OddsDialog(boxes);
  scenes::layout::Caption(
      layout::ButtonNode("Odds", buttons, {650, 0}, scene->GachaRateDialog.Get(), &controls::dialogbox::DialogBox::Open),
      "提供割合");
  scene->TutorialGachaBeforeDialog = scenes::layout::DialogFrame(
      "TutorialGachaBeforeDialog", boxes, scenes::layout::DialogParts::Shop(""));
  scene->DoNotGachaDialog = scenes::layout::DialogFrame(
      "DoNotGachaDialog", boxes, scenes::layout::DialogParts::Shop(""));
  scene->DummyBanner = std::make_shared<engine::media::Sprite>();
  // The sprite receives only a name here, no picture.
  scene->DummyBanner->SetName("Gacha/DummyBanner");
  scene->Dialogs = scenes::layout::Rect("Dialogs", root, {0, 0}, layout::kScreen);
  root->SetActive(true);
  return root;
}

void RegisterGachaScenes() {
  // Each lambda drops the root that its builder returns. The names have to equal the addresses
  // given to a scene change; the result screen, for one, asks for "GachaEffect" and
  // "SelfIntroduction".
  engine::SceneManager::RegisterScene(GachaScene::kSceneName, [](engine::Scene&) { BuildGacha(); });
  engine::SceneManager::RegisterScene("GachaEffect", [](engine::Scene&) { BuildGachaEffect(); });
  engine::SceneManager::RegisterScene("GachaResult", [](engine::Scene&) { BuildGachaResult(); });
  engine::SceneManager::RegisterScene("SelfIntroduction", [](engine::Scene&) { BuildSelfIntroduction(); });
}

}  // namespace kavro::scenes::shop
