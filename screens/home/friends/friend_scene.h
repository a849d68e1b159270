// The friend screen: the player's friends, the requests received and sent, a search by user id,
// the answers to requests, and the support tab where the player chooses the unit friends borrow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "binding/repeat_item.h"
#include "binding/selector.h"
#include "binding/sortable_repeater.h"
#include "data/user/unit.h"
#include "engine/media/animator.h"
#include "engine/ui/controls.h"
#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/user.msg_fwd.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/check_box.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::home::friends {

using SupportPtr = std::shared_ptr<api::types::user::Support>;
using PassivePtr = std::shared_ptr<api::types::master::Passive>;

// Holds the state behind the screen's bindings. Public fields are either reference fields filled
// by the layout or values registered for reflection; the pending support ids and the open boxes
// stay private.
class FriendScene : public ScreenSkeleton, public controls::button::checkbox::FriendListNotifyTarget {
 public:
  using DialogBox = ::kavro::controls::dialogbox::DialogBox;
  static constexpr const char* kSceneName = "Friend";

  FriendScene();

  // Read by the lists through "Scene.OrderBy" and "Scene.OrderDirection", so one change affects
  // all of them.
  int32_t OrderBy = 0;
  int32_t OrderDirection = 0;
  // This list and the next three are replaced together by LoadFriendsData. They share profile
  // objects, and one profile can be in several lists.
  std::vector<SupportPtr> Friends;
  std::vector<SupportPtr> ApprovalFriends;
  std::vector<SupportPtr> PendingFriends;
  // Profiles whose friend code equals SearchId. Confirm and the answers without an argument use
  // the first one.
  std::vector<SupportPtr> SearchFriends;
  engine::Ref<engine::ui::InputField> SearchIdField;
  engine::Ref<engine::ui::InputField> UserIdField;
  std::vector<engine::Ref<core::repeater::SortableRepeater>> SortableRepeaters;
  // Negative means no search. It keeps the last id tried, found or not, so that Search can show it
  // again.
  int64_t SearchId = -1;
  engine::Ref<DialogBox> SearchFriendDialog;
  engine::Ref<DialogBox> FriendLimitDialog;
  engine::Ref<core::selector::Selector> Selector;
  engine::Ref<core::selector::SelectItem> FriendListModeSelectItem;
  engine::Ref<core::selector::SelectItem> SearchModeSelectItem;
  engine::Ref<core::selector::SelectItem> FriendRequestModeSelectItem;
  engine::Ref<core::selector::SelectItem> SupportModeSelectItem;
  engine::Ref<engine::media::Animator> FriendAnimator;

  // The support tab.
  std::shared_ptr<api::types::user::Unit> Unit;
  // Set by LoadSupportUnit along with the badges below, all from the same Unit.
  std::vector<int32_t> PersonalBadgeIds;
  PassivePtr LeaderBadge;
  std::vector<PassivePtr> PersonalBadges;
  std::vector<PassivePtr> NormalBadges;

  // The layout uses this and the three tests below to show either a list or its "none" note, so
  // they have to agree with the lists at each notify.
  bool ExistFriends() const { return !Friends.empty(); }
  bool ExistApprovalFriends() const { return !ApprovalFriends.empty(); }
  bool ExistPendingFriends() const { return !PendingFriends.empty(); }
  bool ExistSearch() const { return !SearchFriends.empty(); }
  std::string ApprovalFriendsDisplay() const;
  bool UnitIsChanged() const;

  void Search();
  void Cancel() { Search(); }
  engine::Task<void> DialogSearchButton();
  engine::Task<void> DialogCopyButton();
  engine::Task<void> SearchResult(int64_t id);
  engine::Task<void> Confirm();
  engine::Task<void> Accept(SupportPtr support);
  engine::Task<void> Reject(SupportPtr support);
  engine::Task<void> Remove(SupportPtr support);
  // These overloads act on the first searched profile; with no match they pass null, which Ask
  // turns away.
  engine::Task<void> Accept() { return Accept(FirstSearched()); }
  engine::Task<void> Reject() { return Reject(FirstSearched()); }
  engine::Task<void> Remove() { return Remove(FirstSearched()); }
  engine::Task<void> LoadFriendsData();
  void FriendSceneNotify() override;
  engine::Task<void> GoShop();

  engine::Task<void> OpenSelectAdmiral();
  engine::Task<void> OpenSelectBattleark();
  engine::Task<void> ConfirmSupportUnit();

  engine::Task<void> UnloadAsync() override;
  void Start() override;

  // The action box last made, while it is open.
  core::ShellDialogPtr MessageBox() const;
  // Unlike MessageBox(), this does not test whether the box is open; it gives null once the box no
  // longer exists.
  core::ShellDialogPtr LastDialogBox() const { return _dialogBox.lock(); }
  // The ids chosen on the support tab, which can differ from the profile's until they are
  // confirmed.
  int64_t PendingAdmiralId() const { return _admiralId; }
  int64_t PendingBattlearkId() const { return _battlearkId; }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  // Picks the question in Ask and the call in Answered, so a new answer needs a case in both.
  enum class Answer { Accept, Reject, Remove };
  // Null for an empty result, so that callers need no test before using front().
  SupportPtr FirstSearched() const { return SearchFriends.empty() ? nullptr : SearchFriends.front(); }
  engine::Task<void> Ask(SupportPtr support, Answer answer);
  engine::Task<void> Answered(SupportPtr support, Answer answer);
  // A result box under `Dialogs`, not opened.
  core::ShellDialogPtr ResultBox(const std::string& text);
  // The box the reply's status asks for (made, not opened); false when the action ends here.
  bool StatusBox(int32_t status, const std::string& name, bool accepting, core::ShellDialogPtr& box);
  // Has to run before LoadSupportUnit, which builds Unit from the ids set here.
  void ReadPendingUnit(const core::SceneData& data);
  void LoadSupportUnit();

  // Weak, so the scene does not keep a finished box alive. Confirm and Ask refuse to start while
  // this box is open.
  std::weak_ptr<core::ShellDialog> _messageBox;
  // 0 stands for no choice here and in the comparison made by UnitIsChanged.
  int64_t _admiralId = 0;
  int64_t _battlearkId = 0;
  // The box shown after the support unit was confirmed, separate from the friend actions' box
  // above.
  std::weak_ptr<core::ShellDialog> _dialogBox;

 public:
  using RefFields = engine::RefFields<&FriendScene::SearchIdField, &FriendScene::UserIdField,
                                      &FriendScene::SortableRepeaters, &FriendScene::SearchFriendDialog,
                                      &FriendScene::FriendLimitDialog, &FriendScene::Selector,
                                      &FriendScene::FriendListModeSelectItem, &FriendScene::SearchModeSelectItem,
                                      &FriendScene::FriendRequestModeSelectItem, &FriendScene::SupportModeSelectItem,
                                      &FriendScene::FriendAnimator>;
};

// One list entry, bound to another player's profile.
class FriendItem : public engine::CloneableComponent<FriendItem, core::repeater::RepeatItem> {
 public:
  // Finds the scene above this row and caches it; the row's answers do nothing when there is none.
  FriendScene* Scene();
  // The row's profile as an owning pointer, or null when the bound data is not a Support.
  SupportPtr Bound();
  void OnDestroy() override;

  engine::Task<void> Accept();
  engine::Task<void> Reject();
  engine::Task<void> Remove();
  // Needs no scene: it packs the lent unit into new scene data and moves on, and does nothing for
  // a row without a profile.
  engine::Task<void> MoveUnitDetail();

 private:
  // Empty until Scene() is first called, and cleared again in OnDestroy.
  engine::Ref<FriendScene> _friendScene;

 public:
  using RefFields = engine::RefFields<&FriendItem::_friendScene>;
};

// Has to be called before the scene is opened by its name, as it ties that name to the builder.
void RegisterFriendScene();

}  // namespace kavro::scenes::home::friends
