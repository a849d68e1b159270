// The present box: the unreceived presents and the history of received ones in two tabs, a
// receive-all that asks only for the presents that fit the holding limits, and the ways out
// when a unit box is full (dismissal, dismantling, the limit extension dialogs). One row
// receives or uses its own present.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "binding/repeat_item.h"
#include "binding/selector.h"
#include "engine/media/animator.h"
#include "kavro/types/types.msg.h"
#include "kavro/types/user.msg_fwd.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/dialog_box.h"
#include "ui/widgets/scroll_view.h"

namespace kavro::scenes::home::present_box {

using InventoryPtr = std::shared_ptr<api::types::user::Inventory>;

// What a holding-limit test reads of the player's records, kept while one choice runs so that
// a batch of presents does not scan the inventory once per reward.
class HeldItems {
 public:
  int64_t Count(int32_t itemId);
  int64_t Limit(int32_t itemId);
  int64_t TotalBlueprint();

 private:
  std::unordered_map<int32_t, int64_t> _counts;
  std::unordered_map<int32_t, int64_t> _limits;
  std::optional<int64_t> _blueprints;
};

class PresentBoxScene : public ScreenSkeleton {
 public:
  using DialogBox = ::kavro::controls::dialogbox::DialogBox;
  using ScrollRectEx = ::kavro::controls::scrollview::ScrollRectEx;
  static constexpr const char* kSceneName = "PresentBox";

  PresentBoxScene();

  engine::Ref<engine::media::Animator> PresentBoxAnimator;
  bool IsAllReceived = false;
  bool IsTotalReceivable = false;
  engine::Ref<core::selector::Selector> Selector;
  engine::Ref<DialogBox> ReceiveAllDialog;
  std::vector<std::string> PresentsDisplay;
  engine::Ref<ScrollRectEx> PresentBoxScroll;
  engine::Ref<ScrollRectEx> PresentHistoryScroll;
  engine::Ref<DialogBox> AdmiralLimitDailog;
  engine::Ref<DialogBox> BattlearkLimitDailog;

  void NoReceiveClick();
  void ReceiveHistoryClick();
  void ReceiveAllDialogOpen();
  engine::Task<void> ReceiveAll();
  // The presents a receive-all asks for, in order; sets the two update flags.
  std::vector<InventoryPtr> ReceivePresents();
  // Whether receiving the item reward would pass a holding limit, with what the same batch
  // already asks for of that item and of its kind. A reward without its master item is held
  // back.
  bool IsMaterialLimit(const api::types::Reward& reward, int32_t receiveItemTotal, int32_t receiveItemTypeTotal);
  static bool IsMaterialLimit(const api::types::Reward& reward, int64_t receiveItemTotal, int64_t receiveItemTypeTotal,
                              HeldItems& held);
  void AdmiralLimitExtend();
  void BattlearkLimitExtend();
  engine::Task<void> ChangeDismissScene();
  engine::Task<void> ChangeDismantleScene();

  // The unreceived-tab flags from the records as they stand.
  void UpdateFlags();
  // The screen's own lock, for its rows' actions too.
  std::optional<core::ActionGate::Pass> TakeAction() { return ScreenSkeleton::TakeAction(); }
  std::optional<core::ActionGate::Pass> TakeRequest() { return ScreenSkeleton::TakeRequest(); }
  bool AdmiralUpdated() const { return _isAdmiralUpdate; }
  bool BattlearkUpdated() const { return _isBattlearkUpdate; }
  // The message box of the last receive-all, while it lives.
  core::ShellDialogPtr LastMessageBox() const { return _messageBox.lock(); }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  bool _isAdmiralUpdate = false;
  bool _isBattlearkUpdate = false;
  std::weak_ptr<core::ShellDialog> _messageBox;

 public:
  using RefFields = engine::RefFields<&PresentBoxScene::PresentBoxAnimator, &PresentBoxScene::Selector,
                                      &PresentBoxScene::ReceiveAllDialog, &PresentBoxScene::PresentBoxScroll,
                                      &PresentBoxScene::PresentHistoryScroll, &PresentBoxScene::AdmiralLimitDailog,
                                      &PresentBoxScene::BattlearkLimitDailog>;
};

// After a received present: the voices the new admirals bring, the box flags and the
// notifications of what changed.
void AfterReceived(PresentBoxScene& scene, const std::vector<InventoryPtr>& received, bool admirals, bool battlearks);

// One row of a present list, bound to an inventory entry that holds a present.
class PresentItem : public engine::CloneableComponent<PresentItem, core::repeater::RepeatItem> {
 public:
  void Start() override;
  void OnDestroy() override;

  engine::Task<void> Receive();
  engine::Task<void> UsePresentItem();
  // The lines of the receive message; sets the five flags as it goes.
  std::vector<std::string> GetRewardDisplayList(const std::vector<std::shared_ptr<api::types::Reward>>& rewards);
  engine::Task<void> UsePresentApRecover(InventoryPtr inventory);

  // The entry bound to the row, or null.
  InventoryPtr Bound();
  PresentBoxScene* Scene();
  core::ShellDialogPtr LastMessageBox() const { return _messageBox.lock(); }
  bool IsAdmiralLimit() const { return _isAdmiralLimit; }
  bool IsBattlearkLimit() const { return _isBattlearkLimit; }
  bool IsMaterialLimit() const { return _isMaterialLimit; }

 private:
  // The receive itself, under the screen's lock; pins the screen while it runs.
  static engine::Task<void> ReceiveUnder(PresentBoxScene& scene, PresentItem& item);
  // The AP recovery under the screen's pass.
  engine::Task<void> ApRecoverUnder(PresentBoxScene& scene, InventoryPtr inventory);
  core::ShellDialogPtr Message(PresentBoxScene* scene, const std::string& text);

  engine::Ref<PresentBoxScene> _presentBoxScene;
  std::weak_ptr<core::ShellDialog> _messageBox;
  bool _isAdmiralLimit = false;
  bool _isBattlearkLimit = false;
  bool _isMaterialLimit = false;
  bool _isAdmiralUpdate = false;
  bool _isBattlearkUpdate = false;

 public:
  using RefFields = engine::RefFields<&PresentItem::_presentBoxScene>;
};

// The present box scene, built by its layout.
void RegisterPresentBoxScene();

}  // namespace kavro::scenes::home::present_box
