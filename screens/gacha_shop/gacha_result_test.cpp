/*
 * Drives the result screen against a test server's records and a shell that collects message
 * boxes. Each test opens the screen with a prepared draw, calls the methods its buttons and
 * dialogs lead to, and then checks things such as the current screen, the data handed to it, the
 * sounds played and the calls sent. The work started this way is asynchronous, so checks that
 * depend on it come after Frames, Settle or Until. Sounds, dialogs and sent calls pile up during a
 * test, so they are cleared where an exact comparison needs a fresh start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/gacha_shop/gacha_result_scene.h"
#include "screens/gacha_shop/gacha_test_support.h"

namespace kavro::scenes::shop {
namespace {

using gacha::result::GachaResultScene;
using Items = std::vector<std::shared_ptr<api::types::user::GachaItem>>;

// The listed draw has three entries that behave differently when tapped: admiral 2 with the
// player's record 7, admiral 310 without a record, and 901, which serves as the material without a
// detail screen.
class GachaResultTest : public testing::GachaTest {
 protected:
  void SetUp() override {
    GachaTest::SetUp();
    StandIn({"GachaEffect", "SelfIntroduction", "BattlearkDetail"});
  }
  // A userAdmiral of 0 means the entry carries no record of the player; the detail screen is then
  // asked for by the master id instead.
  static std::shared_ptr<api::types::user::GachaItem> Result(int32_t admiral, int64_t userAdmiral = 0) {
    auto item = std::make_shared<api::types::user::GachaItem>();
    item->SetAdmiralId(admiral);
    item->SetUserAdmiralId(userAdmiral);
    return item;
  }
  // The result of a draw of gacha `gachaId`, in the tutorial or not.
  GachaResultScene* Show(int32_t gachaId, bool tutorial, const std::string& records = Records(100),
                         nlohmann::json config = Visited()) {
    auto data = std::make_shared<core::SceneData>();
    data->Set("GachaId", gachaId);
    data->Set("CostItem", Entry(31, 8));
    data->Set("GachaItems", Items{Result(2, 7), Result(310), Result(901)});
    data->Set("UnknownAdmirals", Items{Result(310)});
    data->Set("Tutorial", tutorial);
    Open("GachaResult", records, std::move(config), data);
    // Dialogs raised while the screen was opening are dropped, so LastMessage reads only what the
    // test itself causes.
    shell->dialogs.clear();
    return Screen<GachaResultScene>("GachaResult");
  }
};

// The cases cover the order of payment: a ten-draw ticket pays a ten-draw even with no currency,
// the same ticket does not pay a single draw, which costs 50 instead, and 499 is too little for a
// ten-draw. A gacha that no longer exists is answered as a shortage even with 1000 held.
TEST_F(GachaResultTest, ARedrawTakesTheTenTicketFirstAndHandsOverOnce) {
  struct Case {
    int32_t gacha;
    int times;
    std::string stock;
    int ravEzede;
    std::string expect;  // a dialog's name or a message
  };
  const std::string ten = " items { id: 42 item { item_id: 88 count: 1 } }";
  for (const Case& c : {Case{2, 10, ten, 0, "TenGachaTicketDialog"}, Case{2, 1, ten, 50, "アークプリズムを50個消費し、解析を開始しますか？"},
                        Case{2, 10, "", 499, "アークプリズムが不足しています。"},
                        Case{99, 1, "", 1000, "アークプリズムが不足しています。"}}) {  // a gacha gone
    SCOPED_TRACE(c.expect);
    std::string records = Records(c.ravEzede);
    // The stock text goes in before the last closing brace, so it becomes part of the message that
    // Records leaves open to the end, not text after it.
    records.insert(records.rfind('}'), c.stock);
    GachaResultScene* r = Show(c.gacha, false, records);
    ASSERT_TRUE(r);
    // Ticket use does not depend on the number of draws asked for: the second case asks for one
    // draw and still expects true, because the ten-draw ticket is held.
    EXPECT_EQ(r->CanTenTicketUse(), c.gacha == 2 && !c.stock.empty());
    r->GachaConfirmation(c.times);
    Frames(30);
    if (c.expect == "TenGachaTicketDialog") {
      EXPECT_TRUE(r->TenGachaTicketDialog->IsOpen());
    } else {
      EXPECT_EQ(LastMessage(), c.expect);
    }
  }
  // The ten-draw ticket pays the redraw; two starts hand over once.
  std::string records = Records(0);
  records.insert(records.rfind('}'), ten);
  GachaResultScene* r = Show(2, false, records);
  EXPECT_EQ(Music(), "M03");
  // The confirmation comes first because it settles how many draws are made and what pays for
  // them; the two starts after it take no arguments.
  r->GachaConfirmation(10);
  r->ReAnalyzeStart();
  r->ReAnalyzeStart();
  Until([] { return Current() == "GachaEffect"; });
  ASSERT_EQ(Current(), "GachaEffect");
  auto data = CurrentData();
  EXPECT_EQ(data->GetInt("GachaId"), 2);
  EXPECT_EQ(data->GetInt("GachaDetailId"), 22);
  // The cost is the inventory entry, id 42, and not the item id 88 of the ticket inside it.
  EXPECT_EQ(data->Get<std::shared_ptr<api::types::user::Inventory>>("CostItem", nullptr)->Id(), 42);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SE/main_SE003.wav"), 1);
}

TEST_F(GachaResultTest, AListedUnitOpensItsDetailByItsRecordAndAMaterialNone) {
  GachaResultScene* r = Show(2, false);
  ASSERT_TRUE(r);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SE/BSE08_001.wav"), sounds.end());
  struct Case {
    size_t index;
    std::string key;  // empty: no detail
    int64_t value;
  };
  // The material goes first because its tap leaves the screen where it is; the other two open a
  // detail screen and have to come back before the next round.
  for (const Case& c : {Case{2, "", 0}, Case{0, "AdmiralId", 7}, Case{1, "MasterAdmiralId", 310}}) {
    SCOPED_TRACE(c.index);
    // Coming back builds the result again, so the pointer from the round before must not be used
    // here.
    r = Screen<GachaResultScene>("GachaResult");
    sounds.clear();
    // The drawn units stand side by side; each is tapped where it stands.
    engine::Node* list = NodeAt("GachaResult", "GachaResult/List");
    ASSERT_TRUE(list && list->ChildCount() == 3);
    EXPECT_NE(Centre(list->GetChild(0)), Centre(list->GetChild(1)));
    TapNode(list->GetChild(static_cast<int>(c.index)));
    if (c.key.empty()) {
      EXPECT_EQ(Current(), "GachaResult");
      EXPECT_TRUE(sounds.empty());
      continue;
    }
    ASSERT_EQ(Current(), "AdmiralDetail");
    EXPECT_EQ(CurrentData()->GetLong(c.key), c.value);
    EXPECT_EQ(CurrentData()->GetString("GachaResult"), "GachaResult");
    // The sounds were cleared before the tap, so this whole-list comparison also proves that
    // nothing else was played.
    EXPECT_EQ(sounds, std::vector<std::string>{"SE/main_SE002.wav"});
    Answer(nullptr);  // back: the result is built again
  }
}

TEST_F(GachaResultTest, TheTutorialRefusesLeavesUntilItsResultIsKeptAndAFailedKeepStaysInIt) {
  const std::string records = Records(600) + Drawn(Admiral(2) + Admiral(310));
  const nlohmann::json atTwenty = {{"System_Tutorial_Main", "20"}};
  GachaResultScene* r = Show(1, true, records, atTwenty);
  ASSERT_TRUE(r);
  EXPECT_EQ(Music(), "");  // the tutorial's music plays on
  // Both ways out are tried, going back and an address button, since each has to be refused while
  // neither the tutorial redraw nor the keep has begun.
  Run(core::GameManager::BackScene());
  Settle();
  EXPECT_EQ(Current(), "GachaResult");
  EXPECT_EQ(LastMessage(), "チュートリアル中のため、\nこの機能は使用できません。");
  r->ChangeScene("Home");
  Settle();
  EXPECT_EQ(Current(), "GachaResult");

  // A keep that is lost: the step is not logged and leaving is still refused.
  for (int i = 0; i < 2; ++i) server->Fault({{"kind", "close"}, {"path", "/kavro.api.Api/Batch"}});
  // The faults close the connection of the keep's batch, and the queued kQuit is the shell's
  // answer, so the keep ends without success.
  shell->answers = {api::testing::kQuit};
  r->OpenConfirmationDialog();
  Frames(5);
  ASSERT_EQ(LastMessage(), "解析結果を確定しますか？");
  LastDialog()->Press("はい");
  Settle();
  // The flag has to be false again after the failure, because a set flag would let the next leave
  // through.
  EXPECT_FALSE(r->IsTutorialConfirm());
  const auto events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "tutorial_main_21"), 0);
  r->ChangeScene("Home");
  Settle();
  EXPECT_EQ(Current(), "GachaResult");

  // Kept: one batch with step 21, the step and the units logged, then the introductions.
  r = Show(1, true, records, atTwenty);
  r->OpenConfirmationDialog();
  Frames(5);
  LastDialog()->Press("はい");
  Until([] { return Current() == "SelfIntroduction"; });
  // Ending the tutorial gacha and writing the step travel in one batch, so the test expects a
  // single joined entry and not two.
  EXPECT_EQ(Batches(), std::vector<std::string>{"ActionInitGachaEnd,UpdateUserConfig"});
  EXPECT_EQ(Sent("UpdateUserConfig"), std::vector<std::string>{"items { key: \"System_Tutorial_Main\" value: \"21\" }"});
  const auto kept = Events();
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "tutorial_main_21"), 1);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "gacha"), 1);
  // Every admiral of the answer's user part (the merged store), the two drawn ones among them.
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "get_admiral"),
            static_cast<long>(api::DataManager::User()->Admirals()->Items().size()));
  EXPECT_EQ(CurrentData()->Get<Items>("UnknownAdmirals", {}).size(), 1u);
  EXPECT_TRUE(CurrentData()->GetBool("Tutorial"));

  // Past step 20 the keep sends an empty config.
  r = Show(1, true, records, Visited());
  // The earlier keep in this test sent an UpdateUserConfig too; without clearing, the exact
  // comparison below would see both.
  server->ClearRecords();
  r->OpenConfirmationDialog();
  Frames(5);
  LastDialog()->Press("はい");
  Until([] { return Current() == "SelfIntroduction"; });
  EXPECT_EQ(Sent("UpdateUserConfig"), std::vector<std::string>{""});
}

TEST_F(GachaResultTest, TheTutorialRedrawAndTheAddressButtonsLeave) {
  GachaResultScene* r = Show(1, true, Records(600), {{"System_Tutorial_Main", "20"}});
  // A redraw the tutorial refuses hands nothing over: the tutorial's own redraw still goes.
  r->GachaConfirmation(1);
  r->ReAnalyzeStart();
  Settle();
  ASSERT_EQ(Current(), "GachaResult");
  EXPECT_EQ(LastMessage(), "チュートリアル中のため、\nこの機能は使用できません。");
  // Two boxes are opened before a frame passes, so both are on screen and both can be confirmed.
  // Only one redraw may come of it, which the single start sound shows.
  r->OpenTutorialReAnalyzeDialog();
  r->OpenTutorialReAnalyzeDialog();
  Frames(5);
  ASSERT_GE(shell->dialogs.size(), 2u);
  ASSERT_EQ(LastMessage(), "チュートリアルガチャを引き直しますか？");
  sounds.clear();
  LastDialog()->Press("はい");
  shell->dialogs[shell->dialogs.size() - 2]->Press("はい");  // both boxes confirmed
  Until([] { return Current() == "GachaEffect"; });
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SE/main_SE003.wav"), 1);
  ASSERT_EQ(Current(), "GachaEffect");
  EXPECT_EQ(CurrentData()->GetInt("GachaDetailId"), 1);
  EXPECT_TRUE(CurrentData()->GetBool("Tutorial"));
  // Outside the tutorial an address button empties the back stack.
  r = Show(2, false);
  r->ChangeScene("Home");
  Until([] { return Current() == "Home"; });
  // No saved state is left, so there is no way back from Home to the finished draw.
  EXPECT_EQ(core::GameManager::SavedStateCount(), 0);
}

TEST_F(GachaResultTest, TheVoiceLinesQueuedByTheDrawAreSentOnceTheScreenGoes) {
  using testing::user::AdmiralVoiceUnlockManager;
  GachaResultScene* r = Show(2, false, Records(100) + " unlock { admiral { id: 2 } admiral { id: 310 } }");
  ASSERT_TRUE(r);
  // The draw's gacha lines, as the draw effect screen queues them.
  for (int32_t id : {2, 310})
    AdmiralVoiceUnlockManager::ReserveVoiceUnlock(id, testing::user::VoiceRecord::CreateGachaRecord());
  // The queue is reached through static functions and not through the screen, so its size is
  // checked before the wait to be sure that the two lines are really waiting.
  ASSERT_EQ(AdmiralVoiceUnlockManager::UnlockVoices().size(), 2u);
  Frames(30);
  EXPECT_TRUE(Sent("ActionUnlockVoice").empty());  // not while the list is shown
  r->ChangeScene("Home");
  // Waits for the empty queue as well as for Home, since the sending may finish after the screen
  // has changed.
  Until([] { return Current() == "Home" && AdmiralVoiceUnlockManager::UnlockVoices().empty(); });
  EXPECT_EQ(Current(), "Home");
  EXPECT_EQ(Batches(), std::vector<std::string>{"ActionUnlockVoice,ActionUnlockVoice"});
  const auto sent = Sent("ActionUnlockVoice");
  ASSERT_EQ(sent.size(), 2u);
  // The space after the number matters: without it, "admiral_id: 2" would also match an id such as
  // 21.
  EXPECT_NE(sent[0].find("admiral_id: 2 "), std::string::npos) << sent[0];
  EXPECT_NE(sent[1].find("admiral_id: 310 "), std::string::npos) << sent[1];
  EXPECT_TRUE(AdmiralVoiceUnlockManager::UnlockVoices().empty());
}

}  // namespace
}  // namespace kavro::scenes::shop
