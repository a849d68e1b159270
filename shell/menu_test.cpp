/*
 * Tests the header bar and the side panel in a running shell, mostly with taps at screen
 * positions, so that layout, masks and animations count as well as handlers. SetEnable returns
 * before its animation ends, so tests that tap or audit the bar let some frames pass first.
 * Navigation is followed to its end with Settle before the current screen is checked. The store,
 * the journal and the playing sounds are shared state, which tests empty where leftovers would
 * upset a check.
 */
#include "shell/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/grpc_util.h"
#include "api/member_reflection.h"
#include "binding/data_binding.h"
#include "engine/ui/event_system.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "engine/ui/layout_audit.h"
#include "shell/command.h"
#include "shell/shell_test_support.h"

namespace kavro::scenes::game {
namespace {

using core::GameManager;

class MenuTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    AddSounds();
    menu = Menu::Instance;
    ASSERT_TRUE(menu);
    command = shell->GetNode()->Find("Screen/Command")->GetComponent<Command>();
    ASSERT_TRUE(command);
  }
  // Runs until the navigator is idle.
  static void Settle() {
    // Stops after 300 frames, so a navigation that never ends shows up in the assertion that
    // follows instead of hanging the run.
    for (int i = 0; i < 300 && (GameManager::IsLoading() || GameManager::ActionLocked()); ++i) Frame();
    Frames(5);
  }
  // Counts whole-line matches such as "A:Load", so other journal entries for the same screen are
  // not counted.
  static int Loads(const std::vector<std::string>& journal, const std::string& screen) {
    int n = 0;
    for (const auto& line : journal) n += line == screen + ":Load";
    return n;
  }
  engine::Vector2 Centre(const std::string& path) {
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
    auto corners = shell->GetNode()->Find(path)->GetRectTransform()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  static bool Shown(const engine::Ref<engine::Node>& node) { return node && node->ActiveSelf(); }
  // The first node answers for its group, since SetMenu switches a group's nodes together; an
  // empty group counts as hidden.
  static bool Shown(const std::vector<engine::Ref<engine::Node>>& nodes) {
    return !nodes.empty() && nodes.front() && nodes.front()->ActiveSelf();
  }

  Menu* menu = nullptr;
  Command* command = nullptr;
};

TEST_F(MenuTest, TheHeaderShowsThePartsOfItsBitsAndTitlesInTheFontOfTheirCharacters) {
  struct Parts {
    int bits;
    bool back, crystal, boxExtension, formationClear, deckCost, panel;
  } parts[] = {
      {Menu::BACK, true, false, false, false, false, false},
      {Menu::BOXEX, false, false, true, false, false, false},
      {Menu::CRYSTAL, false, true, false, false, false, true},
      {0, false, false, false, false, false, false},
      {Menu::BACK | Menu::ALLCLEAR | Menu::DECKCOST, true, false, false, true, true, true},
      {1024 | Menu::BOXEX, false, false, true, false, false, false},
  };
  // The rows run on the same bar one after another, so each also proves that SetMenu hides what
  // the row before had shown: the row with 0 must clear CRYSTAL and its panel. Bit 1024 belongs to
  // no part and is ignored, leaving BOXEX alone.
  for (const auto& p : parts) {
    SCOPED_TRACE(p.bits);
    menu->SetMenu(p.bits);
    EXPECT_EQ(Shown(menu->MenuBack), p.back);
    EXPECT_EQ(Shown(menu->MenuCrystal), p.crystal);
    EXPECT_EQ(Shown(menu->MenuBoxExtension), p.boxExtension);
    EXPECT_EQ(Shown(menu->MenuFormationClear), p.formationClear);
    EXPECT_EQ(Shown(menu->MenuDeckCost), p.deckCost);
    EXPECT_EQ(Shown(menu->MenuParameters), p.panel);
    EXPECT_FALSE(Shown(menu->MenuFriend));
  }

  struct Name {
    std::string title, text;
    bool latin;
  } names[] = {
      {"HOME", "<size=23>HOME</size>", true},
      {"総提督室", "<size=27>総提督室</size>", false},
      {"A B", "<size=27>A B</size>", false},
      {"", "<size=23></size>", true},
  };
  // "A B" has only Latin letters, but its space lies below "0" and sends it to the Japanese font;
  // the empty title has no character to object and stays Latin.
  for (const auto& n : names) {
    SCOPED_TRACE(n.title);
    menu->SetName(n.title, "SUB");
    EXPECT_EQ(menu->Title->text, n.text);
    EXPECT_EQ(menu->Title->font, n.latin ? menu->MorrisSansProM : menu->FotNewRodinProB);
    EXPECT_EQ(menu->SubTitle->text, "SUB");
  }
}

// The parameter parts show the store's balances and counts as the bar switches them on.
TEST_F(MenuTest, TheParameterPartsShowTheStoresBalancesAndCounts) {
  api::RegisterMemberReflection();
  namespace user = api::types::user;
  auto all = std::make_shared<user::All>();
  all->SetProfile(std::make_shared<user::Profile>());
  // The limits become the second number of the box and friend texts, as in "1 / 100".
  all->Profile()->SetMaxAdmiral(100);
  all->Profile()->SetMaxBattleark(80);
  all->Profile()->SetMaxFriends(30);
  all->SetAdmirals(std::make_shared<user::Admirals>());
  all->Admirals()->Items().push_back(std::make_shared<user::Admiral>());
  all->SetBattlearks(std::make_shared<user::Battlearks>());
  // The battleark list exists but is empty, which must read "0 / 80" rather than a blank.
  all->SetFriends(std::make_shared<user::Friends>());
  auto friendRow = std::make_shared<user::Friend>();
  friendRow->SetStatus(user::FriendStatus::Friend);
  all->Friends()->Items().push_back(friendRow);
  all->SetInventory(std::make_shared<user::Inventorys>());
  // Three different counts, so a part bound to the wrong item would show: item 8 feeds Crystal, 6
  // feeds Adp and 4 feeds Akp.
  for (auto [id, count] : {std::pair{8, 1234}, std::pair{6, 500}, std::pair{4, 70}}) {
    auto entry = std::make_shared<user::Inventory>();
    entry->SetItem(std::make_shared<user::Item>());
    entry->Item()->SetItemId(id);
    entry->Item()->SetCount(count);
    all->Inventory()->Items().push_back(entry);
  }
  auto store = std::make_shared<api::types::RpcResult>();
  store->SetUser(all);
  api::GrpcUtil::SetRpcResult(store);
  // The data is in place before the bar is shown, because showing it schedules the rebuild that
  // fills the texts; the frames after SetEnable let that run.
  core::binding::DataBinding::Set("User", all, true);
  menu->SetMenu(Menu::CRYSTAL | Menu::ADP | Menu::AKP | Menu::ABOXVAL | Menu::BBOXVAL | Menu::FRIEND);
  Run(menu->SetEnable(true));
  Frames(3);
  auto shown = [this](const std::string& part) {
    return shell->GetNode()->Find("Screen/Menu/Header/Parameters/" + part)->GetComponent<engine::ui::Text>()->text;
  };
  // Crystal is padded to six digits, the other two balances to seven.
  EXPECT_EQ(shown("Crystal"), "001234");
  EXPECT_EQ(shown("Adp"), "0000500");
  EXPECT_EQ(shown("Akp"), "0000070");
  EXPECT_EQ(shown("AdmiralBoxValue"), "1 / 100");
  EXPECT_EQ(shown("BattlearkBoxValue"), "0 / 80");
  EXPECT_EQ(shown("Friend"), "1 / 30");
  // The result is held statically and would otherwise carry these balances into the next test.
  api::GrpcUtil::SetRpcResult(nullptr);
}

// The bar's title and subtitle take no taps: a screen's button under them is pressed.
TEST_F(MenuTest, TheTitlesLeaveTapsToWhatLiesUnderThem) {
  Run(menu->SetEnable(true));
  menu->SetName("HOME", "CONTROL ROOM");
  Frames(20);
  engine::Node* screen = engine::Node::Create("Screen");
  screen->AddComponent<engine::ui::Canvas>();
  int presses = 0;
  for (const char* part : {"Title", "SubTitle"}) {
    engine::Node* button = engine::Node::Create(std::string("Under") + part, screen);
    auto* rect = button->AddComponent<engine::RectTransform>();
    auto corners = shell->GetNode()->Find(std::string("Screen/Menu/Header/") + part)->GetRectTransform()->GetWorldCorners();
    // Each button gets the size and centre of the label above it, so a tap on the middle of the
    // label falls on the button if the label lets it through.
    rect->SetSizeDelta({corners[2].x - corners[0].x, corners[2].y - corners[0].y});
    button->SetPosition({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2, 0});
    button->AddComponent<engine::ui::Image>();
    button->AddComponent<engine::ui::Button>()->onClick.AddListener([&presses] { ++presses; });
  }
  TapAt(Centre("Screen/Menu/Header/Title"));
  TapAt(Centre("Screen/Menu/Header/SubTitle"));
  EXPECT_EQ(presses, 2);
  // Created outside the shell's tree, so the test removes it itself.
  engine::Object::Destroy(screen);
}

TEST_F(MenuTest, TheBackButtonGoesBackOncePerChangeAndOnlyWhileTheBarIsShown) {
  // The stack now holds the title screen and A, with B on show, which leaves two steps back for
  // the taps below.
  Run(GameManager::NextScene("A"));
  Run(GameManager::NextScene("B"));
  Settle();
  ASSERT_EQ(Current(), "B");
  Run(menu->SetEnable(true));
  menu->SetMenu(Menu::BACK | Menu::ALLCLEAR);
  Frames(5);
  // Measured while the bar is shown; the same point is tapped later when the bar has moved away.
  const engine::Vector2 back = Centre("Screen/Menu/Header/Buttons/Back");
  // Empties the journal, so the load of A on the way in is not counted with the one caused by
  // going back.
  core::testing::TakeJournal();

  TapAt(back);
  // Comes before the first change has settled. Were it to count as well, the navigation would go
  // on past A to the title screen.
  TapAt(back);
  Settle();
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(Loads(core::testing::TakeJournal(), "A"), 1);
  EXPECT_FALSE(menu->Busy());

  // The other buttons of the row call the shell.
  int clears = 0;
  GameScene::Hooks().formationClearConfirmation = [&] { ++clears; };
  Tap("Screen/Menu/Header/Buttons/FormationClear");
  EXPECT_EQ(clears, 1);

  // A screen's own back behaviour, and the saved one put back.
  auto saved = menu->GetButtonEvent("Header/Buttons/Back");
  ASSERT_TRUE(saved);
  EXPECT_FALSE(menu->GetButtonEvent("Header/Buttons/Missing"));
  // A path without a button is ignored, so this handler must never run.
  menu->SetButtonEvent("Header/Buttons/Missing", [] { FAIL(); });
  int own = 0;
  menu->SetButtonEvent("Header/Buttons/Back", [&] { ++own; });
  TapAt(back);
  Settle();
  EXPECT_EQ(own, 1);
  // The screen's own handler took the place of the navigation instead of running beside it.
  EXPECT_EQ(Current(), "A");
  menu->SetButtonEvent("Header/Buttons/Back", *saved);

  // Hidden, the bar leaves the screen: a tap where its back button was reaches nothing of it.
  Run(menu->SetEnable(false));
  // Time for the bar to move out; until then its button could still lie under the point.
  Frames(20);
  TapAt(back);
  Settle();
  EXPECT_EQ(Current(), "A");
  Run(menu->SetEnable(true));
  Frames(20);
  TapAt(back);
  Settle();
  EXPECT_EQ(Current(), "Title");
  // Still one: putting the saved event back also removed the screen's own handler.
  EXPECT_EQ(own, 1);
}

TEST_F(MenuTest, TheSidePanelOpensFromAnEdgeAndItsButtonsCloseItAndJumpToATopScreen) {
  Run(GameManager::NextScene("A"));
  Settle();
  ASSERT_EQ(GameManager::SavedStateCount(), 1);
  const engine::Vector2 centre = Centre("Screen");
  auto panelUnder = [&](engine::Vector2 point) {
    // Looks through everything hit at the point, not just the topmost graphic, so a closed panel
    // left lying under something else is found too.
    for (auto* g : engine::ui::EventSystem::RaycastAll(point)) {
      if (g->GetNode()->IsChildOf(command->GetNode())) return true;
    }
    return false;
  };
  EXPECT_FALSE(panelUnder(centre));

  struct Side {
    const char* tab;
    engine::Vector2 home, close;
  } sides[] = {{"Screen/CommandOpenRight", {22, -12}, {261, -12}}, {"Screen/CommandOpenLeft", {261, -12}, {22, -12}}};
  // The home and close buttons trade places with the side: opened from the right, home sits at x
  // 22 and close at 261; from the left it is the other way round.
  for (const auto& side : sides) {
    SCOPED_TRACE(side.tab);
    Tap(side.tab);
    Frames(3);
    EXPECT_TRUE(command->IsOpen());
    EXPECT_EQ(Playing(), std::vector<std::string>{"0:main_SE005"});
    EXPECT_EQ(command->HomeButton->AnchoredPosition(), side.home);
    EXPECT_EQ(command->CloseButton->AnchoredPosition(), side.close);
    // Silences the opening sound, so the next check finds the closing sound alone.
    core::SoundManager::StopAll();
    Tap("Screen/Command/CloseButton");
    Frames(3);
    EXPECT_FALSE(command->IsOpen());
    EXPECT_EQ(Playing(), std::vector<std::string>{"0:main_SE006"});
    Frames(20);
    EXPECT_FALSE(panelUnder(centre));
    core::SoundManager::StopAll();
  }

  // Not while a change runs.
  auto change = GameManager::ChangeScene("B");
  // One frame in, the change has begun but not ended. Open is then called directly, without a tab,
  // so the refusal comes from the panel itself.
  Frame();
  ASSERT_TRUE(GameManager::ActionLocked());
  command->Open(true);
  EXPECT_FALSE(command->IsOpen());
  Run(change);
  Settle();

  // The home button closes the panel, forgets the back stack and changes to home.
  Run(GameManager::NextScene("A"));
  Settle();
  // Changing to B added no saved state to the one from the first step; going on to A added the
  // second. Both must be gone after the home button.
  ASSERT_EQ(GameManager::SavedStateCount(), 2);
  Tap("Screen/CommandOpenRight");
  Frames(20);
  Tap("Screen/Command/HomeButton");
  // Checked before Settle: the panel closes at once, without waiting for the change to home.
  EXPECT_FALSE(command->IsOpen());
  Settle();
  EXPECT_EQ(Current(), "Home");
  EXPECT_EQ(GameManager::SavedStateCount(), 0);
}

TEST_F(MenuTest, TheHeaderAndTheSidePanelPassTheLayoutAuditInEachState) {
  Run(GameManager::NextScene("A"));
  Settle();
  // Without a node it audits the whole shell. A fault is reported with the state's name and does
  // not stop the test, so the later states are audited too.
  auto audit = [this](const char* state, const engine::Node* under = nullptr) {
    for (const auto& fault : engine::ui::AuditLayout(under ? *under : *shell->GetNode()))
      ADD_FAILURE() << state << ": " << fault;
  };
  audit("bar hidden");
  Run(menu->SetEnable(true));
  menu->SetMenu(Menu::BACK | Menu::BOXEX | Menu::ALLCLEAR);
  Frames(20);
  audit("bar shown with its buttons");
  command->Open(true);
  Frames(20);
  // Limited to the panel's own node; the bar below it was audited in the step before.
  audit("side panel open", command->GetNode());
  // The tap must also succeed as a pointer action, so a close button that something covers would
  // fail here.
  ASSERT_TRUE(Pointer().Tap("Screen/Command/CloseButton", shell->GetNode()));
  Frames(20);
  EXPECT_FALSE(command->IsOpen());
}

}  // namespace
}  // namespace kavro::scenes::game
