/*
 * Checks the admiral and battleark detail screens from the outside. Each test enters a screen with
 * a set of scene data through Show, acts on it by a direct call or by a tap on a node, and reads
 * back the record shown, the requests sent and the dialogs raised. The actions run as tasks, so
 * Settle has to come between a direct call and the checks on its result. The expectations count
 * requests from the latest Show on, not from the start of the test.
 */
#include <gtest/gtest.h>

#include "engine/ui/content_dump.h"
#include "screens/formation/detail_scenes.h"
#include "screens/formation/formation_test_support.h"

namespace kavro::scenes::formation::testing {
namespace {

using detail::AdmiralDetailScene;
using detail::BattlearkDetailScene;

// 11 locked (master 1: leader badge, cv), 12 unlocked (master 2: no skill 2).
const std::string kDetailRecords =
    "admirals { items { id: 11 admiral_id: 1 level: 3 lock: LOCK_STATUS_LOCKED normal_badge { id: 503 level: 1 } }"
    " items { id: 12 admiral_id: 2 level: 1 } }"
    " battlearks { items { id: 21 battleark_id: 1 level: 1 } items { id: 22 battleark_id: 2 level: 1 lock: LOCK_STATUS_LOCKED } }";

// The ids 7001 and 7101 match no record of kDetailRecords, while the master ids are ones the
// player also holds. A test can therefore tell by the record id alone that the support unit is
// shown and not a held record of the same master.
std::shared_ptr<api::types::user::Unit> ForeignUnit() {
  auto unit = std::make_shared<api::types::user::Unit>();
  unit->Admiral = std::make_shared<api::types::user::Admiral>();
  unit->Admiral->SetId(7001);
  unit->Admiral->SetAdmiralId(2);
  unit->Battleark = std::make_shared<api::types::user::Battleark>();
  unit->Battleark->SetId(7101);
  unit->Battleark->SetBattlearkId(2);
  return unit;
}

class DetailTest : public FormationScreenTest {
 public:
  // ASSERT_EQ needs a function returning void and on failure leaves only this function, not the
  // test that called it.
  void Show(const char* scene, std::shared_ptr<core::SceneData> data, const std::string& records = kDetailRecords) {
    Enter(scene, std::move(data), records);
    ASSERT_EQ(Current(), scene);
  }
  static AdmiralDetailScene* Admiral() { return Screen<AdmiralDetailScene>(AdmiralDetailScene::kSceneName); }
  static BattlearkDetailScene* Battleark() { return Screen<BattlearkDetailScene>(BattlearkDetailScene::kSceneName); }
};

TEST_F(DetailTest, TheAdmiralKeysAreTriedInOrderAndAPreviewEndsTheLoad) {
  struct Case {
    const char* name;
    std::shared_ptr<core::SceneData> data;
    int64_t id;
    int32_t master;
    bool multifunctional;
  };
  // Both sets carry two keys at once, so the case passes only if the stronger key wins:
  // "AdmiralId" 12 over the support unit's 7001, and "MasterAdmiralId" 310 over "AdmiralId" 12.
  auto both = With("AdmiralId", int64_t{12});
  both->Set("SupportUnit", ForeignUnit());
  auto preview = With("MasterAdmiralId", 310);
  preview->Set("AdmiralId", int64_t{12});
  // A preview has no player record behind it, so its id is 0. The multifunctional flag is expected
  // only where "AdmiralId" chose the record; falling back to the first held admiral, 11, leaves it
  // false.
  const Case cases[] = {{"master id first", preview, 0, 310, false},
                        {"held id before the support unit", both, 12, 2, true},
                        {"support unit", With("SupportUnit", ForeignUnit()), 7001, 2, false},
                        {"none: the first held", nullptr, 11, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(AdmiralDetailScene::kSceneName, c.data);
    auto* s = Admiral();
    ASSERT_TRUE(s->Shown());
    EXPECT_EQ(s->Shown()->Id(), c.id);
    EXPECT_EQ(s->Shown()->AdmiralId(), c.master);
    EXPECT_EQ(s->IsUseMultifunctional, c.multifunctional);
    EXPECT_EQ(Bar().SubTitle->text, "ADMIRAL");
  }
  // The preview: level 1, only the leader flag computed.
  Show(AdmiralDetailScene::kSceneName, With("MasterAdmiralId", 1));
  EXPECT_EQ(Admiral()->Shown()->Level(), 1);
  EXPECT_TRUE(Admiral()->IsHasLeader);
  // Master 1 does have a voice, as admiral 11 of the same master shows further down; the flag
  // stays false here because a preview skips it.
  EXPECT_FALSE(Admiral()->IsHasEnhance || Admiral()->IsHasCharacterVoice);
  Admiral()->Lock();
  Admiral()->FavoriteAdmiral();
  Settle();
  // Lock was called before FavoriteAdmiral, so its refusal is the last dialog but one.
  EXPECT_EQ(shell->dialogs[shell->dialogs.size() - 2]->spec.message, "チュートリアル中のため、ロックできません。");
  EXPECT_EQ(LastDialog()->spec.message, "チュートリアル中のため、お気に入りに設定できません。");
  EXPECT_TRUE(Sent("SetUserAdmiralAttr").empty());
  // A held admiral: every flag from its record and master row; the given deck cost.
  auto held = With("AdmiralId", int64_t{11});
  held->Set("FormationDeckCost", std::string("<color=#F00>36</color>"));
  Show(AdmiralDetailScene::kSceneName, held);
  auto* s = Admiral();
  EXPECT_TRUE(s->IsHasLeader && s->IsHasPersonal && s->IsHasEnhance && s->IsHasCharacterVoice);
  EXPECT_FALSE(s->IsHasSpecial);
  EXPECT_EQ(Bound("DeckCost"), "<color=#F00>36</color>");
}

// By pointer: the normal badges stand side by side and each opens the dialog with its own index;
// the dialog's close button closes it.
TEST_F(DetailTest, EachNormalBadgeOpensItsDialogByPointer) {
  std::string records = kDetailRecords;
  const std::string badge = "normal_badge { id: 503 level: 1 }";
  // Puts the second badge directly after the first, still inside the record of admiral 11, so that
  // its list holds badges 503 and 504 at indices 0 and 1.
  records.insert(records.find(badge) + badge.size(), " normal_badge { id: 504 level: 1 }");
  Show(AdmiralDetailScene::kSceneName, With("AdmiralId", int64_t{11}), records);
  engine::Node* list = NodeAt(AdmiralDetailScene::kSceneName, "AdmiralDetail/NormalBadges");
  ASSERT_TRUE(list && list->ChildCount() == 2);
  EXPECT_NE(Centre(list->GetChild(0)), Centre(list->GetChild(1)));
  // Index 1 goes first: a select id left at 0 would otherwise pass the first round unnoticed.
  for (int index : {1, 0}) {
    TapNode(list->GetChild(index));
    EXPECT_EQ(core::binding::DataBinding::GetValue<int64_t>("NormalSelectId"), index);
    EXPECT_TRUE(Admiral()->NormalBadgeDialog->IsOpen());
    Frames(30);
    TapNode(Admiral()->NormalBadgeDialog->CloseButton->GetNode());
    Frames(30);
    EXPECT_FALSE(Admiral()->NormalBadgeDialog->IsOpen());
  }
}

TEST_F(DetailTest, LockAndFavouriteActOnHeldAdmiralsOnly) {
  Show(AdmiralDetailScene::kSceneName, With("AdmiralId", int64_t{11}));
  Admiral()->Lock();
  Settle();
  ASSERT_EQ(Sent("SetUserAdmiralAttr").size(), 1u);
  // The request carries the new state, not the current one: admiral 11 starts locked, so the press
  // asks for unlocked.
  EXPECT_EQ(Sent("SetUserAdmiralAttr")[0], "id: 11 lock: LOCK_STATUS_UNLOCKED");
  EXPECT_EQ(LastDialog()->spec.message, "アドミラルのロックを解除しました");
  EXPECT_EQ(LastDialog()->spec.parent.Get(), Admiral()->Dialogs.Get());
  // The record on the screen follows the answer without the screen being entered again.
  EXPECT_FALSE(Admiral()->Shown()->Locked());
  Admiral()->FavoriteAdmiral();
  Settle();
  ASSERT_EQ(Sent("ActionSetProfile").size(), 1u);
  EXPECT_EQ(Sent("ActionSetProfile")[0], "favorite_admiral_id: 11 special_favorite_admiral_id: 0");
  EXPECT_EQ(LastDialog()->spec.message, "お気に入りに設定しました");
  EXPECT_TRUE(Admiral()->Shown()->IsFavoriteAdmiral());
  // A support unit's admiral is another player's: nothing is sent, nothing is shown.
  Show(AdmiralDetailScene::kSceneName, With("SupportUnit", ForeignUnit()));
  // Dialogs raised earlier can still be in the list, so the test compares its size before and
  // after the two calls.
  const size_t dialogs = shell->dialogs.size();
  Admiral()->Lock();
  Admiral()->FavoriteAdmiral();
  Settle();
  EXPECT_TRUE(Sent("SetUserAdmiralAttr").empty());
  EXPECT_TRUE(Sent("ActionSetProfile").empty());
  EXPECT_EQ(shell->dialogs.size(), dialogs);
  // No record (an id not held): no flags, the actions do nothing.
  Show(AdmiralDetailScene::kSceneName, With("AdmiralId", int64_t{99}));
  EXPECT_FALSE(Admiral()->Shown());
  EXPECT_FALSE(Admiral()->IsHasLeader);
  Admiral()->Lock();
  Settle();
  EXPECT_TRUE(Sent("SetUserAdmiralAttr").empty());
}

// By pointer: the lock and favourite buttons stand where they can act, a held admiral's or a
// preview's (which answers with the tutorial message), and not on a support unit's admiral or
// battleark, another player's records.
TEST_F(DetailTest, TheLockButtonsStandOnlyWhereAPressIsAnswered) {
  // A node that is missing and one that is hidden both count as not shown. The taps further down
  // use the same two admiral paths, so a renamed button would fail there.
  auto shown = [](const char* scene, const std::string& path) {
    engine::Node* node = NodeAt(scene, path);
    return node && engine::ui::ShownToPlayer(*node);
  };
  const char* admiral = AdmiralDetailScene::kSceneName;
  Show(admiral, With("SupportUnit", ForeignUnit()));
  EXPECT_FALSE(shown(admiral, "AdmiralDetail/Actions/Lock"));
  EXPECT_FALSE(shown(admiral, "AdmiralDetail/Actions/Favorite"));
  Show(BattlearkDetailScene::kSceneName, With("SupportUnit", ForeignUnit()));
  EXPECT_FALSE(shown(BattlearkDetailScene::kSceneName, "BattlearkDetail/Lock"));
  Show(admiral, With("MasterAdmiralId", 1));
  Tap(admiral, "AdmiralDetail/Actions/Favorite");
  EXPECT_EQ(LastDialog()->spec.message, "チュートリアル中のため、お気に入りに設定できません。");
  Show(admiral, With("AdmiralId", int64_t{12}));
  Tap(admiral, "AdmiralDetail/Actions/Lock");
  ASSERT_EQ(Sent("SetUserAdmiralAttr").size(), 1u);
  EXPECT_EQ(Sent("SetUserAdmiralAttr")[0], "id: 12 lock: LOCK_STATUS_LOCKED");
  EXPECT_EQ(LastDialog()->spec.message, "アドミラルをロックしました");
}

TEST_F(DetailTest, TheBattlearkLocksOneAtATimeAndMovesOnOrBack) {
  struct Case {
    const char* name;
    std::shared_ptr<core::SceneData> data;
    int64_t id;
    bool notSupport, multifunctional;
  };
  // The preview has to stay the last case: the checks after the loop press Lock on the screen it
  // leaves behind and expect the refusal for a preview.
  for (const Case& c : {Case{"held", With("BattlearkId", int64_t{22}), 22, true, true},
                        Case{"support", With("SupportUnit", ForeignUnit()), 7101, false, false},
                        Case{"preview", With("MasterBattlearkId", 3), 0, true, false}}) {
    SCOPED_TRACE(c.name);
    Show(BattlearkDetailScene::kSceneName, c.data);
    ASSERT_TRUE(Battleark()->Shown());
    EXPECT_EQ(Battleark()->Shown()->Id(), c.id);
    EXPECT_EQ(Battleark()->IsNotSupport, c.notSupport);
    EXPECT_EQ(Battleark()->IsUseMultifunctional, c.multifunctional);
  }
  EXPECT_EQ(Bar().SubTitle->text, "BATTLE RUD");
  Battleark()->Lock();
  Settle();
  EXPECT_EQ(LastDialog()->spec.message, "チュートリアル中のため、ロックできません。");
  Show(BattlearkDetailScene::kSceneName, With("BattlearkId", int64_t{22}));
  Battleark()->Lock();
  // Had this second call run as well, there would be two requests, the later one locking the
  // battleark again.
  Battleark()->Lock();  // while the first runs
  Settle();
  ASSERT_EQ(Sent("SetUserBattlearkAttr").size(), 1u);
  EXPECT_EQ(Sent("SetUserBattlearkAttr")[0], "id: 22 lock: LOCK_STATUS_UNLOCKED");
  EXPECT_EQ(LastDialog()->spec.message, "バトルアークのロックを解除しました");
  EXPECT_FALSE(LastDialog()->spec.parent) << "the shell's own layer";
  Battleark()->MoveScene("BattlearkBox");
  Settle();
  EXPECT_EQ(Current(), "BattlearkBox");
  // Leaves the box with no choice made, which brings the detail screen back.
  Answer(nullptr);
  ASSERT_EQ(Current(), BattlearkDetailScene::kSceneName);
  EXPECT_EQ(Battleark()->Shown()->Id(), 22) << "loaded anew from its saved data";
  // "Back" is no scene name here: it returns to the screen before this one.
  Battleark()->MoveScene("Back");
  Settle();
  EXPECT_EQ(Current(), "Home");
}

}  // namespace
}  // namespace kavro::scenes::formation::testing
