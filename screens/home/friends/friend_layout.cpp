/*
 * Builds the friend screen's node tree in code and registers that builder under the scene's name.
 * Build adds the FriendScene component first, then fills its reference fields while it makes the
 * tabs, lists, support page and dialogs. The lists and texts hold no data of their own. They name
 * paths such as "Scene.Friends", which match the names registered by RegisterReflection, so a name
 * changed on one side must change on the other. Buttons in a row call the row's FriendItem, which
 * passes the bound profile on to the scene.
 */
#include "binding/repeat_item.h"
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
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::home::friends {

namespace {

using engine::Node;

// A 200 x 90 button with its caption.
template <class T, class M>
Node* Button(const std::string& name, Node* parent, engine::Vector2 position, T* target, M method,
             const std::string& caption) {
  Node* button = layout::Button(name, parent, position, {200, 90}, target, method);
  layout::Caption(button, caption);
  return button;
}

// The actions a row of a list offers.
enum RowButtons { kDetail = 0, kRemove = 1, kAnswer = 2 };

// A sorted list of profiles bound to `target`, its rows in a column; each row has its detail
// button and the answers of its list.
// The list is shown while `exists` holds ("Scene.ExistFriends"); otherwise its note `none` is.
core::repeater::SortableRepeater* List(const std::string& name, Node* parent, engine::Vector2 position,
                                       engine::Vector2 size, const std::string& target, int buttons,
                                       const std::string& exists, const std::string& none) {
  Node* list = layout::Rect(name, parent, position, size);
  layout::ShownWhen(list, exists);
  // The note is a sibling of the list, not a child: the list node is hidden while `exists` fails
  // and would hide the note with it.
  auto* note = layout::BoundText(name + "None", parent, position, {800, 80}, "");
  note->text = none;
  layout::ShownWhen(note->GetNode(), exists, true);
  Node* content = layout::Column("Content", list, {0, 0}, size, 10);
  // The row is 100 narrower than its list: a 1400 wide list gets rows of 1300.
  Node* row = layout::Rect("Row", content, {0, 0}, {size.x - 100, 150});
  // This row is only the template handed to the repeater below, so it stays inactive and does not
  // show as an entry.
  row->SetActive(false);
  auto* item = row->AddComponent<FriendItem>();
  // The other player's name and level.
  layout::BoundText("Name", row, {-520, 20}, {400, 60}, "{*.UserName}");
  layout::BoundText("Level", row, {-520, -40}, {400, 50}, "Lv.{*.UserLevel}", 22);
  // Added without a test because kDetail is 0, and `buttons & 0` could not hold. Passing kDetail
  // therefore means "detail only".
  Button("Detail", row, {-240, 0}, item, &FriendItem::MoveUnitDetail, "詳細");
  // The other actions are bits: kRemove (1) gives only this button, kAnswer (2) gives only the
  // pair below, and 3 would give all of them.
  if (buttons & kRemove) Button("Remove", row, {-20, 0}, item, &FriendItem::Remove, "解除");
  if (buttons & kAnswer) {
    Button("Accept", row, {200, 0}, item, &FriendItem::Accept, "承認");
    Button("Reject", row, {420, 0}, item, &FriendItem::Reject, "拒否");
  }
  auto* repeater = layout::Repeat<core::repeater::SortableRepeater>(content, target, item);
  // Every list made here reads the same two scene fields, so they share one order.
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

// Makes the whole tree and wires it to one FriendScene. Reflection is registered before anything
// is bound to a "Scene" path.
Node* Build() {
  FriendScene::RegisterReflection();
  Node* root = layout::ScreenRoot(FriendScene::kSceneName);
  auto* s = root->AddComponent<FriendScene>();
  auto* animator = root->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", 0.2f, true});
  animator->AddState(0, {"Move", 0.3f, false});
  // FriendScene::Start sets the "Move" trigger that this transition tests. No transition leads
  // back to Idle.
  animator->AddTransition(0, {"Idle", "Move", {{engine::media::Animator::Condition::Mode::If, "Move"}}});
  s->FriendAnimator = animator;

  // The mode tabs: their ids are the "SelectMode" values; the search tab's is free. Each tab
  // shows its own page.
  Node* tabs = layout::Row("Tabs", root, {-200, 420}, {1200, 100}, 20, {10, 0, 0, 0});
  s->Selector = tabs->AddComponent<core::selector::Selector>();
  // The page hangs under the root, not under its tab, so the tab row does not lay it out. Its name
  // comes from the tab's: "Search" gives "SearchPage".
  auto tab = [tabs, root](const char* name, const char* id, const char* caption) {
    Node* node = layout::Target(name, tabs, {0, 0}, {280, 90});
    layout::Caption(node, caption);
    auto* item = node->AddComponent<::FriendListCheckBox>();
    item->Id = id;
    item->ActiveObject = layout::Rect(std::string(name) + "Page", root, {0, 0}, {1920, 1080});
    // Pages start hidden; LoadView or SearchResult then selects a tab through the Selector.
    item->ActiveObject->SetActive(false);
    return item;
  };
  s->FriendListModeSelectItem = tab("FriendList", "1", "フレンド一覧");
  // Second in the row but with id 4: LoadView maps only modes 1 to 3, and a search is restored
  // through "SelectId" instead.
  s->SearchModeSelectItem = tab("Search", "4", "検索結果");
  s->FriendRequestModeSelectItem = tab("FriendRequest", "2", "フレンド依頼");
  s->SupportModeSelectItem = tab("Support", "3", "サポート設定");

  // Friends and sent requests can be dissolved; received requests are answered.
  Node* requests = s->FriendRequestModeSelectItem->ActiveObject.Get();
  // LoadFriendsData resets the repeaters collected here after it replaces the lists, so a new list
  // has to be added to this vector as well.
  s->SortableRepeaters.emplace_back(List("FriendList", s->FriendListModeSelectItem->ActiveObject.Get(), {-200, -60},
                                         {1400, 800}, "Scene.Friends", kRemove, "Scene.ExistFriends",
                                         "フレンドはいません。"));
  s->SortableRepeaters.emplace_back(List("ApprovalList", requests, {-200, 140}, {1400, 400}, "Scene.ApprovalFriends",
                                         kAnswer, "Scene.ExistApprovalFriends", "届いているフレンド依頼はありません。"));
  s->SortableRepeaters.emplace_back(List("PendingList", requests, {-200, -270}, {1400, 400}, "Scene.PendingFriends",
                                         kRemove, "Scene.ExistPendingFriends", "送ったフレンド依頼はありません。"));
  Node* searched = s->SearchModeSelectItem->ActiveObject.Get();
  s->SortableRepeaters.emplace_back(List("SearchList", searched, {-200, -60}, {1400, 800}, "Scene.SearchFriends", kDetail,
                                         "Scene.ExistSearch", "該当するユーザーIDが見つかりません。"));
  // One button for the page, not one per row: Confirm acts on the first profile of SearchFriends.
  Button("Confirm", searched, {750, 180}, s, &FriendScene::Confirm, "申請");
  // The requests waiting for an answer, counted on their tab.
  layout::BoundText("Count", s->FriendRequestModeSelectItem->GetNode(), {100, 30}, {80, 40}, "{Scene.ApprovalFriendsDisplay}",
                    22);
  // The support unit being chosen: its admiral and battleark; confirming is offered once it changed.
  Node* support = s->SupportModeSelectItem->ActiveObject.Get();
  // "Unit" is a binding root of its own, set by LoadSupportUnit, and is not reached through
  // "Scene".
  layout::BoundText("AdmiralName", support, {-300, 100}, {600, 60}, "{Unit.Admiral.Master.Name}");
  layout::BoundText("BattlearkName", support, {-300, 20}, {600, 60}, "{Unit.Battleark.Master.Name}");
  // The chosen admiral's badges: the leader badge, then a row of each kind.
  layout::BoundText("LeaderBadge", support, {-300, -70}, {600, 60}, "リーダー {Scene.LeaderBadge.Name}", 24);
  layout::ColumnRun(support, -115, 10, [support] {
    for (const char* kind : {"PersonalBadges", "NormalBadges"}) {
      Node* row = layout::Row(kind, support, {-300, 0}, {1000, 70}, 10);
      Node* badge = layout::Rect("Badge", row, {0, 0}, {240, 60});
      badge->SetActive(false);
      layout::BoundText("Name", badge, {0, 0}, {240, 60}, "{*.Name}", 22);
      // `kind` is both the row's name and the end of its path: "NormalBadges" binds to
      // "Scene.NormalBadges". Renaming one of these fields means changing the string here.
      layout::Repeat(row, std::string("Scene.") + kind, badge->AddComponent<core::repeater::RepeatItem>());
    }
  });
  Button("SelectAdmiral", support, {750, 60}, s, &FriendScene::OpenSelectAdmiral, "提督選択");
  Button("SelectBattleark", support, {750, -60}, s, &FriendScene::OpenSelectBattleark, "艦船選択");
  Node* confirm = Button("ConfirmSupport", support, {750, -180}, s, &FriendScene::ConfirmSupportUnit, "確定");
  confirm->AddComponent<core::binder::InteractableBinder>()->SetCondition("Scene.UnitIsChanged");
  Button("Search", root, {750, 300}, s, &FriendScene::Search, "検索");

  Node* dialogs = layout::Rect("Dialogs", root, {0, 0}, {1920, 1080});
  // Message boxes made by the scene are parented to this node too, next to the two dialogs below.
  s->Dialogs = dialogs;
  auto* search = layout::Dialog(
      "SearchFriendDialog", dialogs,
      {layout::Call("検索", s, &FriendScene::DialogSearchButton),
       layout::Call("コピー", s, &FriendScene::DialogCopyButton)});
  // The first field takes the id to look for; the second shows the player's own id, which
  // DialogCopyButton reads back.
  s->SearchIdField = Field("SearchId", search->GetNode(), {0, 120});
  s->UserIdField = Field("UserId", search->GetNode(), {0, 20});
  s->SearchFriendDialog = search;
  // Opened by StatusBox when the reply is Error2; its button leads to the shop.
  s->FriendLimitDialog = layout::Dialog(
      "FriendLimitDialog", dialogs, {layout::Call("ショップ", s, &FriendScene::GoShop)});
  // Activated last, when the reference fields are set; Start, for one, reads FriendAnimator.
  root->SetActive(true);
  return root;
}

}  // namespace

// Only stores the builder; nodes are made when the scene manager runs it.
void RegisterFriendScene() {
  engine::SceneManager::RegisterScene(FriendScene::kSceneName, [](engine::Scene&) { Build(); });
}

}  // namespace kavro::scenes::home::friends
