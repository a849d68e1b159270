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
#include "shell/layout_nodes.h"

namespace kavro::scenes::home::friends {

namespace {

using engine::Node;

template <class T, class F>
Node* Button(const std::string& name, Node* parent, engine::Vector2 position, T* owner, F f) {
  return layout::Button(name, parent, position, {200, 90}, owner, std::move(f));
}

// A sorted list of profiles bound to `target`; each entry has its answer buttons.
core::repeater::SortableRepeater* List(const std::string& name, Node* parent, const std::string& target) {
  Node* list = layout::Rect(name, parent, {-200, -60}, {1400, 800});
  Node* content = layout::Rect("Content", list, {0, 0}, {1400, 800});
  Node* row = layout::Rect("Row", content, {0, 300}, {1300, 150});
  row->SetActive(false);
  auto* item = row->AddComponent<FriendItem>();
  Node::Create("Name", row)->AddComponent<engine::ui::Text>();
  Button("Accept", row, {200, 0}, item, [](FriendItem* i) { engine::Forget(i->Accept()); });
  Button("Reject", row, {420, 0}, item, [](FriendItem* i) { engine::Forget(i->Reject()); });
  Button("Remove", row, {-20, 0}, item, [](FriendItem* i) { engine::Forget(i->Remove()); });
  Button("Detail", row, {-240, 0}, item, [](FriendItem* i) { engine::Forget(i->MoveUnitDetail()); });
  auto* repeater = content->AddComponent<core::repeater::SortableRepeater>();
  repeater->Target = target;
  repeater->ElementTemplate = item;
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
  Node* root = layout::Rect(FriendScene::kSceneName, nullptr, {960, 540}, {1920, 1080});
  root->SetActive(false);
  root->AddComponent<engine::ui::Canvas>();
  auto* s = root->AddComponent<FriendScene>();
  auto* animator = root->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", 0.2f, true});
  animator->AddState(0, {"Move", 0.3f, false});
  animator->AddTransition(0, {"Idle", "Move", {{engine::media::Animator::Condition::Mode::If, "Move"}}});
  s->FriendAnimator = animator;

  // The mode tabs: their ids are the "SelectMode" values; the search tab's is free.
  Node* tabs = layout::Rect("Tabs", root, {-200, 420}, {1200, 100});
  s->Selector = tabs->AddComponent<core::selector::Selector>();
  auto tab = [tabs](const char* name, const char* id, float x) {
    auto* item = layout::Target(name, tabs, {x, 0}, {280, 90})->AddComponent<::FriendListCheckBox>();
    item->Id = id;
    return item;
  };
  s->FriendListModeSelectItem = tab("FriendList", "1", -450);
  s->SearchModeSelectItem = tab("Search", "4", -150);
  s->FriendRequestModeSelectItem = tab("FriendRequest", "2", 150);
  s->SupportModeSelectItem = tab("Support", "3", 450);

  for (auto [name, target] : {std::pair{"FriendList", "Scene.Friends"}, std::pair{"ApprovalList", "Scene.ApprovalFriends"},
                              std::pair{"PendingList", "Scene.PendingFriends"}, std::pair{"SearchList", "Scene.SearchFriends"}})
    s->SortableRepeaters.emplace_back(List(name, root, target));

  Button("Search", root, {750, 300}, s, [](FriendScene* f) { f->Search(); });
  Button("Confirm", root, {750, 180}, s, [](FriendScene* f) { engine::Forget(f->Confirm()); });
  Button("SelectAdmiral", root, {750, 60}, s, [](FriendScene* f) { engine::Forget(f->OpenSelectAdmiral()); });
  Button("SelectBattleark", root, {750, -60}, s, [](FriendScene* f) { engine::Forget(f->OpenSelectBattleark()); });
  Button("ConfirmSupport", root, {750, -180}, s, [](FriendScene* f) { engine::Forget(f->ConfirmSupportUnit()); });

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
