/*
 * Builds the home screen's node tree in code and hands its pieces to the HomeScene that drives
 * them. Build makes an inactive root, adds the HomeScene, lets one helper after another hang the
 * map, banners, gauges, buttons and dialogs below it, and then switches the root on. Data reaches
 * the screen through binding paths that begin with "Scene.", "User.", "Master." or "Docks.", where
 * "*" stands for the current element of a repeated list. Taps travel back through listeners on
 * HomeScene or on a widget. List cells are built once as inactive templates, which a repeater or
 * list widget takes as its pattern.
 */
#include "shell/home/home_layout.h"

#include <algorithm>
#include <optional>
#include <string>

#include "api/data_manager.h"
#include "binding/repeater.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "binding/selector.h"
#include "kavro/types/master.msg.h"
#include "shell/home/banner_click.h"
#include "shell/home/click_object_change.h"
#include "shell/home/do_not_sortie_buttons.h"
#include "shell/home/docks.h"
#include "shell/home/home_scene.h"
#include "shell/home/map.h"
#include "shell/home/message_text_window.h"
#include "shell/home/quest_banner_view.h"
#include "shell/home/scroll_view.h"
#include "shell/home/slider.h"
#include "shell/home/small_widgets.h"
#include "shell/home/slider_dots.h"
#include "shell/home/state_part.h"
#include "shell/home/status_bar.h"
#include "shell/home/status_bar_binder.h"
#include "shell/layout_dialog.h"
#include "shell/layout_displays.h"
#include "shell/layout_groups.h"
#include "shell/layout_nodes.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::home {

namespace {

using ::kavro::controls::dialogbox::DialogBox;
using engine::Node;
using engine::Vector2;

// A node with a rectangle of `size` whose centre is `centre` in its parent's rectangle,
// measured from the parent's bottom-left corner.
Node* Box(const std::string& name, Node* parent, Vector2 centre, Vector2 size) {
  // Both anchors sit on the parent's bottom-left corner, so the size delta is the full size and
  // the position counts from that corner. For example, the Dialogs box at {960, 540} with size
  // {1920, 1080} exactly covers a root of that size. A caller that moves the anchors afterwards,
  // as the quest banner does, changes the point its position is measured from.
  Node* node = Node::Create(name, parent);
  auto* rect = node->AddComponent<engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(centre);
  return node;
}

// A box that takes taps.
Node* Target(const std::string& name, Node* parent, Vector2 centre, Vector2 size) {
  Node* node = Box(name, parent, centre, size);
  // The image is the surface that a tap can hit. Callers that want it unseen set its colour to
  // kHitArea, whose alpha is 0, instead of removing it.
  node->AddComponent<engine::ui::Image>();
  return node;
}

using Mode = engine::media::Animator::Condition::Mode;

// A surface that takes taps or drags and draws nothing of its own.
constexpr engine::Color kHitArea{1, 1, 1, 0};

// An animator whose bool "Open" shows `part`: "Close" while it is clear, "Open" while it is set.
engine::media::Animator* OpenAnimator(Node* node, Node* part) {
  // The animator sits on `node` while `part` is a separate node below it, so hiding the part
  // leaves the animator's own node alone.
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Close", 0.1f});
  animator->AddState(0, {"Open", 0.1f});
  animator->AddTransition(0, {"Close", "Open", {{Mode::If, "Open"}}});
  animator->AddTransition(0, {"Open", "Close", {{Mode::IfNot, "Open"}}});
  // "Open" here is the name of the state. In the conditions above, the same word names the bool,
  // so renaming one does not rename the other.
  ShowInState(animator, part, "Open");
  return animator;
}

// The marker of the map: "In" shows it once the chart has arrived.
engine::media::Animator* InAnimator(Node* node, Node* part) {
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Out", 0.1f});
  animator->AddState(0, {"In", 0.1f});
  // The bool works in both directions: clearing "In" takes the marker back to "Out" and hides it
  // again.
  animator->AddTransition(0, {"Out", "In", {{Mode::If, "In"}}});
  animator->AddTransition(0, {"In", "Out", {{Mode::IfNot, "In"}}});
  ShowInState(animator, part, "In");
  return animator;
}

// A dock cell: "Open" expands it (its detail shows); "InitOpen" and "InitClose" set the state
// at once. Each trigger is taken in either state, so that none is left over for later.
engine::media::Animator* DockAnimator(Node* node, Node* detail) {
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Close", 0.1f});
  animator->AddState(0, {"Open", 0.1f});
  // Two states and two triggers give four transitions, two of which lead from a state to itself.
  // An "InitClose" that arrives in "Close" is therefore used up at once and cannot close the cell
  // after a later opening.
  for (const char* state : {"Close", "Open"}) {
    animator->AddTransition(0, {state, "Open", {{Mode::If, "InitOpen"}}});
    animator->AddTransition(0, {state, "Close", {{Mode::If, "InitClose"}}});
  }
  animator->AddTransition(0, {"Close", "Open", {{Mode::If, "Open"}}});
  // This transition applies whenever the bool is clear, also after "InitOpen" has just opened the
  // cell. Code that fires "InitOpen" must set "Open" as well, or the cell falls back to "Close";
  // in the same way "InitClose" needs the bool cleared.
  animator->AddTransition(0, {"Open", "Close", {{Mode::IfNot, "Open"}}});
  ShowInState(animator, detail, "Open");
  return animator;
}

// The speech window: opens while "Open" is set and reaches "TextClose" when it is cleared; the
// line shows only while it is open.
engine::media::Animator* SpeechAnimator(Node* node, Node* line) {
  auto* animator = node->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"TextClose", 0.1f});
  animator->AddState(0, {"TextOpen", 0.1f});
  animator->AddTransition(0, {"TextClose", "TextOpen", {{Mode::If, "Open"}}, false, 1, 0.1f});
  animator->AddTransition(0, {"TextOpen", "TextClose", {{Mode::IfNot, "Open"}}, false, 1, 0.1f});
  // The caller in Build drops the returned animator, so code that drives the speech window has to
  // get it from the window's node.
  ShowInState(animator, line, "TextOpen");
  return animator;
}

// A row of rewards bound to the list at `target`: one cell a slot with its icon, name and count;
// an empty slot (`filled` false) shows nothing. `reward` is the path of the reward in a slot's data.
void RewardList(const std::string& name, Node* parent, Vector2 position, const std::string& target,
                const std::string& reward, const std::string& filled) {
  // The list's name matters beyond display: BuildDialogs finds some of these lists again by name
  // with Find, since nothing is returned here.
  Node* list = layout::Row(name, parent, position, {1100, 110}, 6);
  Node* cell = layout::Rect("Slot", list, {0, 0}, {130, 110});
  // The cell is a pattern to be repeated, so it stays inactive and does not show as a slot of its
  // own.
  cell->SetActive(false);
  Node* content = layout::Rect("Reward", cell, {0, 0}, {130, 110});
  // The condition is put on the inner node and not on the cell, so an empty slot still keeps its
  // place in the row and the rewards after it do not move up.
  layout::ShownWhen(content, filled);
  // The path is assembled from `reward`. With "*.Reward" the icon binds to
  // "{*.Reward.RewardImageId}"; with "*", where the slot itself is the reward, it binds to
  // "{*.RewardImageId}". The name and the count follow the same pattern, so a count of 3 reads
  // "×3".
  layout::BoundPicture("Icon", content, {0, 20}, {60, 60}, "{" + reward + ".RewardImageId}", "Icon");
  layout::BoundText("Name", content, {0, -25}, {130, 30}, "{" + reward + ".RewardName}", 18);
  layout::BoundText("Count", content, {0, -48}, {130, 20}, "×{" + reward + ".Count}", 18);
  layout::Repeat(list, target, cell->AddComponent<core::repeater::RepeatItem>());
}

// One blank chart picture per map id of the master's stages (at least one).
std::vector<engine::media::SpritePtr> MapPictures() {
  // Starting at 1 gives one picture even when the master data or its stage table is missing, or
  // when the rows hold no larger map id.
  int32_t maps = 1;
  auto master = api::DataManager::Master();
  // The table is reached by casting the master object to its full type, so the cast holds only
  // while DataManager::Master() hands out a types::master::All.
  std::shared_ptr<const api::types::master::Stages> table =
      master ? static_cast<const api::types::master::All&>(*master).Stages() : nullptr;
  if (table)
    for (const auto& row : table->Items())
      if (row) maps = std::max(maps, row->MapId());
  std::vector<engine::media::SpritePtr> pictures;
  // The loop runs to the highest map id, not over the ids in use. Stages on maps 1 and 3 give
  // three pictures, Map/1 to Map/3, so the picture of map n is at index n - 1 even where the ids
  // have gaps.
  for (int32_t i = 1; i <= maps; ++i) {
    auto sprite = std::make_shared<engine::media::Sprite>();
    sprite->SetName("Map/" + std::to_string(i));
    pictures.push_back(sprite);
  }
  return pictures;
}

// Sets up the scrolling list of stage banners: a masked viewport, a content node that moves inside
// it, and one banner template that a repeater copies for each entry of Scene.CurrentStageChildren.
// HomeScene::LoadAsync changes that list, notifies the binding and then resets the view, which it
// reaches through the pointer stored at the end.
void BuildQuestBanners(HomeScene* home, Node* root) {
  using home::questbanner::QuestBannerItem;
  using home::questbanner::QuestBannerLayout;
  using home::questbanner::QuestBannerView;
  // A viewport 620 high; banners 130 high, 40 apart, at x 784 of the content's left edge.
  Node* viewNode = Target("QuestBanner", root, {1250, 540}, {1100, QuestBannerView::kViewport});
  // The image is made transparent but kept, because drags that start between the banners need a
  // surface to land on.
  viewNode->GetComponent<engine::ui::Image>()->color = kHitArea;
  auto* view = viewNode->AddComponent<QuestBannerView>();
  view->viewport = viewNode->GetRectTransform();
  viewNode->AddComponent<engine::ui::RectMask2D>();
  // With inertia off, the content does not coast on after the finger lets go.
  view->inertia = false;
  Node* contentNode = Node::Create("Content", viewNode);
  auto* content = contentNode->AddComponent<engine::RectTransform>();
  // Anchors and pivot are all at the top-left corner, so at anchored position {0, 0} the content's
  // top edge meets the viewport's top edge.
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({0, 1});
  content->SetPivot({0, 1});
  // Four banners need only three gaps, so one spacing is taken off: 4 * 170 - 40 = 640, slightly
  // more than the viewport's 620.
  content->SetSizeDelta({1100, 4 * QuestBannerView::kItemPitch - QuestBannerView::kSpacing});
  auto* layout = contentNode->AddComponent<QuestBannerLayout>();
  layout->spacing = QuestBannerView::kSpacing;
  view->content = content;
  // At the view's right edge, clear of the banners at rest.
  Node* bar = Target("Scrollbar", viewNode, {1090, 310}, {20, QuestBannerView::kViewport});
  // The bar is 20 wide around x 1090, so it covers x 1080 to 1100, the last strip of the view.
  view->verticalScrollbar = bar->AddComponent<engine::ui::Scrollbar>();

  // The height is the pitch less the gap, 170 - 40 = 130, and the y of -65 is half of it. Once the
  // anchors below are moved to the content's top-left corner, the banner's top edge lies flush
  // with the content's top.
  Node* banner = Box("Banner", contentNode, {QuestBannerView::kRestX, -65}, {600, QuestBannerView::kItemPitch - QuestBannerView::kSpacing});
  banner->SetActive(false);
  banner->GetRectTransform()->SetAnchorMin({0, 1});
  banner->GetRectTransform()->SetAnchorMax({0, 1});
  // The plate belongs to the banner itself, not to the Stage node below, so a filler row still
  // shows its plate while its texts are hidden.
  banner->AddComponent<engine::ui::Image>()->color = engine::Color{0.1f, 0.2f, 0.35f, 0.9f};  // the banner's plate
  banner->AddComponent<engine::ui::CanvasGroup>();
  // A stage's banner shows its texts; a filler row shows none.
  Node* stage = layout::Rect("Stage", banner, {0, 0}, {600, QuestBannerView::kItemPitch - QuestBannerView::kSpacing});
  layout::ShownWhen(stage, "*.IsValid");
  layout::BoundText("Label", stage, {-150, 30}, {280, 40}, "{*.Label1}", 24);
  layout::BoundText("Name", stage, {0, -20}, {560, 50}, "{*.Name}", 32);
  auto* item = banner->AddComponent<QuestBannerItem>();
  auto* repeater = contentNode->AddComponent<core::repeater::Repeater>();
  // The path has to match the property name that HomeScene::RegisterReflection registers and the
  // path that LoadAsync notifies. If one of them is renamed alone, the banners no longer follow
  // the stage tree.
  repeater->Target = "Scene.CurrentStageChildren";
  repeater->ElementTemplate = item;
  // The frame is a child of the view and not of the content, so it stays in the middle of the 1100
  // by 620 viewport while the banners scroll past. It starts hidden and is handed to the view
  // through SelectedObjects.
  Node* selected = Box("Selected", viewNode, {550, 310}, {640, 140});
  selected->SetActive(false);
  view->SelectedObjects.emplace_back(selected);
  // LoadAsync skips its reset when this pointer is empty, so a missing assignment would show as a
  // list that never takes its starting position, not as a crash.
  home->QuestBannerView = view;
}

// The battle situation of the selected stage: one row a wave, each of its five selectors showing
// the wave's value.
void BattleSituation(Node* window) {
  using battlesituation::Wave;
  // Each wave becomes a copy of one template row. The Wave component on that row holds pointers to
  // its five selectors, so they must be filled in before the row is handed to Repeat at the end.
  Node* list = layout::Column("BattleSituation", window, {0, -260}, {1000, 140}, 4);
  Node* row = layout::Rect("Wave", list, {0, 0}, {1000, 60});
  row->SetActive(false);
  auto* wave = row->AddComponent<Wave>();
  Node* cells = layout::Row("Situation", row, {0, 0}, {1000, 60}, 10);
  // Creates one cell of the row with its selector. Five cells of 190 take 950 of the row's 1000.
  // The cells are added in the order of the calls: starting distance, weather, landform, sea
  // level, part of the day.
  auto selector = [cells](const std::string& name) {
    Node* node = layout::Rect(name, cells, {0, 0}, {190, 60});
    return node->AddComponent<core::selector::Selector>();
  };
  // The starting distance: one of four, shown while the wave starts there.
  wave->DefaultPositionSelector = selector("DefaultPosition");
  Node* position = wave->DefaultPositionSelector->GetNode();
  const std::pair<const char*, const char*> distances[] = {{"IsShortDistance", "短距離"},
                                                           {"IsMiddleDistance", "中距離"},
                                                           {"IsLongDistance", "長距離"},
                                                           {"IsSuperLongDistance", "超長距離"}};
  // The four labels lie on top of each other in one cell and are told apart by their conditions
  // alone, so texts would overlap if two conditions held for the same wave. The node's name is the
  // condition without its "Is": "IsShortDistance" gives a node "ShortDistance" bound to
  // "*.IsShortDistance".
  for (const auto& [condition, text] : distances) {
    Node* shown = layout::Rect(std::string(condition).substr(2), position, {0, 0}, {190, 60});
    layout::ShownWhen(shown, std::string("*.") + condition);
    layout::BoundText("Name", shown, {0, 0}, {190, 60}, text, 24);
  }
  // The table pairs a pointer to the Wave member with the name used both for the cell and in the
  // path, so "Weather" fills WeatherSelector and shows "{*.Weather.Name}". A further value of this
  // kind needs a line here and a member in Wave, and the row has just 50 units of width left.
  const std::pair<engine::Ref<core::selector::Selector> Wave::*, const char*> environments[] = {
      {&Wave::WeatherSelector, "Weather"},
      {&Wave::LandformSelector, "Landform"},
      {&Wave::SeaLevelSelector, "SeaLevel"},
      {&Wave::DayPartSelector, "DayPart"}};
  for (const auto& [field, name] : environments) {
    wave->*field = selector(name);
    layout::BoundText("Name", (wave->*field)->GetNode(), {0, 0}, {190, 60}, std::string("{*.") + name + ".Name}", 24);
  }
  layout::Repeat(list, "Scene.SelectedStage.AllWaves", wave);
}

// The weekly quest pop-up: its pages one at a time, the next one by its button.
void BuildWeeklyQuest(Node* dialogs, Node* opener) {
  using home::popup::graphic::weeklyquest::SwapActiveGameObject;
  // The first argument of DialogParts::Home is 0 here because no action buttons are wired. In the
  // dialogs of BuildDialogs it equals the number of calls in the list given to WireDialog, so the
  // two have to be changed together.
  DialogBox* dialog = layout::DialogFrame(
      "WeeklyQuest", dialogs, layout::DialogParts::Home(0, "ウィークリークエスト", "今週のクエストの案内です。"));
  Node* window = dialog->WindowRect->GetNode();
  Node* pagesNode = layout::Rect("Pages", window, {0, -60}, {900, 360});
  auto* pages = pagesNode->AddComponent<SwapActiveGameObject>();
  // The pages lie on top of each other, and SwapActiveGameObject switches between the entries of
  // its List. They are appended in page order, which makes Page1 the first entry.
  for (int i = 1; i <= 2; ++i) {
    Node* page = layout::Rect("Page" + std::to_string(i), pagesNode, {0, 0}, {900, 360});
    layout::BoundPicture("Picture", page, {0, 0}, {900, 360}, "Home/WeeklyQuest/Page" + std::to_string(i));
    pages->List.emplace_back(page);
  }
  Node* next = Target("NextPage", dialog->GetNode(), {960, 250}, {200, 80});
  // The cast picks the form of ChangeImage that takes no argument, which is what a plain click
  // listener can call.
  next->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(
      pages, static_cast<void (SwapActiveGameObject::*)()>(&SwapActiveGameObject::ChangeImage));
  layout::Caption(next, "次へ");
  layout::KeepInLayout(dialog);
  // The opener gets its Button here and not where it is created, because the dialog it opens does
  // not exist until now. Build must hand it over without a Button of its own.
  opener->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(dialog, &DialogBox::Open);
}

// Creates the dialogs of the screen below one node that covers it and stores each in HomeScene,
// except the weekly quest, which is opened by its own button alone. The frames read
// Scene.SelectedStage through bindings, so one dialog serves whichever stage is selected.
void BuildDialogs(HomeScene* home, Node* root, Node* weeklyQuest) {
  using layout::Call;
  using layout::Closes;
  using layout::DialogParts;
  Node* dialogs = Box("Dialogs", root, {960, 540}, {1920, 1080});
  home->Dialogs = dialogs;

  home->StageDialog = layout::DialogFrame(
      "StageDialog", dialogs, DialogParts::Home(3, "{Scene.SelectedStage.Name}", "{Scene.SelectedStage.BannerTitle}"));
  Node* window = home->StageDialog->WindowRect->GetNode();
  // The two lists differ in shape. A probability slot wraps its reward and counts as filled by its
  // Probability, while a first-time slot is the reward itself and counts as filled by its Count.
  RewardList("StageProbabilityItems", window, {0, 60}, "Scene.StageProbabilityItems", "*.Reward", "*.Probability");
  RewardList("StageFirstItems", window, {0, -80}, "Scene.StageFirstItems", "*", "*.Count");
  BattleSituation(window);
  // The list holds the actions and the last argument is the close button. Closing goes through
  // HomeScene::CloseStageDialog here, whereas the dialogs that use Closes call no method of the
  // home screen for it.
  layout::WireDialog(home->StageDialog.Get(),
                     {Call("ストーリー", home, &HomeScene::StartStoryOnly), Call("ノーマル", home, &HomeScene::StartStoryBattle),
                      Call("バトル", home, &HomeScene::StartBattleOnly)},
                     Call("閉じる", home, &HomeScene::CloseStageDialog));
  home->StoryOnlyDialogBox = layout::DialogFrame(
      "StoryOnlyDialog", dialogs, DialogParts::Home(1, "{Scene.SelectedStage.Name}", "ストーリーを閲覧します。"));
  layout::WireDialog(home->StoryOnlyDialogBox.Get(), {Call("開始", home, &HomeScene::StartStoryOnly)},
                     Call("閉じる", home, &HomeScene::CloseStoryOnlyDialogBox));
  home->TrainingQuestDialog = layout::DialogFrame(
      "TrainingQuestDialog", dialogs,
      DialogParts::Home(1, "{Scene.SelectedStage.Name}", "{Scene.SelectedStage.BannerTitle}"));
  window = home->TrainingQuestDialog->WindowRect->GetNode();
  RewardList("ItemList", window, {0, 60}, "Scene.ProbabilityItems", "*.Reward", "*.Probability");
  // This list has the same position as ItemList above, so HomeScene is given both nodes and can
  // show one in place of the other. With both visible, their rewards would cover each other.
  RewardList("ItemSmallList", window, {0, 60}, "Scene.SmallProbabilityItems", "*.Reward", "*.Probability");
  RewardList("FirstItemList", window, {0, -80}, "Scene.FirstItems", "*", "*.Count");
  // The names given to Find must match those passed to RewardList above. The search starts at this
  // dialog's own window, so the guerrilla dialog can use the names ItemList and ItemSmallList
  // again without a clash.
  home->TraningDialogItemList = window->Find("ItemList");
  home->TraningDialogItemSmallList = window->Find("ItemSmallList");
  home->TraningDialogFirstItemList = window->Find("FirstItemList");
  layout::WireDialog(home->TrainingQuestDialog.Get(), {Call("出撃", home, &HomeScene::MoveTraningBattle)},
                     Call("閉じる", home, &HomeScene::CloseTrainingQuestDialog));
  home->GuerrillaBattleDialog = layout::DialogFrame(
      "GuerrillaBattleDialog", dialogs, DialogParts::Home(1, "{Scene.SelectedStage.Name}", "ゲリラバトル"));
  window = home->GuerrillaBattleDialog->WindowRect->GetNode();
  RewardList("ItemList", window, {0, 60}, "Scene.ProbabilityItems", "*.Reward", "*.Probability");
  RewardList("ItemSmallList", window, {0, 60}, "Scene.SmallProbabilityItems", "*.Reward", "*.Probability");
  home->GuerrillaDialogItemList = window->Find("ItemList");
  home->GuerrillaDialogItemSmallList = window->Find("ItemSmallList");
  layout::WireDialog(home->GuerrillaBattleDialog.Get(), {Call("出撃", home, &HomeScene::MoveGuerrillaBattle)},
                     Call("閉じる", home, &HomeScene::GuerrillaBattleDialogClose));
  home->StageStartDialog = layout::DialogFrame("StageStartDialog", dialogs, DialogParts::Home(2, "確認", ""));
  // The description and the AP text are kept as separate pointers so that HomeScene can write to
  // them directly; unlike the stage's name in other dialogs, they have no binding path.
  home->StageStartDialogDescription = home->StageStartDialog->Description;
  home->StageStartDialogApText = layout::BoundText("ApText", home->StageStartDialog->GetNode(), {0, 60}, {400, 50}, "");
  layout::WireDialog(home->StageStartDialog.Get(), {Closes("いいえ"), Call("はい", home, &HomeScene::MoveBattle)});
  home->ApDialog =
      layout::DialogFrame("ApDialog", dialogs, DialogParts::Home(2, "AP不足", "APが不足しています。\nAPを回復しますか？"));
  layout::WireDialog(home->ApDialog.Get(), {Closes("閉じる"), Call("回復", home, &HomeScene::ApRecover)});
  home->AdditionCountDialog = layout::DialogFrame(
      "AdditionCountDialog", dialogs,
      DialogParts::Home(2, "挑戦回数の回復", "本日の挑戦回数が上限に達しました。\n挑戦回数を回復しますか？"));
  layout::WireDialog(home->AdditionCountDialog.Get(), {Closes("閉じる"), Call("回復", home, &HomeScene::StageCountAdd)});
  home->DoNotSortie = layout::DialogFrame(
      "DoNotSortie", dialogs,
      DialogParts::Home(2, "所持数の上限",
                        "アドミラルかバトルアークの所持数が上限を超えています。\n除隊か解体で所持数を減らしてください。"));
  using home::donotsortiedialog::DismissOrDismantleChangeScene;
  // The two scene changes belong to this component and not to HomeScene, so it is added to the
  // dialog's node first and then serves as the target of both buttons.
  auto* buttons = home->DoNotSortie->GetNode()->AddComponent<DismissOrDismantleChangeScene>();
  layout::WireDialog(home->DoNotSortie.Get(),
                     {Call("除隊", buttons, &DismissOrDismantleChangeScene::ChangeDismissScene, true),
                      Call("解体", buttons, &DismissOrDismantleChangeScene::ChangeDismantleScene, true)});
  BuildWeeklyQuest(dialogs, weeklyQuest);
}

// Builds the AP gauge and the list of building docks. The gauge is a StatusBar fed by a binder
// from the player's stamina and its maximum; the dock list repeats one cell over
// Docks.ShipbuildingProgresses.
void BuildStatus(Node* root) {
  using controls::statusbar::SliderExtension;
  using controls::statusbar::StatusBar;
  using controls::statusbar::StatusBarBinder;
  Node* ap = Box("ApGauge", root, {300, 1000}, {400, 40});
  auto* bar = ap->AddComponent<StatusBar>();
  // The value may be larger than its maximum here. The "Over" rectangle given to the slider
  // extension below is a second one, laid over the whole gauge.
  bar->_canOverValue = true;
  bar->_textValue = Node::Create("Text", ap)->AddComponent<engine::ui::Text>();
  Node* gauge = Box("Gauge", ap, {200, 20}, {400, 40});
  bar->_gauge = gauge->AddComponent<engine::ui::Slider>();
  bar->_gauge->interactable = false;  // a display: the finger does not move it
  bar->_gaugeImage = gauge->AddComponent<engine::ui::Image>();
  // The gauge takes no taps, so they reach whatever lies behind it.
  bar->_gaugeImage->raycastTarget = false;
  bar->_sliderEx = gauge->AddComponent<SliderExtension>();
  bar->_sliderEx->_fillRect = Box("Over", gauge, {200, 20}, {400, 40})->GetRectTransform();
  // Comes after the text, gauge, image and fill rectangle have been assigned; a part added to the
  // bar later on belongs above this call.
  bar->RefreshSize();
  auto* binder = ap->AddComponent<StatusBarBinder>();
  binder->CurrentValue = "User.Profile.Stamina";
  binder->MaxValue = "User.Profile.MaxStamina";

  using home::statusbar::DockItem;
  using home::statusbar::Docks;
  Node* docks = Target("Docks", root, {300, 150}, {400, 200});
  docks->GetComponent<engine::ui::Image>()->color = kHitArea;
  auto* list = docks->AddComponent<Docks>();
  // Docks takes a Target and an ElementTemplate itself, so no separate Repeater is added to this
  // node.
  list->Target = "Docks.ShipbuildingProgresses";
  // With cells 60 high and 4 between them, three cells take 3 * 60 + 2 * 4 = 188 of the list's
  // 200.
  docks->AddComponent<engine::ui::VerticalLayoutGroup>()->spacing = 4;
  Node* cell = layout::Rect("Dock", docks, {0, 0}, {400, 60});
  cell->SetActive(false);
  layout::BoundText("Name", cell, {-120, 0}, {150, 50}, "{*.DockName}");
  // The expanded cell adds the dock's progress.
  Node* detail = layout::Rect("Detail", cell, {80, 0}, {240, 50});
  layout::BoundText("Progress", detail, {0, 0}, {240, 50}, "{*.ProgressPercentDisplay}");
  // The animator goes on the cell, next to the DockItem added below, and the detail is the part it
  // shows. Its pointer is not kept, so it has to be looked up on the cell.
  DockAnimator(cell, detail);
  list->ElementTemplate = cell->AddComponent<DockItem>();
}

// The player's status panels under a mask: a tap shows the next one at the container's origin.
void BuildStatusPanels(Node* root) {
  using controls::statusbar::ClickObjectChange;
  Node* frame = Target("StatusPanels", root, {300, 880}, {400, 120});
  frame->GetComponent<engine::ui::Image>()->color = kHitArea;
  frame->AddComponent<engine::ui::RectMask2D>();
  // The panels side by side from the container's origin at the frame's centre; a panel's
  // anchored x is its offset from there.
  Node* contents = layout::Rect("Contents", frame, {0, 0}, {800, 120});
  // With the pivot on its left edge and its position at {0, 0}, the container begins at the
  // frame's centre and runs to the right.
  contents->GetRectTransform()->SetPivot({0, 0.5f});
  auto panel = [contents](const std::string& name, float x) {
    Node* node = layout::Rect(name, contents, {x, 0}, {400, 120});
    // Anchoring to the container's left edge makes x count from there. Player at 0 is centred in
    // the frame and fills its 400 units; Experience at 400 begins where the frame ends, so the
    // mask hides it until the container has moved 400 to the left.
    node->GetRectTransform()->SetAnchorMin({0, 0.5f});
    node->GetRectTransform()->SetAnchorMax({0, 0.5f});
    return node;
  };
  Node* player = panel("Player", 0);
  layout::BoundText("Name", player, {0, 25}, {380, 50}, "{User.Profile.Name}");
  layout::BoundText("Level", player, {0, -25}, {380, 50}, "Lv.{User.Profile.Level}");
  Node* experience = panel("Experience", 400);
  layout::BoundText("Next", experience, {0, 0}, {380, 50},
                    "EXP {User.Profile.CurrentExperimentPointDisplay} / {User.Profile.NextExperimentPointDisplay}");
  auto* change = frame->AddComponent<ClickObjectChange>();
  change->_contents = contents->GetRectTransform();
  // The button shares its node with the transparent image, so a tap anywhere in the frame changes
  // the panel.
  frame->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(change, &ClickObjectChange::ChangeItem);
}

// The most advanced building dock and its remaining time, while a dock is building.
void BuildDockDisplay(Node* root) {
  Node* display = Box("DockDisplay", root, {300, 290}, {400, 60});
  // The last argument reverses the condition: the display shows while IsNoDock is false.
  // HomeScene::SetDockStatus sets that flag together with the DockDisplay that both texts read
  // from.
  layout::ShownWhen(display, "Scene.IsNoDock", true);
  layout::BoundText("Name", display, {-120, 0}, {150, 50}, "{Scene.DockDisplay.DockName}");
  layout::BoundText("Time", display, {80, 0}, {240, 50}, "{Scene.DockProgressTimeDisplay}");
}

// A picker of nine pictures in a column under a mask; after a drag it settles on the nearest of
// its five slots.
void BuildPicker(Node* root) {
  using controls::scrollview::ScrollView;
  constexpr float kEntry = 60;
  constexpr int kEntries = 9;
  // The view is four entries high, 4 * 60 = 240, while the content is nine, 9 * 60 = 540, so the
  // content has 300 units to travel.
  Node* viewNode = Target("Picker", root, {625, 300}, {140, 4 * kEntry});
  viewNode->GetComponent<engine::ui::Image>()->color = kHitArea;
  viewNode->AddComponent<engine::ui::RectMask2D>();
  auto* view = viewNode->AddComponent<ScrollView>();
  view->viewport = viewNode->GetRectTransform();
  view->horizontal = false;
  view->inertia = false;
  Node* contentNode = Node::Create("Content", viewNode);
  auto* content = contentNode->AddComponent<engine::RectTransform>();
  content->SetAnchorMin({0.5f, 1});
  content->SetAnchorMax({0.5f, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({140, kEntry * kEntries});
  for (int i = 0; i < kEntries; ++i) {
    // The y is the entry's centre below the content's top: -30 for the first, -90 for the second
    // and -510 for the ninth, whose slot ends exactly at the content's lower edge, -540. Each
    // picture is 56 high, which leaves 4 between neighbours, and the picture numbers begin at 1.
    auto* picture = layout::BoundPicture("Entry", contentNode, {0, -kEntry / 2 - kEntry * static_cast<float>(i)},
                                         {120, kEntry - 4}, "Home/Picker/" + std::to_string(i + 1));
    auto* rect = picture->GetNode()->GetRectTransform();
    // Box-like positions elsewhere count from other points; here the anchors are moved to the
    // content's top centre so that the negative y values above count down from its top edge.
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
  }
  view->content = content;
}

// Builds the strip of banners that moves on by itself or by its arrows. The repeater fills the
// content from Master.Banners.Items, the Slider moves it, and SliderDots gets a pattern from which
// to show the position.
void BuildBanners(Node* root) {
  using controls::banner::Slider;
  using controls::banner::SliderDots;
  using controls::banner::SliderItem;
  Node* strip = Target("BannerSlider", root, {300, 700}, {440, 160});
  strip->GetComponent<engine::ui::Image>()->color = kHitArea;
  auto* slider = strip->AddComponent<Slider>();
  slider->_spacing = 20;
  slider->_autoScrollMode = true;
  slider->_autoScrollIntervalSec = 5;
  // The content is one banner wide and centred in the strip, which leaves a margin of 20 on the
  // left and right and 10 above and below.
  Node* content = Box("Content", strip, {220, 80}, {400, 140});
  slider->_content = content->GetRectTransform();
  // A banner takes the tap that opens its address; its picture shows it.
  Node* cell = Target("Banner", content, {0, 0}, {400, 140});
  cell->GetComponent<engine::ui::Image>()->color = kHitArea;
  cell->SetActive(false);
  // The slider's item, the tap handler and the repeater's item all sit on the same template, so
  // each copied banner carries the three together.
  cell->AddComponent<SliderItem>();
  cell->AddComponent<home::banner::BannerClick>();
  layout::BoundPicture("Picture", cell, {0, 0}, {400, 140}, "{*.Address}");
  auto* repeater = content->AddComponent<core::repeater::Repeater>();
  repeater->Target = "Master.Banners.Items";
  repeater->ElementTemplate = cell->AddComponent<core::repeater::RepeatItem>();
  // A y of -20 puts the dots below the strip's lower edge, clear of the pictures.
  Node* dots = Box("Dots", strip, {220, -20}, {400, 20});
  auto* sliderDots = dots->AddComponent<SliderDots>();
  // The pattern dot hangs on the root and not on Dots, so it is not counted among the children of
  // the row it is copied for. It stays inactive, as the other templates do.
  Node* dot = Box("Dot", root, {0, 0}, {20, 20});
  dot->AddComponent<engine::ui::Button>();
  dot->SetActive(false);
  sliderDots->SliderDotPrefab = dot;
  slider->_sliderDots = sliderDots;
  // The arrows at the strip's ends, over the banners' edges.
  Node* prev = Target("PrevArrow", strip, {20, 80}, {40, 80});
  // Both arrows are added after the content, which places them behind it in the strip's child
  // order and so over the banners where they overlap.
  prev->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(slider, &Slider::Prev);
  layout::Caption(prev, "前へ", 18);
  Node* next = Target("NextArrow", strip, {420, 80}, {40, 80});
  next->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(slider, &Slider::Next);
  layout::Caption(next, "次へ", 18);
}

// A button of the rows along the bottom edge that opens the screen at `address`, captioned with
// the screen's name; six to a row, further rows above. The node is named `name`, else the address.
void MoveSceneButton(HomeScene* home, Node* row, const std::string& caption, const std::string& address,
                     const std::string& name = "") {
  // The place follows from the number of buttons already in the row, so the order of the calls is
  // the order on screen and the row must hold no other children. The seventh button has n = 6: 6 %
  // 6 = 0 gives x 80, and 6 / 6 = 1 in whole numbers gives y 120, the start of the second line.
  const int n = static_cast<int>(row->ChildCount());
  const float x = 80.0f + 170 * static_cast<float>(n % 6);
  const float y = 40.0f + 80 * static_cast<float>(n / 6);
  // An explicit name is for addresses that carry parameters, such as the boxes, whose address
  // would make an awkward node name.
  Node* button = Target(name.empty() ? address : name, row, {x, y}, {160, 70});
  // The address is stored with the listener and passed to HomeScene::MoveScene on each tap, so one
  // method serves all these buttons.
  button->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(home, &HomeScene::MoveScene, address);
  layout::Caption(button, caption, 22);
}

// The buttons that open other screens by their address.
void BuildMoveSceneButtons(HomeScene* home, Node* root) {
  // Eleven buttons follow: six on the bottom line and five above it, the last at x 760 and y 120.
  Node* row = Box("MoveScene", root, {1360, 40}, {1100, 80});
  MoveSceneButton(home, row, "訓練所", "TrainingRoomTop");
  MoveSceneButton(home, row, "造船所", "Shipyard");
  MoveSceneButton(home, row, "ショップ", "Shop");
  MoveSceneButton(home, row, "情報解析室", "Gacha");
  MoveSceneButton(home, row, "プレゼント", "PresentBox");
  MoveSceneButton(home, row, "ミッション", "Mission");
  MoveSceneButton(home, row, "フレンド", "Friend");
  // The boxes open to browse.
  MoveSceneButton(home, row, "アドミラル一覧", "scene://AdmiralBox?Count=0", "AdmiralBox");
  MoveSceneButton(home, row, "バトルアーク一覧", "scene://BattlearkBox?Count=0", "BattlearkBox");
  MoveSceneButton(home, row, "アドミラルラウンジ", "AdmiralLounge");
  MoveSceneButton(home, row, "総提督室", "AdmiralRoom");
}

}  // namespace

Node* HomeLayout::Build() {
  Node* root = Box(HomeScene::kSceneName, nullptr, {960, 540}, {1920, 1080});
  // The root stays inactive while the helpers wire references between the components, so none of
  // them starts to run with fields that are still empty. It is switched on as the last step.
  root->SetActive(false);
  root->AddComponent<engine::ui::Canvas>();
  // Registered before the component is added, since the binding paths set up below refer to the
  // names that this call registers. Calling it again from InitializeAsync does nothing more.
  HomeScene::RegisterReflection();
  auto* home = root->AddComponent<HomeScene>();

  Node* chart = Box("Map", root, {500, 540}, {800, 800});
  auto* map = chart->AddComponent<home::map::Map>();
  map->SpriteRenderer = chart->AddComponent<engine::ui::SpriteRenderer>();
  // The marker hangs below MovePosition, so the map can move it by moving this one node.
  map->MovePosition = Node::Create("MovePosition", chart);
  Node* marker = Node::Create("PositionIndicator", map->MovePosition.Get());
  map->PositionIndicator = InAnimator(marker, layout::Rect("Marker", marker, {0, 0}, {60, 60}));
  // The number of pictures is fixed at this moment from the master data held now; it is not
  // counted again while this tree lives.
  map->MapList = MapPictures();
  home->Map = map;

  BuildQuestBanners(home, root);
  // The back button of the stage tree shows while "Open" is set (below the root).
  Node* back = Box("BackButton", root, {700, 900}, {120, 120});
  Node* backButton = layout::Target("Button", back, {0, 0}, {120, 120});
  backButton->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(home, &HomeScene::MoveBack);
  layout::Caption(backButton, "戻る");
  // The animator is on the outer box and the part it shows is the button inside, so the box stays
  // in place while the button is hidden.
  home->BackButton = OpenAnimator(back, backButton);

  Node* advisor = Target("MessageTextWindow", root, {300, 400}, {500, 200});
  auto* window = advisor->AddComponent<home::messagetextwindow::MessageTextWindow>();
  // The favourite admiral who speaks, beside the window.
  layout::BoundPicture("Face", advisor, {-310, 0}, {100, 100}, "{User.Profile.FavoriteAdmiralDisplay.ImageId}UI/Icon.png");
  // The line breaks at the window's width, inside its margins.
  window->Message = layout::BoundText("Message", advisor, {0, 0}, {460, 170}, "", 26);
  // The animated part is the text's node and not the window, so the window still takes taps while
  // no line shows.
  SpeechAnimator(advisor, window->Message->GetNode());
  advisor->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(
      window, &home::messagetextwindow::MessageTextWindow::Click);
  home->MessageTextWindow = window;

  BuildStatus(root);
  BuildDockDisplay(root);
  BuildStatusPanels(root);
  // The guerrilla battle's entry, shown while the screen says it runs.
  Node* guerrilla = Target("GuerrillaBattleButton", root, {700, 700}, {200, 90});
  guerrilla->AddComponent<controls::guerrillabattle::GuerrillaBattleButton>();
  guerrilla->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(home, &HomeScene::GuerrillaBattleDialogOpen);
  layout::BoundText("Label", guerrilla, {0, 0}, {200, 90}, "ゲリラバトル");
  // LoadAsync sets this flag to false on arrival, so the button stays hidden until the flag
  // changes and the binding learns of it.
  layout::ShownWhen(guerrilla, "Scene.IsGuerrillaBattleDisplay");
  BuildBanners(root);
  BuildPicker(root);
  // Opens the weekly quest pop-up.
  Node* weeklyQuest = Target("WeeklyQuestButton", root, {625, 560}, {140, 70});
  // Gets no Button here: BuildWeeklyQuest adds it when it connects the dialog. That is why this
  // node must exist before BuildDialogs is called.
  layout::Caption(weeklyQuest, "ウィークリー", 22);
  BuildMoveSceneButtons(home, root);
  // The dialogs come last among the root's children, so they lie over the widgets built before
  // them.
  BuildDialogs(home, root, weeklyQuest);
  root->SetActive(true);
  return root;
}

void HomeLayout::Register() {
  // Build is not run here but each time the scene is opened, so every visit gets a fresh tree. Its
  // returned root is not needed, as the nodes already belong to the scene being built.
  engine::SceneManager::RegisterScene(HomeScene::kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace kavro::scenes::home
