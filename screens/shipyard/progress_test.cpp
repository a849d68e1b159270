/*
 * Opens the progress screen on user data written as text and checks what it shows, sends and
 * opens. The server's time is fixed and the client's clock advances only through Elapsed, so
 * remaining times are exact and a test moves time by setting a number and running a frame. Most
 * tests open the screen with chosen docks, tap a button or call the screen, then compare bindings,
 * flags, dialogs or recorded requests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "api/server_clock.h"
#include "binding/data_binding.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/content_dump.h"
#include "screens/shipyard/progress_scene.h"
#include "screens/shipyard/shipyard_test_support.h"
#include "screens/training/training_rules.h"

namespace kavro::scenes::shipyard {
namespace {

using progress::ProgressScene;
using scenes::testing::Item;
using scenes::testing::Stock;

constexpr int64_t kServerTime = 1800000000;
// The client reads the server's time less a second, plus the real time since the last answer.
constexpr int64_t kNow = kServerTime - 1;

// A dock of ship number `no` building battleark 1 for `build` minutes, started `ago` seconds
// before the client's now; `build` 0 leaves it free.
std::string DockRecord(int no, int64_t ago, int32_t build) {
  // A free dock still has a record with its ship number; without a battleark id the screen treats
  // it as free.
  if (build == 0) return " items { ship_no: " + std::to_string(no) + " }";
  return " items { ship_no: " + std::to_string(no) + " start_building { seconds: " + std::to_string(kNow - ago) +
         " } battleark_id: 1 build_time: " + std::to_string(build) + " }";
}
std::string Docks(const std::string& rows) { return " shipbuilding_progresses {" + rows + " }"; }

class BuildProgressTest : public testing::ShipyardScreenTest {
 public:
  void SetUp() override {
    ShipyardScreenTest::SetUp();
    server->FixTime(kServerTime);
    // Replaces the real time source, so no time passes unless a test changes Elapsed.
    api::ServerClock::SetRealtimeSource([] { return Elapsed(); });
  }
  void TearDown() override {
    // The time source is shared beyond this fixture, so it is put back before the next test.
    api::ServerClock::ResetForTests();
    ShipyardScreenTest::TearDown();
  }
  // Static so that the captureless time source can read it; returning a reference lets tests
  // assign to it.
  static float& Elapsed() {
    static float elapsed = 0;
    return elapsed;
  }
  ProgressScene* Open(const std::string& records, nlohmann::json config = Seen()) {
    // Reset here because the value is static: a test that opens the screen several times, or runs
    // after another, would otherwise start with time already spent.
    Elapsed() = 0;
    Arrive("Progress", records, config);
    Frames(1);
    return Screen<ProgressScene>("Progress");
  }
  static std::string Key(const std::string& key) {
    auto v = core::binding::DataBinding::Get(key);
    // "(none)" tells a key that was never set to a text from one holding an empty text.
    return v.IsString() ? v.AsString() : "(none)";
  }
  // Relies on the layout's order of the two buttons, raise first.
  static bool Raise(ProgressScene* s) { return s->CountButton[0]->interactable; }
  static bool Lower(ProgressScene* s) { return s->CountButton[1]->interactable; }
};

TEST_F(BuildProgressTest, EachDockShowsItsTextsAndOnlyTheButtonOfItsState) {
  nlohmann::json config = Seen();
  // Without this key the tap on dock B further down would bring a message in place of the ticket
  // dialog.
  config["System_Tutorial_FirstBuildComplete"] = "1";
  // One dock in each state: A is free, B is 30 minutes into 60, and C has used up its 60 minutes.
  auto* s = Open(Docks(DockRecord(1, 0, 0) + DockRecord(2, 1800, 60) + DockRecord(3, 3600, 60)), config);
  ASSERT_TRUE(s);
  auto shown = [](const std::string& dock) {
    engine::Node* row = NodeAt("Progress", "Progress/Docks/" + dock);
    return row ? engine::ui::DumpContent(*row) : std::vector<std::string>{};
  };
  // The dump is compared whole, so a second button showing in the row would fail the test as well
  // as a missing one.
  EXPECT_EQ(shown("DockA"), (std::vector<std::string>{"Progress/Docks/DockA/Time: text \"00:00:00\"", "Progress/Docks/DockA/Percent: text \"0.00%\"",
                                                      "Progress/Docks/DockA/Gauge/Fill: picture (none), fill 0, color #33CCFFFF",
                                                      "Progress/Docks/DockA/Build: picture (none), button",
                                                      "Progress/Docks/DockA/Build/Caption: text \"造船\""}));
  // The fill of 0.5 is the count of 50 on a gauge running from 0 to 100.
  EXPECT_EQ(shown("DockB"), (std::vector<std::string>{"Progress/Docks/DockB/Time: text \"00:30:00\"", "Progress/Docks/DockB/Percent: text \"50.00%\"",
                                                      "Progress/Docks/DockB/Gauge/Fill: picture (none), fill 0.5, color #33CCFFFF",
                                                      "Progress/Docks/DockB/FastBuild: picture (none), button",
                                                      "Progress/Docks/DockB/FastBuild/Caption: text \"高速造船\""}));
  EXPECT_EQ(shown("DockC"), (std::vector<std::string>{"Progress/Docks/DockC/Time: text \"00:00:00\"", "Progress/Docks/DockC/Percent: text \"100.00%\"",
                                                      "Progress/Docks/DockC/Gauge/Fill: picture (none), fill 1, color #33CCFFFF",
                                                      "Progress/Docks/DockC/Receive: picture (none), button",
                                                      "Progress/Docks/DockC/Receive/Caption: text \"受け取る\"",
                                                      "Progress/Docks/DockC/BattlearkName: text \"BATTLEARK1\""}));
  // The ticket dialog shows the chosen dock's time and the count.
  Tap("Progress", "Progress/Docks/DockB/FastBuild");
  ASSERT_TRUE(s->DockFast->IsOpen());
  // Only two lines are looked for here, which leaves the rest of the dialog's layout free to
  // change.
  const auto dialog = engine::ui::DumpContent(*s->DockFast->GetNode());
  for (const char* line :
       {"Progress/Dialogs/DockFast/Window/DockTime: text \"00:30:00\"", "Progress/Dialogs/DockFast/Window/Count: text \"01\""})
    EXPECT_NE(std::find(dialog.begin(), dialog.end(), line), dialog.end()) << line;
}

TEST_F(BuildProgressTest, EachDockShowsItsTimePercentMarkerAndStateFromTheServerClock) {
  // Uses the same three states as the test above, but checks the values behind the layout.
  auto* s = Open(Docks(DockRecord(1, 0, 0) + DockRecord(2, 1800, 60) + DockRecord(3, 3600, 60)));
  ASSERT_TRUE(s);
  EXPECT_EQ(Bar().SubTitle->text, "SHIPBUILDING MANAGEMENT");
  EXPECT_EQ(Key("DockATime"), "00:00:00");
  EXPECT_EQ(Key("DockAPercent"), "0.00");
  EXPECT_TRUE(s->IsDockAAvailable && !s->IsDockABuilding && !s->IsDockABuildComplete);
  EXPECT_EQ(Key("DockBTime"), "00:30:00");
  EXPECT_EQ(Key("DockBPercent"), "50.00");
  EXPECT_EQ(s->DockBProgressCount, 50);
  // Half of 1004 plus the offset of 206.
  EXPECT_FLOAT_EQ(s->DockBProgressPos->AnchoredPosition().x, 708);
  EXPECT_TRUE(!s->IsDockBAvailable && s->IsDockBBuilding && !s->IsDockBBuildComplete);
  EXPECT_EQ(Key("DockCTime"), "00:00:00");
  // A finished dock has its marker at the far end, 1004 + 206.
  EXPECT_FLOAT_EQ(s->DockCProgressPos->AnchoredPosition().x, 1210);
  EXPECT_TRUE(!s->IsDockCAvailable && !s->IsDockCBuilding && s->IsDockCBuildComplete);
  EXPECT_EQ(s->DockCBattlearkName, "BATTLEARK1");
  EXPECT_EQ(s->BuildType(), "Normal");
  // Time goes on: dock B finishes.
  Elapsed() = 1800;
  // The 1800 seconds just added use up the other half of dock B's hour; one frame is enough to
  // turn it complete.
  Frames(1);
  EXPECT_EQ(Key("DockBTime"), "00:00:00");
  EXPECT_TRUE(s->IsDockBBuildComplete);
}

TEST_F(BuildProgressTest, AnEmptyOrShortDockListShowsTheMissingDocksFree) {
  // The first list takes DockInitialize's path for no docks at all, the second has one record and
  // leaves B and C null.
  for (const std::string& docks : {std::string(" shipbuilding_progresses { }"), Docks(DockRecord(1, 1800, 60))}) {
    SCOPED_TRACE(docks);
    auto* s = Open(docks);
    ASSERT_TRUE(s);
    for (const char* letter : {"B", "C"}) EXPECT_EQ(Key(std::string("Dock") + letter + "Time"), "00:00:00");
    EXPECT_EQ(Key("DockCPercent"), "0.00");
    EXPECT_TRUE(s->IsDockBAvailable && s->IsDockCAvailable);
    EXPECT_FALSE(s->IsDockBBuilding || s->IsDockCBuilding);
  }
}

TEST_F(BuildProgressTest, TheTicketCountFollowsTheStockTheNeedAndTheButtons) {
  struct Case {
    int tickets;
    int presses;
    int count;
    bool raise, lower;
  };
  // Dock A needs 3 tickets (2.5 hours left).
  const std::string docks = Docks(DockRecord(1, 1800, 180));
  // With 5 tickets the need of 3 is the limit, and a fourth press changes nothing. With 2 tickets
  // the stock stops the count at 2. With 1 ticket the press is refused and the raise button stays
  // on.
  for (const Case& c : {Case{5, 0, 1, true, false}, Case{5, 2, 3, false, true}, Case{5, 4, 3, false, true},
                        Case{2, 3, 2, false, true}, Case{1, 1, 1, true, false}}) {
    SCOPED_TRACE(std::to_string(c.tickets) + " tickets, " + std::to_string(c.presses) + " presses");
    auto* s = Open(docks + Stock(Item(1, 82, c.tickets)));
    Tap("Progress", "Progress/Docks/DockA/FastBuild");
    ASSERT_TRUE(s->DockFast->IsOpen());
    EXPECT_EQ(s->FastShipNo(), 1);
    EXPECT_EQ(s->FastTicketMaxCount(), 3);
    // Called directly rather than tapped, so presses past the limit reach the method even when the
    // button is disabled.
    for (int i = 0; i < c.presses; ++i) s->PlusFastTicketCount();
    EXPECT_EQ(s->FastTicketCount, c.count);
    EXPECT_EQ(s->FastTicketCountDisplay, std::string(c.count < 10 ? "0" : "") + std::to_string(c.count));
    EXPECT_EQ(Raise(s), c.raise);
    EXPECT_EQ(Lower(s), c.lower);
  }
  // The lower button never goes below 1; a need that falls by two steps the count down twice.
  auto* s = Open(Docks(DockRecord(1, 1800, 240)) + Stock(Item(1, 82, 5)));  // 3.5 hours left: 4 tickets
  Tap("Progress", "Progress/Docks/DockA/FastBuild");
  // The count is already 1, so this must leave it there.
  s->MinusFastTicketCount();
  EXPECT_EQ(s->FastTicketCount, 1);
  s->PlusFastTicketCount();
  s->PlusFastTicketCount();
  ASSERT_EQ(s->FastTicketCount, 3);
  // Together with the 30 minutes before opening, 150 of the 240 minutes are gone. The need falls
  // from 4 to 2 and takes the count from 3 to 1.
  Elapsed() = 7200;  // 1.5 hours left: 2 tickets
  Frames(1);
  EXPECT_EQ(s->FastTicketMaxCount(), 2);
  EXPECT_EQ(s->FastTicketCount, 1);
  EXPECT_EQ(Key("DockTime"), "01:30:00");
  // The shop's ticket dialog tells the screen the stock changed.
  s->UpdateCountDisplay();
  // A second ticket fits both the 5 held and the need of 2.
  EXPECT_TRUE(Raise(s));
}

TEST_F(BuildProgressTest, AFastBuildSendsTheTicketsAndTakesTheDocksAgain) {
  // Set explicitly so that the fast build also goes through the branch that replaces the dock's
  // notification.
  engine::platform::PreferenceStore::SetInt("Config_Notification_ShipBuilding", 1);
  auto* s = Open(Docks(DockRecord(1, 1800, 180) + DockRecord(2, 0, 0) + DockRecord(3, 3600, 60)) +
                 Stock(Item(1, 82, 5)));
  Tap("Progress", "Progress/Docks/DockA/FastBuild");
  // Raises the count from 1 to 2, below both the need of 3 and the stock of 5.
  s->PlusFastTicketCount();
  Tap("Progress", "Progress/Dialogs/DockFast/Window/Ok");
  ASSERT_TRUE(s->FastBuilding->IsOpen());
  // Repeated taps must still produce the single request checked below, since the screen holds its
  // request lock during the call.
  TapImpatiently(NodeAt("Progress", "Progress/Dialogs/FastBuilding/Window/Ok"));
  Until([&] { return LastDialog() != nullptr; });
  EXPECT_EQ(Sent("ActionFastBuilding"), (std::vector<std::string>{"count: 2 ship_no: 1"}));
  EXPECT_EQ(LastDialog()->spec.message, "造船時間を短縮しました");
  // Two tickets took off 120 minutes. Of the 180, 30 had already passed, so 30 remain.
  EXPECT_EQ(s->DockA->FastTime(), 120);
  EXPECT_EQ(Key("DockATime"), "00:30:00");
  // Two of the five tickets were spent.
  EXPECT_EQ(training::HeldCount(82), 3);
  const auto events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "use_item"), events.end());

  // A finished dock refuses; so does a stock below the count.
  s->DockCFastBuildingDialogOpen();
  // Dock C finished its hour, so even one ticket is refused, although three are held.
  EXPECT_FALSE(s->CheckFastBuilding(1));
  EXPECT_EQ(LastDialog()->spec.message, "既に造船が完了しています");
  s->DockAFastBuildingDialogOpen();
  // Dock A is still building, so the check gets as far as the stock, where 4 is more than the 3
  // left.
  EXPECT_FALSE(s->CheckFastBuilding(4));
  Settle();
  EXPECT_TRUE(s->LackTicket->IsOpen());
}

TEST_F(BuildProgressTest, DockBIsSpedUpOnlyAfterTheFirstReceivedBattleark) {
  const std::string docks = Docks(DockRecord(1, 0, 0) + DockRecord(2, 1800, 60) + DockRecord(3, 0, 0));
  // The config has no first-build key here, which the screen reads as 0.
  auto* s = Open(docks);
  Tap("Progress", "Progress/Docks/DockB/FastBuild");
  EXPECT_FALSE(s->DockFast->IsOpen());
  ASSERT_TRUE(LastDialog());
  EXPECT_EQ(LastDialog()->spec.message, "高速造船は初回造船後に利用可能になります。");
  auto config = Seen();
  config["System_Tutorial_FirstBuildComplete"] = "1";
  // The screen is opened anew with the key set, and the same tap now opens the ticket dialog.
  s = Open(docks, config);
  Tap("Progress", "Progress/Docks/DockB/FastBuild");
  EXPECT_TRUE(s->DockFast->IsOpen());
  EXPECT_EQ(s->FastShipNo(), 2);
}

TEST_F(BuildProgressTest, AReceiptSendsBothCallsAndOpensTheEffectWithTheReceivedBattleark) {
  const std::string docks = Docks(DockRecord(1, 0, 0) + DockRecord(2, 3600, 60) + DockRecord(3, 0, 0));
  Open(docks);
  // Dock B has finished, so its row offers Receive; repeated taps must lead to one batch only.
  TapImpatiently(NodeAt("Progress", "Progress/Docks/DockB/Receive"));
  Until([] { return Current() == "ShipBuildingEffect"; });
  ASSERT_EQ(Current(), "ShipBuildingEffect");
  // Both calls travel in one batch, so the key is sent along with the receipt it belongs to.
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionShipbuildingComplete,UpdateUserConfig"}));
  // The key was missing before, so this first receipt sets it.
  EXPECT_EQ(Sent("UpdateUserConfig").back(), "items { key: \"System_Tutorial_FirstBuildComplete\" value: \"1\" }");
  auto item = CurrentData()->Get<std::shared_ptr<api::types::user::GachaItem>>("GachaItem", nullptr);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->BattlearkId(), 1);
  // The received battleark must already be among the user's own when the effect screen opens.
  ASSERT_TRUE(training::FindBattleark(item->UserBattlearkId()));
  const auto events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "get_battleark"), events.end());
  // Back on the progress screen, the received dock is free.
  Run(core::GameManager::BackScene());
  Settle();
  server->ClearRecords();
  ASSERT_EQ(Current(), "Progress");
  // The return shows the dock list as it stands after the receipt, with no battleark left in dock
  // B.
  EXPECT_TRUE(Screen<ProgressScene>("Progress")->IsDockBAvailable);
}

TEST_F(BuildProgressTest, TooManyBattlearksOpenTheRefusalAndSendNothing) {
  std::string arks;
  for (int i = 0; i < 100; ++i) arks += testing::Ark(100 + i, 1, 1);
  // The user holds 100 battlearks with a maximum of 0, so the limit is reached however the
  // finished dock looks.
  auto* s = Open(Docks(DockRecord(1, 3600, 60)) + testing::Battlearks(arks) +
                 " profile { id: 1001 user_id: 1001 max_battleark: 0 }");
  Tap("Progress", "Progress/Docks/DockA/Receive");
  EXPECT_TRUE(s->DoNotReceiveDialog->IsOpen());
  // The limit is tested before the batch is built, so not even the config call goes out.
  EXPECT_TRUE(Batches().empty());
}

TEST_F(BuildProgressTest, AtStepThirtyTheMainTutorialsStoryPlaysAndItsEndMovesOn) {
  // Step 30 is the progress step of the main tutorial, which takes precedence over the first
  // visit's story.
  Open(Docks(DockRecord(2, 1800, 60)), {{"System_Tutorial_Main", "30"}});
  EXPECT_EQ(core::AdvStartFields::Get().StartScript, "tutorial3-2");
  ASSERT_TRUE(core::AdvStartFields::Get().OnExit);
  // The story is not played here; its exit callback is run by hand and must store the next step,
  // 31.
  Run(core::AdvStartFields::Get().OnExit());
  EXPECT_EQ(api::DataManager::User()->Config()->GetInt("System_Tutorial_Main", 0), 31);
  // After the main tutorial the first visit has its own story.
  core::AdvStartFields::Reset();
  // At step 210 LoadView takes its other branch, and the story shown is the first visit's.
  Open(Docks(DockRecord(2, 1800, 60)), {{"System_Tutorial_Main", "210"}});
  EXPECT_EQ(core::AdvStartFields::Get().StartScript, "tutorial_ship_progress");
}

TEST_F(BuildProgressTest, FromHomeTheHeadersBackOpensShipBuildingUntilTheScreenIsLeft) {
  Open(Docks(DockRecord(2, 1800, 60)), Seen());
  // Arriving from home, the button carries the screen's own handler, which opens the building
  // screen with "Pickup".
  HeaderBack();
  ASSERT_EQ(Current(), "ShipBuilding");
  EXPECT_EQ(CurrentData()->GetString("BuildType", ""), "Pickup");
  Run(core::GameManager::BackScene());
  Settle();
  ASSERT_EQ(Current(), "Progress");
  // Leaving through a scene change unloads the screen, which must give the button its earlier
  // action back.
  Run(core::GameManager::ChangeScene("Home", nullptr, core::GameManager::LoadingType::Fast, true));
  Settle();
  Run(core::GameManager::NextScene("Dismantle", nullptr, core::GameManager::LoadingType::Fast));
  Settle();
  HeaderBack();
  // On a later screen the button leads to the previous scene again; a handler left behind would
  // have opened ShipBuilding.
  EXPECT_EQ(Current(), "Home");
}

}  // namespace
}  // namespace kavro::scenes::shipyard
