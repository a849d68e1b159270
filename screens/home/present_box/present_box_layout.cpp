/*
 * Builds the present box screen and registers its builder under the scene's name. Build makes the
 * two tabs, a list of waiting presents and a list of received ones, the button for receiving all,
 * and the dialogs, and stores them in the scene's fields. Rows and dialog lines are inactive
 * templates repeated over data paths. Taps go to methods of PresentBoxScene or of the row's
 * PresentItem, while the animator's states decide which list is visible.
 */
#include "binding/repeat_item.h"
#include "binding/repeater.h"
#include "binding/text_binders.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "screens/home/present_box/present_box_scene.h"
#include "shell/layout_dialog.h"
#include "shell/layout_groups.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::home::present_box {

namespace {

using engine::Node;

// A tab of the two lists: a changed choice tells the screen.
class PresentTab : public engine::CloneableComponent<PresentTab, core::selector::SelectItem> {
 public:
  // Ids 1 and 2 are the ones Build assigns; another id does nothing.
  void OnTap() override {
    auto* screen = GetComponentInParent<PresentBoxScene>(true);
    if (!screen) return;
    if (GetId() == 1) screen->NoReceiveClick();
    if (GetId() == 2) screen->ReceiveHistoryClick();
  }
};

// The target's type is deduced, so the same helper serves methods of the scene and of a row. It
// fixes the size at 200 by 90.
template <class T, class M>
Node* Button(const std::string& name, Node* parent, engine::Vector2 position, T* target, M method) {
  return layout::Button(name, parent, position, {200, 90}, target, method);
}

// A scrolled list of rows bound to `target`, each with its present's name; a waiting present's
// row has the button its kind offers: a use present is used, any other received.
PresentBoxScene::ScrollRectEx* List(const std::string& name, Node* parent, const std::string& target, bool shown) {
  Node* list = layout::Rect(name, parent, {-200, -60}, {1400, 800});
  // This flag does two jobs: it sets the list's visibility at the start and, further down, picks
  // the kind of row. Only the waiting list is built with true.
  list->SetActive(shown);
  auto* scroll = list->AddComponent<PresentBoxScene::ScrollRectEx>();
  list->AddComponent<engine::ui::RectMask2D>();
  Node* content = layout::Column("Content", list, {0, 0}, {1400, 800}, 10);
  scroll->content = content->GetRectTransform();
  Node* row = layout::Rect("Row", content, {0, 0}, {1300, 150});
  // Inactive, so that the template does not show as a row without a present.
  row->SetActive(false);
  auto* item = row->AddComponent<PresentItem>();
  layout::BoundText("Name", row, {-300, 20}, {600, 60}, "{*.Present.Name}");
  layout::BoundText("Description", row, {-300, -40}, {600, 50}, "{*.Present.Description}", 22);
  if (shown) {
    Node* receive = Button("Receive", row, {500, 0}, item, &PresentItem::Receive);
    layout::Caption(receive, "受け取る");
    // The last argument turns the condition round: this button shows when the present is not a use
    // present. Receive and Use lie on the same spot, so their conditions must stay opposites or
    // the two would overlap.
    layout::ShownWhen(receive, "*.IsUsePresent", true);
    Node* use = Button("Use", row, {500, 0}, item, &PresentItem::UsePresentItem);
    layout::Caption(use, "使用する");
    layout::ShownWhen(use, "*.IsUsePresent");
  } else {
    // A received present has nothing left to press, so the date stands where the buttons would be.
    layout::BoundText("ReceivedDate", row, {450, 0}, {300, 60}, "{*.Present.ReceivedDateDisplay}", 22);
  }
  layout::Repeat(content, target, item);
  return scroll;
}

Node* Build() {
  PresentBoxScene::RegisterReflection();
  Node* root = layout::ScreenRoot(PresentBoxScene::kSceneName);
  auto* s = root->AddComponent<PresentBoxScene>();

  Node* tabs = layout::Rect("Tabs", root, {-200, 420}, {600, 100});
  s->Selector = tabs->AddComponent<core::selector::Selector>();
  const char* names[] = {"NoReceive", "ReceiveHistory"};
  const char* captions[] = {"未受け取り", "受け取り履歴"};
  for (int id = 1; id <= 2; ++id) {
    // The two centres are -150 and 150, which leaves 20 between tabs 280 wide.
    Node* tab = layout::Target(names[id - 1], tabs, {-150.0f + 300 * (id - 1), 0}, {280, 90});
    tab->AddComponent<PresentTab>()->Id = std::to_string(id);
    layout::Caption(tab, captions[id - 1]);
  }
  // The first tab matches the list that starts visible.
  s->Selector->SelectedIds = {1};

  s->PresentBoxScroll = List("PresentList", root, "User.Inventory.UnreceivedPresents", true);
  s->PresentHistoryScroll = List("HistoryList", root, "User.Inventory.ReceivedPresents", false);
  // Each tab's state shows its own list: the two lie on the same spot.
  auto* animator = root->AddComponent<engine::media::Animator>();
  // Copied into both callbacks, because they run after Build has returned. The order must follow
  // names, since a state shows the list at its own index.
  const engine::Ref<Node> lists[] = {s->PresentBoxScroll->GetNode(), s->PresentHistoryScroll->GetNode()};
  for (int shown = 0; shown < 2; ++shown) {
    animator->AddState(0, {names[shown], 0.2f, false, {}, [lists, shown](float) {
                             for (int i = 0; i < 2; ++i)
                               if (lists[i]) lists[i]->SetActive(i == shown);
                           }});
    // One entry of names serves as tab node, state and trigger, so renaming it also changes the
    // trigger that the screen has to set.
    animator->AddTransition(0, {"", names[shown], {{engine::media::Animator::Condition::Mode::If, names[shown]}}});
  }
  s->PresentBoxAnimator = animator;
  // Receiving all is offered while something can be received; an empty box says so.
  Node* receiveAll = Button("ReceiveAll", root, {750, -400}, s, &PresentBoxScene::ReceiveAllDialogOpen);
  layout::Caption(receiveAll, "一括受け取り");
  // The button stays in place and only its ability to be pressed follows the condition.
  receiveAll->AddComponent<core::binder::InteractableBinder>()->SetCondition("Scene.IsTotalReceivable");
  auto* empty = layout::BoundText("Empty", root, {-200, 0}, {800, 80}, "");
  empty->text = "受け取れるプレゼントはありません。";
  layout::ShownWhen(empty->GetNode(), "Scene.IsAllReceived");

  Node* dialogs = layout::Rect("Dialogs", root, {0, 0}, {1920, 1080});
  s->Dialogs = dialogs;
  s->ReceiveAllDialog = layout::Dialog(
      "ReceiveAllDialog", dialogs, {layout::Call("受け取る", s, &PresentBoxScene::ReceiveAll)});
  s->ReceiveAllDialog->Title->text = "一括受け取り";
  s->ReceiveAllDialog->Description->text = "以下のプレゼントを受け取りますか？";
  // The confirmation lists a line per reward of every present it will ask for.
  Node* lines = layout::Column("Presents", s->ReceiveAllDialog->GetNode()->Find("Window"), {0, 60}, {1000, 400}, 4);
  Node* line = layout::Rect("Line", lines, {0, 0}, {1000, 50});
  line->SetActive(false);
  // A plain repeat item is enough, as these lines only display text and have no taps to handle.
  auto* lineItem = line->AddComponent<core::repeater::RepeatItem>();
  // The entries are shown as they are, without naming a member, unlike the rows of the two lists.
  layout::BoundText("Text", line, {0, 0}, {1000, 50}, "{*}", 24);
  layout::Repeat(lines, "Scene.PresentsDisplay", lineItem);
  // Shown for a full roster, it offers two ways on: extend the limit or leave for the dismissal
  // screen. The battleark dialog below follows the same pattern, with dismantling instead. Neither
  // gets a title or description here, unlike the receive-all dialog.
  s->AdmiralLimitDailog = layout::Dialog(
      "AdmiralLimitDialog", dialogs,
      {layout::Call("拡張", s, &PresentBoxScene::AdmiralLimitExtend),
       layout::Call("解任", s, &PresentBoxScene::ChangeDismissScene)});
  s->BattlearkLimitDailog = layout::Dialog(
      "BattlearkLimitDialog", dialogs,
      {layout::Call("拡張", s, &PresentBoxScene::BattlearkLimitExtend),
       layout::Call("解体", s, &PresentBoxScene::ChangeDismantleScene)});
  // Comes last, when the scene's fields, bindings and dialogs set up here are all in place.
  root->SetActive(true);
  return root;
}

}  // namespace

void RegisterPresentBoxScene() {
  // Only the callback is stored now; the nodes are made when the scene manager runs it.
  engine::SceneManager::RegisterScene(PresentBoxScene::kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace kavro::scenes::home::present_box
