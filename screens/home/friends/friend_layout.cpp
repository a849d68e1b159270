#include "binding/sortable_repeater.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "screens/home/friends/friend_scene.h"
#include "shell/layout_dialog.h"
#include "shell/layout_groups.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::home::friends {

namespace {

using engine::Node;

template <class T, class M>
Node* Button(const std::string& name, Node* parent, engine::Vector2 position, T* target, M method) {
  return layout::Button(name, parent, position, {200, 90}, target, method);
}

// The actions a row of a list offers.
enum RowButtons { kDetail = 0, kRemove = 1, kAnswer = 2 };

// A sorted list of profiles bound to `target`, its rows in a column; each row has its detail
// button and the answers of its list.
core::repeater::SortableRepeater* List(const std::string& name, Node* parent, engine::Vector2 position,
                                       engine::Vector2 size, const std::string& target, int buttons) {
  Node* list = layout::Rect(name, parent, position, size);
  Node* content = layout::Column("Content", list, {0, 0}, size, 10);
  Node* row = layout::Rect("Row", content, {0, 0}, {size.x - 100, 150});
  row->SetActive(false);
  auto* item = row->AddComponent<FriendItem>();
  Node::Create("Name", row)->AddComponent<engine::ui::Text>();
  Button("Detail", row, {-240, 0}, item, &FriendItem::MoveUnitDetail);
  if (buttons & kRemove) Button("Remove", row, {-20, 0}, item, &FriendItem::Remove);
  if (buttons & kAnswer) {
    Button("Accept", row, {200, 0}, item, &FriendItem::Accept);
    Button("Reject", row, {420, 0}, item, &FriendItem::Reject);
  }
  auto* repeater = layout::Repeat<core::repeater::SortableRepeater>(content, target, item);
  repeater->OrderBy = "Scene.OrderBy";
  repeater->OrderDirection = "Scene.OrderDirection";
  // Profiles are never filtered.
  repeater->FilterBy = "-1";
  return repeater;
}

engine::ui::InputField* Field(const std::string& name, Node* parent, engine::Vector2 position) {
  Node* node = layout::Target(name, parent, position, {500, 80});
  return node->AddComponent<engine::ui::InputField>();
}

Node* Build() {
  FriendScene::RegisterReflection();
  Node* root = layout::ScreenRoot(FriendScene::kSceneName);
  auto* s = root->AddComponent<FriendScene>();
  auto* animator = root->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", 0.2f, true});
  animator->AddState(0, {"Move", 0.3f, false});
  animator->AddTransition(0, {"Idle", "Move", {{engine::media::Animator::Condition::Mode::If, "Move"}}});
  s->FriendAnimator = animator;

  // The mode tabs: their ids are the "SelectMode" values; the search tab's is free. Each tab
  // shows its own page.
  Node* tabs = layout::Rect("Tabs", root, {-200, 420}, {1200, 100});
  s->Selector = tabs->AddComponent<core::selector::Selector>();
  auto tab = [tabs, root](const char* name, const char* id, float x) {
    auto* item = layout::Target(name, tabs, {x, 0}, {280, 90})->AddComponent<::FriendListCheckBox>();
    item->Id = id;
    item->ActiveObject = layout::Rect(std::string(name) + "Page", root, {0, 0}, {1920, 1080});
    item->ActiveObject->SetActive(false);
    return item;
  };
  s->FriendListModeSelectItem = tab("FriendList", "1", -450);
  s->SearchModeSelectItem = tab("Search", "4", -150);
  s->FriendRequestModeSelectItem = tab("FriendRequest", "2", 150);
  s->SupportModeSelectItem = tab("Support", "3", 450);

  // Friends and sent requests can be dissolved; received requests are answered.
  Node* requests = s->FriendRequestModeSelectItem->ActiveObject.Get();
  s->SortableRepeaters.emplace_back(
      List("FriendList", s->FriendListModeSelectItem->ActiveObject.Get(), {-200, -60}, {1400, 800}, "Scene.Friends", kRemove));
  s->SortableRepeaters.emplace_back(List("ApprovalList", requests, {-200, 140}, {1400, 400}, "Scene.ApprovalFriends", kAnswer));
  s->SortableRepeaters.emplace_back(List("PendingList", requests, {-200, -270}, {1400, 400}, "Scene.PendingFriends", kRemove));
  Node* searched = s->SearchModeSelectItem->ActiveObject.Get();
  s->SortableRepeaters.emplace_back(List("SearchList", searched, {-200, -60}, {1400, 800}, "Scene.SearchFriends", kDetail));
  Button("Confirm", searched, {750, 180}, s, &FriendScene::Confirm);
  Node* support = s->SupportModeSelectItem->ActiveObject.Get();
  Button("SelectAdmiral", support, {750, 60}, s, &FriendScene::OpenSelectAdmiral);
  Button("SelectBattleark", support, {750, -60}, s, &FriendScene::OpenSelectBattleark);
  Button("ConfirmSupport", support, {750, -180}, s, &FriendScene::ConfirmSupportUnit);
  Button("Search", root, {750, 300}, s, &FriendScene::Search);

  Node* dialogs = layout::Rect("Dialogs", root, {0, 0}, {1920, 1080});
  s->Dialogs = dialogs;
  auto* search = layout::Dialog(
      "SearchFriendDialog", dialogs,
      {{"検索", engine::WhileAlive(s, [](FriendScene* f) { engine::Forget(f->DialogSearchButton()); })},
       {"コピー", engine::WhileAlive(s, [](FriendScene* f) { engine::Forget(f->DialogCopyButton()); })}});
  s->SearchIdField = Field("SearchId", search->GetNode(), {0, 120});
  s->UserIdField = Field("UserId", search->GetNode(), {0, 20});
  s->SearchFriendDialog = search;
  s->FriendLimitDialog = layout::Dialog(
      "FriendLimitDialog", dialogs, {{"ショップ", engine::WhileAlive(s, [](FriendScene* f) { engine::Forget(f->GoShop()); })}});
  root->SetActive(true);
  return root;
}

}  // namespace

void RegisterFriendScene() {
  engine::SceneManager::RegisterScene(FriendScene::kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace kavro::scenes::home::friends
