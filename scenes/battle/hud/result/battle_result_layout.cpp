// The result screen's layout: background, the full-screen tap area, the experience panels with
// their gauges, the level-up slots with their line blocks and skip button, the booty page and
// the friend request panel.
#include <string>

#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/ui/controls.h"
#include "kavro/types/user.msg.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "scenes/battle/hud/result/friend_request.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::battle::ui::battleresult {
namespace {

using engine::Node;
using engine::Vector2;
using engine::media::Animator;
using layout::Rect;
using script::ExperimentDetail;
using script::ExperimentSlider;
using script::ExperimentUnit;
using script::levelup::LevelUpAdmiral;
using script::levelup::LevelUpDetail;
using script::levelup::LevelUpDetailLine;

// Positions on the full-screen pages are offsets from the centre with y pointing up: the skip
// button at {800, -460} lies at screen point {1760, 80}, since 960 + 800 = 1760 and 540 - 460 =
// 80.
constexpr Vector2 kScreen{1920, 1080};
constexpr int kAdmiralSlots = 6;

// Drawn only: taps pass through to the tap area below.
template <class G>
G* Graphic(const std::string& name, Node* parent, Vector2 at, Vector2 size) {
  auto* g = Rect(name, parent, at, size)->AddComponent<G>();
  g->raycastTarget = false;
  return g;
}
engine::ui::Text* Label(const std::string& name, Node* parent, Vector2 at, Vector2 size = {300, 40}) {
  return Graphic<engine::ui::Text>(name, parent, at, size);
}

// A group faded by its animator's states: hidden at rest, in with "Show", out with "End".
engine::ui::CanvasGroup* Faded(Node* node) {
  auto* group = node->AddComponent<engine::ui::CanvasGroup>();
  group->alpha = 0;
  return group;
}
std::function<void(float)> Alpha(engine::ui::CanvasGroup* group, bool in) {
  // The closure holds a Ref and looks the group up on each call, so it does nothing once the group
  // is gone. At t = 0.25 a fade in gives alpha 0.25 and a fade out 0.75.
  engine::Ref<engine::ui::CanvasGroup> ref(group);
  return [ref, in](float t) {
    if (auto* g = ref.Get()) g->alpha = in ? t : 1 - t;
  };
}

// The page and its panels: rest ("Idle"), "Show", "ChangeBonds" and "End".
void PanelStates(Animator* a, engine::ui::CanvasGroup* group, std::function<void(float)> turn = nullptr) {
  // A null group or turn leaves a state that only takes time. The experience page's own animator
  // is built that way, and its states last exactly as long as those of its panels, so the two can
  // run in step.
  a->AddState(0, {"Idle", 1, true});
  a->AddState(0, {"Show", 0.3f, false, {}, group ? Alpha(group, true) : nullptr});
  a->AddState(0, {"ChangeBonds", 0.3f, false, {}, std::move(turn)});
  a->AddState(0, {"End", 0.3f, false, {}, group ? Alpha(group, false) : nullptr});
}

// A gauge with its texts; `bonus`, when given, gets the gauge's flagship bonus line (the bonus,
// after its caption with `caption`), which the panel shows for the flagship only.
ExperimentDetail* Gauge(const std::string& name, Node* panel, Vector2 at, std::vector<engine::Ref<Node>>* bonus,
                        bool caption = false) {
  Node* node = Rect(name, panel, at, {520, 120});
  auto* detail = node->AddComponent<ExperimentDetail>();
  detail->LvTexts.emplace_back(Label("Level", node, {-170, 40}, {160, 36}));
  detail->ExpTexts.emplace_back(Label("Gain", node, {0, 40}, {160, 36}));
  detail->NextExpTexts.emplace_back(Label("Next", node, {170, 40}, {160, 36}));
  // Without `bonus` no bonus line is built, and BonusText and BonusCaptionText stay unset. With
  // it, the line's node joins the caller's list, so switching that list shows or hides the lines
  // of both gauges together.
  if (bonus) {
    Node* line = Rect("FlagShipBonus", node, {120, -40}, {280, 36});
    if (caption) detail->BonusCaptionText = Label("Caption", line, {-60, 0}, {200, 36});
    detail->BonusText = Label("Bonus", line, {100, 0}, {80, 36});
    bonus->emplace_back(line);
  }
  Node* bar = Rect("Slider", node, {0, 0}, {480, 24});
  auto* slider = bar->AddComponent<ExperimentSlider>();
  // The slider is a display only; the player must not be able to drag it.
  slider->interactable = false;
  // The half-transparent gain bar is created before the fill, so the fill is drawn over it and
  // only the part beyond the fill shows on its own.
  auto* gain = Graphic<engine::ui::Image>("GainBar", bar, {0, 0}, {0, 0});
  gain->color = {1, 1, 1, 0.5f};
  // With size 0 and both x anchors at 0 the bar starts without width. The y anchors 0 and 1
  // stretch it over the slider's full height, so moving the x anchors is enough to show a gain.
  gain->GetNode()->GetRectTransform()->SetAnchorMin({0, 0});
  gain->GetNode()->GetRectTransform()->SetAnchorMax({0, 1});
  detail->GetValueFill = gain;
  auto* fill = Graphic<engine::ui::Image>("Fill", bar, {0, 0}, {0, 0});
  fill->color = {0.3f, 0.7f, 1, 1};
  slider->fillRect = fill->GetNode()->GetRectTransform();
  detail->Slider = slider;
  detail->OneGaugeFill = fill;
  return detail;
}

// Builds one panel for either side. The player's panel has no bonds gauge, no flagship or normal
// marker and no turn, so its BondsDetail stays empty and "ChangeBonds" changes nothing on it.
ExperimentUnit* Panel(const std::string& name, Node* page, Vector2 at, bool admiral) {
  Node* node = Rect(name, page, at, {560, 300});
  auto* group = Faded(node);
  auto* unit = node->AddComponent<ExperimentUnit>();
  unit->Face = Graphic<engine::ui::Image>("Face", node, {-180, 60}, {120, 120});
  unit->Name = Label("Name", node, {60, 110});
  unit->Mt = admiral ? script::MoveType::Admiral : script::MoveType::Master;
  // The player's gauge gets a null `bonus`, and the caption flag then has no effect.
  unit->NormalDetail = Gauge("Experience", node, {0, -40}, admiral ? &unit->FlagShipObjects : nullptr, true);
  std::function<void(float)> turn;
  if (admiral) {
    Node* flagShip = Rect("FlagShip", node, {-180, 130}, {160, 30});
    Label("Text", flagShip, {0, 0})->text = "FLAGSHIP";
    unit->FlagShipObjects.emplace_back(flagShip);
    // The flagship and normal markers share one position, so one list has to be hidden while the
    // other is shown.
    unit->NormalObjects.emplace_back(Rect("Normal", node, {-180, 130}, {160, 30}));
    // The bonds gauge lies exactly on the experience gauge. It starts at alpha 0 and the turn
    // cross-fades the two: at t = 0.5 both stand at 0.5, and at t = 1 only the bonds remain.
    ExperimentDetail* bonds = Gauge("Bonds", node, {0, -40}, &unit->FlagShipObjects);
    unit->BondsDetail = bonds;
    auto* normalSide = unit->NormalDetail->GetNode()->AddComponent<engine::ui::CanvasGroup>();
    auto* bondsSide = bonds->GetNode()->AddComponent<engine::ui::CanvasGroup>();
    bondsSide->alpha = 0;
    turn = [n = engine::Ref<engine::ui::CanvasGroup>(normalSide), b = engine::Ref<engine::ui::CanvasGroup>(bondsSide)](
               float t) {
      if (n) n->alpha = 1 - t;
      if (b) b->alpha = t;
    };
  }
  PanelStates(node->AddComponent<Animator>(), group, std::move(turn));
  return unit;
}

script::ExperimentsController* ExperimentsPage(Node* parent) {
  Node* page = Rect("Experiments", parent, {0, 0}, kScreen);
  // The page stays inactive until the controller's first Next opens it.
  page->SetActive(false);
  PanelStates(page->AddComponent<Animator>(), nullptr);
  auto* controller = page->AddComponent<script::ExperimentsController>();
  for (int i = 0; i < kAdmiralSlots; ++i) {
    // Three columns by two rows, using integer division for the row: slot 4 is column 1, row 1,
    // which gives x = -600 + 600 = 0 and y = 330 - 320 = 10.
    const Vector2 at{-600.0f + 600.0f * static_cast<float>(i % 3), 330.0f - 320.0f * static_cast<float>(i / 3)};
    controller->Admirals.emplace_back(Panel("Admiral" + std::to_string(i), page, at, true));
  }
  controller->MasterAdmiral = Panel("Master", page, {0, -360}, false);
  return controller;
}

// The announcements: hidden until "Show", closed by "Hide".
LevelUpAdmiral* Announcement(const std::string& name, Node* page) {
  Node* node = Rect(name, page, {0, 0}, kScreen);
  auto* group = Faded(node);
  auto* a = node->AddComponent<Animator>();
  // "None" and "Idle" have no alpha function, so they leave the group as the last fade set it;
  // after a completed "Hide" that is 0.
  a->AddState(0, {"None", 1, true});
  a->AddState(0, {"Show", 0.4f, false, {}, Alpha(group, true)});
  a->AddState(0, {"Hide", 0.3f, false, {}, Alpha(group, false)});
  a->AddState(0, {"Idle", 1, true});
  auto* admiral = node->AddComponent<LevelUpAdmiral>();
  admiral->Animator = a;
  admiral->StandingImage = Graphic<engine::ui::Image>("Standing", Rect("StandingArea", node, {-500, 0}, {800, 1080}),
                                                      {0, 0}, {800, 1080});
  // The block for n lines ends up at index n - 1, so the order of this loop matters. Three lines
  // are the most a block holds.
  for (int lines = 1; lines <= 3; ++lines) {
    Node* blockNode = Rect("Lines" + std::to_string(lines), node, {400, 0}, {800, 600});
    auto* block = blockNode->AddComponent<LevelUpDetail>();
    for (int i = 0; i < lines; ++i) {
      // Lines are 120 apart from the top: y = 200, 80 and -40. The detail text at -250 stays below
      // the last one.
      Node* lineNode = Rect("Line" + std::to_string(i), blockNode, {0, 200.0f - 120.0f * static_cast<float>(i)}, {800, 100});
      auto* line = lineNode->AddComponent<LevelUpDetailLine>();
      line->UpdateName = Label("Name", lineNode, {-250, 0});
      line->BeforeText = Label("Before", lineNode, {100, 0}, {120, 40});
      line->AfterText = Label("After", lineNode, {300, 0}, {120, 40});
      block->LevelUpDetails.emplace_back(line);
    }
    block->DetailText = Label("DetailText", blockNode, {0, -250}, {800, 80});
    admiral->LevelUpDetails.emplace_back(block);
  }
  return admiral;
}

script::levelup::LevelUpsController* LevelUpsPage(Node* parent) {
  Node* page = Rect("LevelUps", parent, {0, 0}, kScreen);
  auto* group = page->AddComponent<engine::ui::CanvasGroup>();
  // The page starts invisible and takes no taps; its group has to be opened before the skip button
  // can work.
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  auto* controller = page->AddComponent<script::levelup::LevelUpsController>();
  controller->CanvasGroup = group;
  // The player's slot and one per deck admiral.
  for (int i = 0; i <= api::types::user::Deck::kSlotCount; ++i) {
    // The `<=` makes one slot more than the deck has. The slots are filled from index 0, with the
    // player's rise ahead of the admirals' when there is one.
    controller->LevelUps.emplace_back(Announcement("LevelUp" + std::to_string(i), page));
  }
  Node* skip = layout::Target("SkipButton", page, {800, -460}, {240, 100});
  // The label is no raycast target, so a tap on the word still reaches the button.
  Label("Text", skip, {0, 0}, {240, 100})->text = "SKIP";
  auto* skipAnimator = skip->AddComponent<Animator>();
  skipAnimator->AddState(0, {"Idle", 1, true});
  skipAnimator->AddState(0, {"Show", 0.2f});
  skipAnimator->AddState(0, {"Hide", 0.2f});
  controller->SkipAnimator = skipAnimator;
  skip->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(
      controller, &script::levelup::LevelUpsController::OnSkip);
  page->SetActive(false);
  return controller;
}

Animator* ShowHide(Node* node) {
  // These states only take time and carry a name; they change nothing in how the node looks.
  auto* a = node->AddComponent<Animator>();
  a->AddState(0, {"Idle", 1, true});
  a->AddState(0, {"Show", 0.3f});
  a->AddState(0, {"Hide", 0.3f});
  return a;
}

}  // namespace

BattleResultController* BattleResultController::BuildScreen(Node* parent) {
  Node* root = Rect("BattleResult", parent, {0, 0}, kScreen);
  // The screen is hidden twice, by this group and by the inactive root at the end. Initialized
  // undoes both, activating the root first and opening the group only after the pages are filled.
  auto* group = root->AddComponent<engine::ui::CanvasGroup>();
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  auto* controller = root->AddComponent<BattleResultController>();
  auto* back = Graphic<engine::ui::Image>("Back", root, {0, 0}, kScreen);
  back->color = {0, 0, 0, 0.6f};
  controller->BackAnimator = ShowHide(back->GetNode());

  // Creation order is also drawing and tap order. The experience and booty pages come before the
  // tap area, so taps on them land on it; the level-up page comes after, so its skip button wins
  // over it.
  auto* experiments = ExperimentsPage(root);
  // The experience and level-up pages keep a link back to the controller. The booty page gets none
  // here and reports its end through the callback passed to its OnNext.
  experiments->BattleResultController = controller;
  controller->ExperimentsDisplayController = experiments;
  controller->BootyController = script::booty::BootyController::BuildPage(root);

  // Every tap on the screen moves it on; the skip button and the friend request lie above.
  Node* tap = layout::Target("TouchScreen", root, {0, 0}, kScreen);
  // Alpha 0 makes the area invisible, while its image remains the surface that catches taps.
  tap->GetComponent<engine::ui::Image>()->color = {0, 0, 0, 0};
  Label("Prompt", tap, {0, -480}, {600, 50})->text = "TOUCH SCREEN";
  controller->TouchScreenAnimator = ShowHide(tap);
  tap->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(controller, &BattleResultController::Next);

  auto* levelUps = LevelUpsPage(root);
  levelUps->BattleResultController = controller;
  controller->LevelUpsController = levelUps;

  Node* friendRequest = Node::Create("FriendRequest", root);
  controller->FriendRequest = friendRequest;
  controller->FriendRequestAnimator = friendRequest->AddComponent<Animator>();
  script::FriendRequest::BuildPanel(friendRequest);
  friendRequest->GetRectTransform()->SetAnchoredPosition({0, 0});
  // Created last, the request panel lies above everything else. Inactive, it neither draws nor
  // catches taps, and the controller's page order does not include it.
  friendRequest->SetActive(false);
  root->SetActive(false);
  return controller;
}

}  // namespace kavro::scenes::battle::ui::battleresult
