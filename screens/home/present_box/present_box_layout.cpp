#include "binding/repeater.h"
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
#include "shell/layout_nodes.h"

namespace kavro::scenes::home::present_box {

namespace {

using engine::Node;

// A tab of the two lists: a changed choice tells the screen.
class PresentTab : public engine::CloneableComponent<PresentTab, core::selector::SelectItem> {
 public:
  void OnTap() override {
    auto* screen = GetComponentInParent<PresentBoxScene>(true);
    if (!screen) return;
    if (GetId() == 1) screen->NoReceiveClick();
    if (GetId() == 2) screen->ReceiveHistoryClick();
  }
};

template <class T, class M>
Node* Button(const std::string& name, Node* parent, engine::Vector2 position, T* target, M method) {
  return layout::Button(name, parent, position, {200, 90}, target, method);
}

// A scrolled list of rows bound to `target`; the row template has its receive and use buttons.
PresentBoxScene::ScrollRectEx* List(const std::string& name, Node* parent, const std::string& target, bool shown) {
  Node* list = layout::Rect(name, parent, {-200, -60}, {1400, 800});
  list->SetActive(shown);
  auto* scroll = list->AddComponent<PresentBoxScene::ScrollRectEx>();
  list->AddComponent<engine::ui::RectMask2D>();
  Node* content = layout::Column("Content", list, {0, 0}, {1400, 800}, 10);
  scroll->content = content->GetRectTransform();
  Node* row = layout::Rect("Row", content, {0, 0}, {1300, 150});
  row->SetActive(false);
  auto* item = row->AddComponent<PresentItem>();
  engine::Node::Create("Name", row)->AddComponent<engine::ui::Text>();
  Button("Receive", row, {500, 0}, item, &PresentItem::Receive);
  Button("Use", row, {280, 0}, item, &PresentItem::UsePresentItem);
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
  for (int id = 1; id <= 2; ++id)
    layout::Target(names[id - 1], tabs, {-150.0f + 300 * (id - 1), 0}, {280, 90})->AddComponent<PresentTab>()->Id =
        std::to_string(id);
  s->Selector->SelectedIds = {1};

  s->PresentBoxScroll = List("PresentList", root, "User.Inventory.UnreceivedPresents", true);
  s->PresentHistoryScroll = List("HistoryList", root, "User.Inventory.ReceivedPresents", false);
  // Each tab's state shows its own list: the two lie on the same spot.
  auto* animator = root->AddComponent<engine::media::Animator>();
  const engine::Ref<Node> lists[] = {s->PresentBoxScroll->GetNode(), s->PresentHistoryScroll->GetNode()};
  for (int shown = 0; shown < 2; ++shown) {
    animator->AddState(0, {names[shown], 0.2f, false, {}, [lists, shown](float) {
                             for (int i = 0; i < 2; ++i)
                               if (lists[i]) lists[i]->SetActive(i == shown);
                           }});
    animator->AddTransition(0, {"", names[shown], {{engine::media::Animator::Condition::Mode::If, names[shown]}}});
  }
  s->PresentBoxAnimator = animator;
  Button("ReceiveAll", root, {750, -400}, s, &PresentBoxScene::ReceiveAllDialogOpen);

  Node* dialogs = layout::Rect("Dialogs", root, {0, 0}, {1920, 1080});
  s->Dialogs = dialogs;
  s->ReceiveAllDialog = layout::Dialog(
      "ReceiveAllDialog", dialogs, {{"受け取る", engine::WhileAlive(s, [](PresentBoxScene* p) { engine::Forget(p->ReceiveAll()); })}});
  s->AdmiralLimitDailog = layout::Dialog(
      "AdmiralLimitDialog", dialogs,
      {{"拡張", engine::WhileAlive(s, &PresentBoxScene::AdmiralLimitExtend)},
       {"解任", engine::WhileAlive(s, [](PresentBoxScene* p) { engine::Forget(p->ChangeDismissScene()); })}});
  s->BattlearkLimitDailog = layout::Dialog(
      "BattlearkLimitDialog", dialogs,
      {{"拡張", engine::WhileAlive(s, &PresentBoxScene::BattlearkLimitExtend)},
       {"解体", engine::WhileAlive(s, [](PresentBoxScene* p) { engine::Forget(p->ChangeDismantleScene()); })}});
  root->SetActive(true);
  return root;
}

}  // namespace

void RegisterPresentBoxScene() {
  engine::SceneManager::RegisterScene(PresentBoxScene::kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace kavro::scenes::home::present_box
